#include "copy_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CopyButton::CopyButton(QWidget* parent) : QPushButton(QStringLiteral("⧉"), parent) {}

void CopyButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    // Two squares of side s, the second moved by s/2 right and down, sharing
    // its top-left quarter with the first: the sign fits a square of side 1.5 s.
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const qreal side = qMax(4.0, qMin(area.width(), area.height()) * 0.5);
    const qreal shift = side / 2;
    const QPointF origin(area.center().x() + 0.5 - (side + shift) / 2,
                         area.center().y() + 0.5 - (side + shift) / 2);
    if (isDown()) {
        const int dx = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this);
        const int dy = style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);
        painter.translate(dx, dy);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                             QPalette::ButtonText),
                        1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(origin, QSizeF(side, side)));
    painter.drawRect(QRectF(origin + QPointF(shift, shift), QSizeF(side, side)));
}
