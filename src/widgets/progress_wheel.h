#pragma once
// A small spinning wheel that says "busy" while it is shown.
#include <QWidget>

class QTimer;

class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* turn_;
    int step_ = 0;
};
