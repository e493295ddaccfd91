#pragma once
// The program's dialog box and file dialogs. Each marks the interface busy
// (DrapMenu False, DrapDiagBox True) while shown and restores it afterwards.
#include <QString>

#include "folder_item.h"

class QWidget;

namespace Fncts {

// The button that Return presses (1 action, 2 cancel, 3 alternate) and the
// answer of Escape and the close box. A question whose first answer would
// write over something of the user's names the harmless one for both.
struct DialogKeys {
    int defaultButton = 1;
    int escapeAnswer = 0;
};

// Answer: 1 action, 2 cancel, 3 alternate button, 0 closed without a button
// (or keys.escapeAnswer when given).
// Icon kind: 0 note, 1 caution, 2 question, 3 stop, other values no icon.
int MyDialogBox(const QString& message, const QString& explanation, const QString& btnAct,
                const QString& btnCancel, const QString& btnAlt, int iconKind, QWidget* parent,
                bool unused = false, DialogKeys keys = {});
FolderItem MyDialogLoad(const FolderItem& initial, const QString& title, const QString& filter,
                        QWidget* parent, bool unused = false);
FolderItem MyDialogSave(const FolderItem& initial, const QString& title, const QString& filter,
                        const QString& suggestedName, QWidget* parent, bool unused = false);

// A plain message box (internal errors, in English), waited for.
void MsgBox(const QString& text);
// The text of an internal error: the request to contact the authors, then the
// details on the next line.
QString InternalErrorText(const QString& details);

} // namespace Fncts
