#include "alt_command_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

bool AltCommandKeys::isCommand(const QKeyEvent& event)
{
    if (!event.modifiers().testFlag(Qt::AltModifier))
        return false;
    // A character key's code is its character (in upper case), also where Ctrl
    // held as well leaves a control character as its text; the text serves
    // where the layout gives the key no such code.
    const int key = event.key();
    if (key > 0 && key <= 0x10FFFF && QChar::isLetterOrNumber(char32_t(key)))
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isLetterOrNumber();
}

bool AltCommandKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A control that takes text, and only one that can, asks for the input
    // methods: line edits, text areas, spin boxes, editable boxes.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->testAttribute(Qt::WA_InputMethodEnabled)
        && isCommand(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
