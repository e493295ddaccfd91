#pragma once
// A strip of segments, each of which a press toggles between selected and not.
// The Tab key passes it by.
#include <QList>
#include <QWidget>

class QPushButton;

class SegmentedButton : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedButton(QWidget* parent = nullptr);

    // Appends a segment of the given width, not selected; returns its index.
    int addSegment(const QString& caption, int width);
    int segmentCount() const { return static_cast<int>(segments_.size()); }

    bool isSegmentSelected(int index) const;
    void setSegmentSelected(int index, bool selected);   // no signal; bad index ignored

signals:
    // A press of the user, after the segment's selection has toggled.
    void pressed(int index);

private:
    QList<QPushButton*> segments_;
};
