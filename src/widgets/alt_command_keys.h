#pragma once
// On Linux, Alt held with a letter or a digit is a command (a menu title's
// access key, a binding of the desktop), never text. Qt itself puts the
// character of such a key that no shortcut took into the focused text control,
// as if Alt were not held: the filter below, installed once on the
// application, drops that key press at any control that takes text, so that
// it types nothing there and gives a mask nothing to refuse with a beep.
//
// Shortcuts are matched before a key press is delivered, so the menu titles'
// access keys still open their menus; the menus and the menu bar, which take
// no text, keep their own letter keys. AltGr is another key: on X11 its level
// (ISO_Level3_Shift) does not come with the Alt modifier, and its characters
// are typed as usual.
#include <QObject>

class QKeyEvent;

class AltCommandKeys final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the key is Alt held with a letter or a digit, whatever else is held.
    static bool isCommand(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
