#pragma once
// A row of radio buttons of which exactly one is selected, read and set by
// index. The group is one stop of the Tab key, and that stop is the selected
// button, whichever it is.
#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList captions READ captions WRITE setCaptions)

public:
    explicit RadioGroup(QWidget* parent = nullptr);
    // One radio button per caption, side by side; button 0 starts selected.
    explicit RadioGroup(const QStringList& captions, QWidget* parent = nullptr);

    QStringList captions() const;
    // Makes one button per caption in place of the ones there were; button 0
    // is selected.
    void setCaptions(const QStringList& captions);

    int selectedIndex() const;
    void setSelectedIndex(int index);   // an index outside the buttons is ignored

    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const;

signals:
    void selectionChanged(int index);   // the user or the program chose another button

protected:
    void showEvent(QShowEvent* event) override;

private:
    void makeSelectedTheTabStop();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    bool inTabOrder_ = false;
};
