#pragma once
// Utilities that every window's opening, activation and closing call.
#include <QList>

class QLabel;
class QWidget;

namespace Fncts {

void DecPosCtrl(QWidget* window);
void WrkArrSegButBugF(QWidget* window);
bool CmLabBlockUI(int mode, QWidget* window, QLabel* label0, QLabel* label1);
void WAcrashWinClose(QWidget* window);
// Names, in an internal-error message, every open window not in `allowed`.
void CtrlFenetrOuv(const QList<QWidget*>& allowed);

} // namespace Fncts
