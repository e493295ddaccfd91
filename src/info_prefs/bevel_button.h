#pragma once
// A push button whose face carries a picture under its caption: the picture
// is drawn centred on the face, moved by the icon offsets, and the caption is
// written over it.
#include <QPixmap>
#include <QPushButton>

class BevelButton final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    QPixmap Icon() const { return icon_; }
    void setIcon(const QPixmap& picture);
    int IconDeltaX() const { return deltaX_; }
    int IconDeltaY() const { return deltaY_; }
    void setIconDelta(int deltaX, int deltaY);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap icon_;
    int deltaX_ = 0;
    int deltaY_ = 0;
};
