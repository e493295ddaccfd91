#pragma once
// A read-only text area for results: plain text, white with black text in
// every appearance, and its selection hidden while it does not have the focus.
#include <QColor>
#include <QTextEdit>

class ResultArea : public QTextEdit {
    Q_OBJECT
public:
    explicit ResultArea(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSelection(bool shown);

    QColor highlight_;
    QColor highlightedText_;
};
