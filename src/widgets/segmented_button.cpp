#include "segmented_button.h"

#include <QHBoxLayout>
#include <QPushButton>

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

int SegmentedButton::addSegment(const QString& caption, int width)
{
    auto* segment = new QPushButton(caption, this);
    segment->setCheckable(true);
    segment->setFixedWidth(width);
    segment->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Tab passes the segments by; a click gives them the focus.
    segment->setFocusPolicy(Qt::ClickFocus);
    const int index = static_cast<int>(segments_.size());
    // clicked() comes from the user only, after the checkable button has toggled.
    connect(segment, &QPushButton::clicked, this, [this, index] { emit pressed(index); });
    layout()->addWidget(segment);
    segments_.append(segment);
    return index;
}

bool SegmentedButton::isSegmentSelected(int index) const
{
    return index >= 0 && index < segments_.size() && segments_.at(index)->isChecked();
}

void SegmentedButton::setSegmentSelected(int index, bool selected)
{
    if (index < 0 || index >= segments_.size())
        return;
    segments_.at(index)->setChecked(selected);
}
