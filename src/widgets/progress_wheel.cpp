/*
 * Paints a ring of eight fading spokes and turns it one spoke at a time: a timer, run only between
 * show and hide events, advances the shared step and asks for a repaint, which derives each
 * spoke's opacity from that step.
 */
#include "progress_wheel.h"

#include <QPainter>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace {
constexpr int spokes = 8;
}

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent), turn_(new QTimer(this))
{
    turn_->setInterval(100);
    connect(turn_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal outer = qMin(width(), height()) / 2.0 - 1;
    const qreal inner = outer / 2;
    QColor colour = palette().color(QPalette::WindowText);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is the darkest; the others fade behind it.
        const int age = (step_ - i + spokes) % spokes;
        // Age stays within 0 to 7, giving opacities from 1.0 down to 0.125; at step 1, spoke 7 has
        // age 2 and opacity 0.75.
        colour.setAlphaF(1.0 - age / static_cast<double>(spokes));
        painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * std::numbers::pi * i / spokes;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    turn_->start();
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    turn_->stop();
}
