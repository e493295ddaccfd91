/*
 * Paints the face in three layers, bevel, picture and caption, and asks for a repaint whenever the
 * picture or its offsets change.
 */
#include "bevel_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void BevelButton::setIcon(const QPixmap& picture)
{
    icon_ = picture;
    update();
}

void BevelButton::setIconDelta(int deltaX, int deltaY)
{
    deltaX_ = deltaX;
    deltaY_ = deltaY;
    update();
}

void BevelButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (!icon_.isNull()) {
        const QSize size = icon_.deviceIndependentSize().toSize();
        const QPoint corner((width() - size.width()) / 2 + deltaX_, (height() - size.height()) / 2 + deltaY_);
        painter.drawPixmap(corner, icon_);
    }
    // With the option's icon emptied, the style draws only the caption over the picture.
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
