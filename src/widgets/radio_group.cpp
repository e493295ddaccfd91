#include "radio_group.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    group_->setExclusive(true);
    // Until it is first shown the group takes a place in the Tab order of its
    // window (Qt leaves out a widget without focus); its buttons then take it.
    setFocusPolicy(Qt::TabFocus);
    // idToggled fires for the button left and the one chosen: only the latter counts.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        makeSelectedTheTabStop();
        emit selectionChanged(id);
    });
}

RadioGroup::RadioGroup(const QStringList& captions, QWidget* parent) : RadioGroup(parent)
{
    setCaptions(captions);
}

QStringList RadioGroup::captions() const
{
    QStringList result;
    for (const QRadioButton* button : buttons_)
        result.append(button->text());
    return result;
}

void RadioGroup::setCaptions(const QStringList& captions)
{
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(caption, this);
        group_->addButton(button, static_cast<int>(buttons_.size()));
        layout()->addWidget(button);
        buttons_.append(button);
    }
    if (!buttons_.isEmpty())
        buttons_.first()->setChecked(true);
    makeSelectedTheTabStop();
}

// Qt leaves the Tab stop of a radio group on the button that last had the
// focus, so a selection made by the program (the preferences, say) would have
// Tab land on a button that is not selected.
void RadioGroup::makeSelectedTheTabStop()
{
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::showEvent(QShowEvent* event)
{
    if (!inTabOrder_) {
        inTabOrder_ = true;
        QWidget* previous = this;
        for (QRadioButton* button : buttons_) {
            setTabOrder(previous, button);
            previous = button;
        }
        setFocusPolicy(Qt::NoFocus);
    }
    QWidget::showEvent(event);
}

int RadioGroup::selectedIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i) {
        if (buttons_.at(i)->isChecked())
            return i;
    }
    return -1;
}

void RadioGroup::setSelectedIndex(int index)
{
    if (index < 0 || index >= buttons_.size())
        return;
    buttons_.at(index)->setChecked(true);
}

QRadioButton* RadioGroup::button(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}
