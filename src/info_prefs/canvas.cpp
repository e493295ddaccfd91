/*
 * Lends a painter on itself to the receivers of Paint.
 */
#include "canvas.h"

#include <QPainter>

void Canvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter g(this);
    emit Paint(g);
}
