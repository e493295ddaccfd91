#pragma once
// The standard editing items (Undo, Cut, Copy, Paste, Clear, Select All) act on
// the text control that has the focus, and are enabled only when they can.
#include <QString>

class QMenu;

namespace EditMenu {

// Runs the editing item of that name on the focused text control.
void run(const QString& itemName);
// Enables each editing item of the menu from the focused text control.
void updateItems(QMenu* editMenu);

} // namespace EditMenu
