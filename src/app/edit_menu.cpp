#include "edit_menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <type_traits>

#include "masked_line_edit.h"

namespace EditMenu {
namespace {

// What the editing items need of a text control, whatever its class.
struct TextControl {
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;

    explicit operator bool() const { return line || rich || plain; }

    bool readOnly() const
    {
        return line ? line->isReadOnly() : rich ? rich->isReadOnly() : plain->isReadOnly();
    }
    bool hasSelection() const
    {
        return line ? line->hasSelectedText()
                    : rich ? rich->textCursor().hasSelection() : plain->textCursor().hasSelection();
    }
    bool isEmpty() const
    {
        return line ? line->text().isEmpty()
                    : rich ? rich->document()->isEmpty() : plain->document()->isEmpty();
    }
    bool undoAvailable() const
    {
        if (auto* masked = qobject_cast<MaskedLineEdit*>(line))
            return masked->isUndoAvailable();
        return line ? line->isUndoAvailable()
                    : rich ? rich->document()->isUndoAvailable() : plain->document()->isUndoAvailable();
    }
    // A password field never gives its text away.
    bool copyable() const { return !line || line->echoMode() == QLineEdit::Normal; }
};

// The last control that had the focus in a window with a menu bar, outside the
// bar. Another window (a dialog an item opened) leaves it as it is.
QPointer<QWidget> focusBeforeBar;

// The control that had the focus before the bar took it, if it is in the
// bar's window.
QWidget* focusBefore(const QMenuBar* bar)
{
    return focusBeforeBar && focusBeforeBar->window() == bar->window() ? focusBeforeBar.data() : nullptr;
}

// The focused control, or while a menu bar has the focus, the control that had
// it before.
QWidget* editedWidget()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* bar = qobject_cast<QMenuBar*>(focus))
        return focusBefore(bar);
    return focus;
}

TextControl focusedTextControl()
{
    QWidget* focus = editedWidget();
    TextControl control;
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        control.line = combo->lineEdit();
    else
        control.line = qobject_cast<QLineEdit*>(focus);
    if (!control.line) {
        control.rich = qobject_cast<QTextEdit*>(focus);
        control.plain = qobject_cast<QPlainTextEdit*>(focus);
    }
    return control;
}

bool clipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

bool canRun(const TextControl& c, const QString& item)
{
    if (!c)
        return false;
    if (item == QLatin1String("EditUndo"))
        return !c.readOnly() && c.undoAvailable();
    if (item == QLatin1String("EditCut") || item == QLatin1String("EditClear"))
        return !c.readOnly() && c.hasSelection() && (item == QLatin1String("EditClear") || c.copyable());
    if (item == QLatin1String("EditCopy"))
        return c.hasSelection() && c.copyable();
    if (item == QLatin1String("EditPaste"))
        return !c.readOnly() && clipboardHasText();
    if (item == QLatin1String("EditSelectAll"))
        return !c.isEmpty();
    return false;
}

// Deletes just the selection.
void clearSelection(QLineEdit* edit)
{
    edit->del();
}

template <typename Edit>
void clearSelection(Edit* edit)
{
    QTextCursor cursor = edit->textCursor();
    cursor.removeSelectedText();
    edit->setTextCursor(cursor);
}

// A masked field keeps a history of its own and judges a paste before it goes
// in: its own slot serves, where another field's is Qt's.
template <typename Edit>
void call(Edit* edit, void (MaskedLineEdit::*masked)(), void (Edit::*plain)())
{
    if constexpr (std::is_same_v<Edit, QLineEdit>) {
        if (auto* field = qobject_cast<MaskedLineEdit*>(edit)) {
            (field->*masked)();
            return;
        }
    }
    (edit->*plain)();
}

template <typename Edit>
void runOn(Edit* edit, const QString& item)
{
    if (item == QLatin1String("EditUndo"))
        call(edit, &MaskedLineEdit::undo, &Edit::undo);
    else if (item == QLatin1String("EditCut"))
        edit->cut();
    else if (item == QLatin1String("EditCopy"))
        edit->copy();
    else if (item == QLatin1String("EditPaste"))
        call(edit, &MaskedLineEdit::paste, &Edit::paste);
    else if (item == QLatin1String("EditClear"))
        clearSelection(edit);
    else if (item == QLatin1String("EditSelectAll"))
        edit->selectAll();
}

} // namespace

void followFocus(QObject* owner)
{
    QObject::connect(qApp, &QApplication::focusChanged, owner, [](QWidget*, QWidget* now) {
        if (now != nullptr && !qobject_cast<QMenuBar*>(now)
            && now->window()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
            focusBeforeBar = now;
    });
}

void returnFocus(QMenuBar* bar)
{
    QWidget* control = focusBefore(bar);
    if (control != nullptr && bar->window()->focusWidget() == bar)
        control->setFocus(Qt::MenuBarFocusReason);
}

void run(const QString& itemName)
{
    const TextControl c = focusedTextControl();
    if (!canRun(c, itemName))
        return;
    if (c.line)
        runOn(c.line, itemName);
    else if (c.rich)
        runOn(c.rich, itemName);
    else
        runOn(c.plain, itemName);
}

void updateItems(QMenu* editMenu)
{
    const TextControl c = focusedTextControl();
    for (QAction* action : editMenu->actions()) {
        const QString name = action->objectName();
        if (name.startsWith(QLatin1String("Edit")))
            action->setEnabled(canRun(c, name));
    }
}

} // namespace EditMenu
