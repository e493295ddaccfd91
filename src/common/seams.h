#pragma once
// One small interface per outside facility, so that tests can watch and answer
// without a modal window, a sound card or a browser. The defaults make the real
// Qt calls; install() swaps one in, and nullptr puts the default back.
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>

class QWidget;

namespace Seams {

// A message dialog: its full text, its 1 to 3 button captions (action, cancel,
// alternate; absent ones left out) and its icon kind. Returns 1, 2, 3 or 0.
// Return presses the default button; Escape and the close box give the
// Escape answer.
struct MessageDialog {
    QString text;
    QString action;
    QString cancel;      // empty: no such button
    QString alternate;   // empty: no such button
    int iconKind = 0;
    int defaultButton = 1;   // 1 action, 2 cancel, 3 alternate
    int escapeAnswer = 0;
};

struct FileDialog {
    bool save = false;
    QString title;
    QString startFolder;
    QString suggestedName;   // save only
    QString filter;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int showMessage(const MessageDialog& dialog) = 0;
    virtual void showMessageBox(const QString& text) = 0;           // plain box, one OK
    virtual QString chooseFile(const FileDialog& dialog) = 0;       // empty when cancelled
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual Qt::KeyboardModifiers modifiers() = 0;   // held right now
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual QRect displayGeometry() = 0;             // display 0, in logical pixels
};

Dialogs& dialogs();
Beeper& beeper();
Clipboard& clipboard();
UrlOpener& urlOpener();
Keyboard& keyboard();
Screen& screen();

void install(Dialogs* seam);
void install(Beeper* seam);
void install(Clipboard* seam);
void install(UrlOpener* seam);
void install(Keyboard* seam);
void install(Screen* seam);

} // namespace Seams
