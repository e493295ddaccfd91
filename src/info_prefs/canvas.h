#pragma once
// A plain drawing surface whose owner draws it: every paint asks the owner
// again, so what is drawn can follow the current appearance.
#include <QWidget>

class QPainter;

class Canvas final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void Paint(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
};
