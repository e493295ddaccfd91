/*
 * Fills a request structure for a message or file dialog and passes it to Seams::dialogs(), which
 * returns the answer. Both kinds hold a BusyGuard from before the parent is raised until the
 * answer is back, so the flags are restored on every return. MsgBox takes no guard and leaves the
 * flags as they are.
 */
#include "fncts_dialogs.h"

#include <QWidget>

#include "busy_guard.h"
#include "fncts_paths.h"
#include "fncts_text.h"
#include "seams.h"

namespace Fncts {
namespace {

const QString lineEnd = QStringLiteral("\n");

void bringForward(QWidget* parent)
{
    if (parent == nullptr)
        return;
    QWidget* window = parent->window();
    window->show();
    window->raise();
}

// The folder a file dialog opens in, and for saving the name it proposes.
QString chooseStartFolder(const FolderItem& initial, QString* suggestedName)
{
    // A folder opens itself; another item opens its parent, and without either the documents
    // folder or, last, the program's folder is used.
    if (!initial.isNil() && DossPasPack_f(initial))
        return initial.path();
    if (!initial.isNil() && !initial.parent().isNil()) {
        // A name given by the caller wins; otherwise the item's own is proposed without its
        // extension, "notes.txt" becoming "notes".
        if (suggestedName != nullptr && suggestedName->isEmpty()) {
            const QString name = NrmStgEnc(initial.name(), 0);
            *suggestedName = name.left(name.length() - Extension_f(initial).length());
        }
        return initial.parent().path();
    }
    const FolderItem documents = DocumentsFolder();
    return documents.isNil() ? RetDossCetApp().path() : documents.path();
}

FolderItem runFileDialog(bool save, const FolderItem& initial, const QString& title,
                         const QString& filter, const QString& suggestedName, QWidget* parent)
{
    BusyGuard busy;
    Seams::FileDialog dialog;
    dialog.save = save;
    dialog.title = title;
    bringForward(parent);
    QString name = suggestedName;
    // Loading passes null, so no name is worked out for it.
    dialog.startFolder = chooseStartFolder(initial, save ? &name : nullptr);
    if (save)
        dialog.suggestedName = name;
    dialog.filter = filter;
    const QString chosen = Seams::dialogs().chooseFile(dialog);
    // An empty path means nothing was chosen and becomes a Nil item, which callers must test for.
    return chosen.isEmpty() ? FolderItem() : FolderItem(chosen);
}

} // namespace

int MyDialogBox(const QString& message, const QString& explanation, const QString& btnAct,
                const QString& btnCancel, const QString& btnAlt, int iconKind, QWidget* parent,
                bool /*unused*/, DialogKeys keys)
{
    BusyGuard busy;
    Seams::MessageDialog dialog;
    dialog.iconKind = iconKind;
    dialog.defaultButton = keys.defaultButton;
    dialog.escapeAnswer = keys.escapeAnswer;
    bringForward(parent);

    // A missing action label is reported first, but the dialog is still shown afterwards and its
    // answer returned.
    if (btnAct.isEmpty()) {
        MsgBox(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    }
    dialog.action = btnAct;
    dialog.cancel = btnCancel;
    dialog.alternate = btnAlt;

    QString text = message;
    // The line between message and explanation holds one space; with no message the explanation
    // stands alone, without leading line ends.
    if (!explanation.isEmpty())
        text = text.isEmpty() ? explanation : text + lineEnd + QStringLiteral(" ") + lineEnd + explanation;
    // The dialog never receives an empty text: a single space stands in when both parts are empty.
    dialog.text = text.isEmpty() ? QStringLiteral(" ") : text;

    return Seams::dialogs().showMessage(dialog);
}

FolderItem MyDialogLoad(const FolderItem& initial, const QString& title, const QString& filter,
                        QWidget* parent, bool /*unused*/)
{
    return runFileDialog(false, initial, title, filter, QString(), parent);
}

FolderItem MyDialogSave(const FolderItem& initial, const QString& title, const QString& filter,
                        const QString& suggestedName, QWidget* parent, bool /*unused*/)
{
    return runFileDialog(true, initial, title, filter, suggestedName, parent);
}

void MsgBox(const QString& text)
{
    Seams::dialogs().showMessageBox(text);
}

QString InternalErrorText(const QString& details)
{
    return QStringLiteral("Error ! Please contact the authors.\n") + details;
}

} // namespace Fncts
