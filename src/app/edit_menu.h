#pragma once
// The standard editing items (Undo, Cut, Copy, Paste, Clear, Select All) act on
// the text control that has the focus, and are enabled only when they can.
// Opened from the keyboard, the menu bar takes the focus and keeps it from one
// menu to the next (Alt+F, Escape, Alt+D): meanwhile the items follow the
// control that had the focus before.
#include <QString>

class QMenu;
class QMenuBar;
class QObject;

namespace EditMenu {

// From now on, for as long as owner lives, notes the control that had the
// focus before a menu bar took it.
void followFocus(QObject* owner);
// Gives the focus back to that control where the bar still holds it once an
// item has run (and closed the dialog it opened): Qt's bar keeps it after an
// item of a menu opened from the keyboard once another menu was closed with
// Escape, and keys would then reach no control at all.
void returnFocus(QMenuBar* bar);
// Runs the editing item of that name on the focused text control.
void run(const QString& itemName);
// Enables each editing item of the menu from the focused text control.
void updateItems(QMenu* editMenu);

} // namespace EditMenu
