/*
 * Keeps each window's labels as its direct children, so the window owns them and its child list is
 * the only record of which indexes exist: opening() looks there before making a copy.
 */
#include "blocker_label.h"

#include <QPalette>

#include "fncts_dialogs.h"
#include "fncts_windows.h"

UiBlockerLabel::UiBlockerLabel(QWidget* window, int index) : QLabel(window), index_(index)
{
    setObjectName(QStringLiteral("LabBlockUI"));
    setGeometry(0, 0, 16, 16);
    setText(QStringLiteral("UI"));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    setPalette(colours);
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // An explicit hide keeps Qt from showing the label along with its parent window.
    setVisible(false);
}

UiBlockerLabel* UiBlockerLabel::attach(QWidget* window)
{
    auto* member0 = new UiBlockerLabel(window, 0);
    opening(window, member0);
    return member0;
}

UiBlockerLabel* UiBlockerLabel::member(const QWidget* window, int index)
{
    // Direct children only, so a label attached to a nested widget is not taken for this window's.
    const auto members = window->findChildren<UiBlockerLabel*>(Qt::FindDirectChildrenOnly);
    for (UiBlockerLabel* candidate : members) {
        if (candidate->index() == index)
            return candidate;
    }
    return nullptr;
}

void UiBlockerLabel::opening(QWidget* window, UiBlockerLabel* opened)
{
    // The copy is findable once constructed, so a second opening makes none and goes on to the
    // index 2 check.
    if (member(window, 1) == nullptr) {
        auto* copy = new UiBlockerLabel(window, 1);
        Fncts::CmLabBlockUI(0, window, opened, copy);
        return;
    }
    if (member(window, 2) != nullptr) {
        Fncts::MsgBox(QStringLiteral("Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(2) is not Nil"));
    }
}
