#pragma once
// The small copy button: its caption "⧉" (two joined squares) is drawn rather
// than typeset, since few fonts carry that sign.
#include <QPushButton>

class CopyButton : public QPushButton {
    Q_OBJECT
public:
    explicit CopyButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
