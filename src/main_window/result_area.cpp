/*
 * Keeps the two real selection colours aside and swaps them in and out of the palette as the focus
 * comes and goes. The selection itself is never changed, so it reappears when the focus returns.
 */
#include "result_area.h"

#include "form_colours.h"

ResultArea::ResultArea(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    FormColours::paintWhiteField(this);
    // Read before showSelection(false) overwrites them in the palette; afterwards the real colours
    // could not be recovered from there.
    highlight_ = palette().color(QPalette::Active, QPalette::Highlight);
    highlightedText_ = palette().color(QPalette::Active, QPalette::HighlightedText);
    showSelection(false);
}

void ResultArea::focusInEvent(QFocusEvent* event)
{
    showSelection(true);
    QTextEdit::focusInEvent(event);
}

void ResultArea::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    showSelection(false);
}

// Painting the selection in the area's own colours hides it without losing it.
void ResultArea::showSelection(bool shown)
{
    QPalette colours = palette();
    // Inactive is set too, as it applies when the window is not the active one.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, shown ? highlight_ : FormColours::fieldBackground());
        colours.setColor(group, QPalette::HighlightedText, shown ? highlightedText_ : FormColours::fieldText());
    }
    setPalette(colours);
}
