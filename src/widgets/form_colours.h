#pragma once
// The fixed colours of the main window's fields, areas and label: the same in
// the light and the dark appearance of the desktop.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace FormColours {

inline QColor fieldBackground() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor fieldText() { return QColor(0x00, 0x00, 0x00); }
inline QColor disabledFieldText() { return QColor(0x80, 0x80, 0x80); }

// White background and black text, the text greyed while the control is disabled.
inline void paintWhiteField(QWidget* control)
{
    QPalette colours = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, fieldBackground());
        colours.setColor(group, QPalette::Text,
                         group == QPalette::Disabled ? disabledFieldText() : fieldText());
    }
    control->setPalette(colours);
}

inline void paintBlackText(QWidget* control)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::WindowText, fieldText());
    control->setPalette(colours);
}

} // namespace FormColours
