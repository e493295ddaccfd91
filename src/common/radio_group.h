#pragma once
// A row of radio buttons of which exactly one is selected, read and set by index.
#include <QList>
#include <QStringList>
#include <QWidget>

class QRadioButton;

class RadioGroup : public QWidget {
    Q_OBJECT
public:
    // One radio button per caption, side by side; button 0 starts selected.
    explicit RadioGroup(const QStringList& captions, QWidget* parent = nullptr);

    int selectedIndex() const;
    void setSelectedIndex(int index);   // an index outside the buttons is ignored

    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const;

signals:
    void selectionChanged(int index);   // the user or the program chose another button

private:
    QList<QRadioButton*> buttons_;
};
