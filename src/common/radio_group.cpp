/*
 * Builds all the buttons in the constructor and gives each its position in buttons_ as its group
 * id, so the signal, the getter and the setter speak of the same index. The exclusive group
 * unchecks the old button when another is checked.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QStringList& captions, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(caption, this);
        group->addButton(button, static_cast<int>(buttons_.size()));
        layout->addWidget(button);
        buttons_.append(button);
    }
    // Selected before the connection below exists, so this first choice emits no selectionChanged.
    if (!buttons_.isEmpty())
        buttons_.first()->setChecked(true);
    // idToggled fires for the button left and the one chosen: only the latter counts.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit selectionChanged(id);
    });
}

int RadioGroup::selectedIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i) {
        if (buttons_.at(i)->isChecked())
            return i;
    }
    // An empty caption list leaves no button to find.
    return -1;
}

void RadioGroup::setSelectedIndex(int index)
{
    if (index < 0 || index >= buttons_.size())
        return;
    // Checking the button already selected toggles nothing, so no signal follows.
    buttons_.at(index)->setChecked(true);
}

QRadioButton* RadioGroup::button(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}
