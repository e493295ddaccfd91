/*
 * Puts Qt's dialogs, sound, clipboard, browser, keyboard and screen behind replaceable objects. A
 * caller asks an accessor such as dialogs() for the current object; the accessor looks in that
 * interface's static slot and gives the installed replacement, or else the built-in default. The
 * install() overloads write the same slots, so a replacement takes effect at the next accessor
 * call.
 */
#include "seams.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "display_text.h"

namespace Seams {
namespace {

// A message box that Escape and the close box end without any button, so the
// caller can tell "dismissed" (answer 0, or the Escape answer it names) from
// a button. QMessageBox itself refuses both when no button has the escape role.
class DismissableMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Goes straight to QDialog::reject(), which closes the box without recording a button, so
    // clickedButton() stays null and showMessage() can tell a dismissal from a click.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            QDialog::reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // Skips QMessageBox's own handler, which ignores the event when it finds no escape button;
    // QDialog's handler rejects the dialog instead.
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

// A kind outside 0 to 3 shows no icon instead of failing.
QMessageBox::Icon iconForKind(int kind)
{
    switch (kind) {
    case 0:
        return QMessageBox::Information;
    case 1:
        return QMessageBox::Warning;
    case 2:
        return QMessageBox::Question;
    case 3:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

class DefaultDialogs final : public Dialogs {
public:
    // Blocks until the box is closed, then turns the clicked button into its number by comparing
    // pointers, so captions may be equal or translated without changing the answer.
    int showMessage(const MessageDialog& dialog) override
    {
        DismissableMessageBox box;
        box.setWindowTitle(QString());
        // Plain text keeps characters such as < and & in a message from being read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(displayText(dialog.text));
        box.setIcon(iconForKind(dialog.iconKind));
        box.setWindowModality(Qt::ApplicationModal);

        // One role for all three keeps them in the order they are added,
        // whatever layout the desktop style prefers for accept/reject roles.
        QPushButton* action = box.addButton(dialog.action.isEmpty()
                                                ? QMessageBox::tr("OK")
                                                : displayText(dialog.action),
                                            QMessageBox::ActionRole);
        QPushButton* cancel = nullptr;
        if (!dialog.cancel.isEmpty())
            cancel = box.addButton(displayText(dialog.cancel), QMessageBox::ActionRole);
        QPushButton* alternate = nullptr;
        if (!dialog.alternate.isEmpty())
            alternate = box.addButton(displayText(dialog.alternate), QMessageBox::ActionRole);
        // Absent buttons keep their place as null, so the numbers never shift: with no cancel
        // button, alternate is still 3. A defaultButton of 2 then finds null at index 1 and the
        // action button stays the default.
        QPushButton* const numbered[] = {action, cancel, alternate};
        QPushButton* byDefault = action;
        if (dialog.defaultButton >= 1 && dialog.defaultButton <= 3 && numbered[dialog.defaultButton - 1] != nullptr)
            byDefault = numbered[dialog.defaultButton - 1];
        box.setDefaultButton(byDefault);

        box.exec();
        const QAbstractButton* clicked = box.clickedButton();
        if (clicked == nullptr)
            return dialog.escapeAnswer;
        if (clicked == action)
            return 1;
        if (cancel != nullptr && clicked == cancel)
            return 2;
        if (alternate != nullptr && clicked == alternate)
            return 3;
        return 0;
    }

    // A plain QMessageBox is enough here: its single OK button also serves as the escape button,
    // so Escape and the close box work.
    void showMessageBox(const QString& text) override
    {
        QMessageBox box;
        box.setWindowTitle(QString());
        box.setTextFormat(Qt::PlainText);
        box.setText(displayText(text));
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }

    // The mode decides what may be chosen: saving accepts a name that does not exist yet, opening
    // demands an existing file. Title and filter go to Qt as given, without displayText().
    QString chooseFile(const FileDialog& dialog) override
    {
        QFileDialog box;
        box.setWindowTitle(dialog.title);
        box.setWindowModality(Qt::ApplicationModal);
        box.setAcceptMode(dialog.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        box.setFileMode(dialog.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!dialog.startFolder.isEmpty())
            box.setDirectory(dialog.startFolder);
        if (!dialog.filter.isEmpty())
            box.setNameFilter(dialog.filter);
        if (dialog.save && !dialog.suggestedName.isEmpty())
            box.selectFile(dialog.suggestedName);
        if (box.exec() != QDialog::Accepted)
            return QString();
        const QStringList files = box.selectedFiles();
        // first() must not be called on an empty list, so that case reads as a cancel.
        return files.isEmpty() ? QString() : files.first();
    }
};

class DefaultBeeper final : public Beeper {
public:
    void beep() override { QApplication::beep(); }
};

class DefaultClipboard final : public Clipboard {
public:
    void setText(const QString& text) override
    {
        if (QClipboard* board = QGuiApplication::clipboard())
            board->setText(text, QClipboard::Clipboard);
    }
};

class DefaultUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class DefaultKeyboard final : public Keyboard {
public:
    // Queries the window system for the keys' present state; keyboardModifiers() would give the
    // state as of the last event received.
    Qt::KeyboardModifiers modifiers() override { return QGuiApplication::queryKeyboardModifiers(); }
};

class DefaultScreen final : public Screen {
public:
    QRect displayGeometry() override
    {
        // Without a screen the result is a null rectangle, so callers can get a width and height
        // of 0.
        const QScreen* primary = QGuiApplication::primaryScreen();
        return primary ? primary->geometry() : QRect();
    }
};

// Holds the default by value, so it outlives any replacement. The installed pointer is not owned:
// whoever installs an object must keep it alive until another one or nullptr takes its place.
template <typename Seam, typename Default>
struct Slot {
    Default fallback;
    Seam* installed = nullptr;
    Seam& get() { return installed ? *installed : fallback; }
};

// The one slot of each seam, made on first use.
template <typename Seam, typename Default>
Slot<Seam, Default>& slot()
{
    // Each pair of template arguments has its own instance, so an accessor and its install() must
    // name the same pair, or the replacement would land in a slot nobody reads.
    static Slot<Seam, Default> instance;
    return instance;
}

} // namespace

// The reference is to the object current at this call; one kept across an install() does not
// follow the change.
Dialogs& dialogs() { return slot<Dialogs, DefaultDialogs>().get(); }
Beeper& beeper() { return slot<Beeper, DefaultBeeper>().get(); }
Clipboard& clipboard() { return slot<Clipboard, DefaultClipboard>().get(); }
UrlOpener& urlOpener() { return slot<UrlOpener, DefaultUrlOpener>().get(); }
Keyboard& keyboard() { return slot<Keyboard, DefaultKeyboard>().get(); }
Screen& screen() { return slot<Screen, DefaultScreen>().get(); }

// The pointer's type picks the overload, so a bare nullptr is ambiguous: restoring a default needs
// a typed null, such as static_cast<Dialogs*>(nullptr).
void install(Dialogs* seam) { slot<Dialogs, DefaultDialogs>().installed = seam; }
void install(Beeper* seam) { slot<Beeper, DefaultBeeper>().installed = seam; }
void install(Clipboard* seam) { slot<Clipboard, DefaultClipboard>().installed = seam; }
void install(UrlOpener* seam) { slot<UrlOpener, DefaultUrlOpener>().installed = seam; }
void install(Keyboard* seam) { slot<Keyboard, DefaultKeyboard>().installed = seam; }
void install(Screen* seam) { slot<Screen, DefaultScreen>().installed = seam; }

} // namespace Seams
