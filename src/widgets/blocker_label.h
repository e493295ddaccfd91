#pragma once
// The hidden pair of labels every window carries (the control set
// "LabBlockUI"): member 0 is built from the design, member 1 is made from it
// when member 0 opens. Nothing shows them.
#include <QLabel>

class UiBlockerLabel final : public QLabel {
    Q_OBJECT

public:
    // A member of the window's set with the given index, built with the design.
    UiBlockerLabel(QWidget* window, int index);

    int index() const { return index_; }

    // Builds member 0 on the window and opens it, which leaves the pair in
    // place. Windows call this once while they are built.
    static UiBlockerLabel* attach(QWidget* window);

    // The member of the window's set with that index, or nullptr.
    static UiBlockerLabel* member(const QWidget* window, int index);

    // What a member does when it opens: member 0 makes member 1 from itself.
    static void opening(QWidget* window, UiBlockerLabel* opened);

private:
    int index_;
};
