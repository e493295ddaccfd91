/*
 * Switches a field's text between a formatted and a plain form as focus leaves and enters. The
 * number is kept nowhere but in the text, so a change of form strips the blanks and reads it back
 * before rewrite() puts the new form in.
 */
#include "formatted_field.h"

#include <QFocusEvent>
#include <QScopedValueRollback>

#include "fncts_text.h"
#include "number_text.h"

using Fncts::withoutBlanks;

FormattedField::FormattedField(QWidget* parent) : MaskedLineEdit(parent)
{
    // The program's writes arrive through setText(); while the user edits, the
    // text stays as typed.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus())
            applyFormat();
    });
}

void FormattedField::setFormat(const QString& format)
{
    format_ = format;
    if (!hasFocus())
        applyFormat();
}

void FormattedField::focusInEvent(QFocusEvent* event)
{
    const QString plain = withoutBlanks(text());
    if (!format_.isEmpty() && platform::IsNumeric(plain.toStdString()))
        rewrite(plain);
    MaskedLineEdit::focusInEvent(event);
}

void FormattedField::focusOutEvent(QFocusEvent* event)
{
    MaskedLineEdit::focusOutEvent(event);
    applyFormat();
}

void FormattedField::applyFormat()
{
    // setText() in rewrite() emits textChanged, which leads back here when the field has no focus;
    // applying_ ends that second pass.
    if (applying_ || format_.isEmpty())
        return;
    const std::string plain = withoutBlanks(text()).toStdString();
    if (!platform::IsNumeric(plain))
        return;
    rewrite(QString::fromStdString(platform::Format(platform::CDbl(plain), format_.toStdString())).trimmed());
}

void FormattedField::rewrite(const QString& shown)
{
    // Equal text is left alone, which keeps the caret and sends no needless textChanged.
    if (shown == text())
        return;
    // A text selected whole, to be typed over, stays so in its new form.
    const bool wholeSelected = hasSelectedText() && selectedText() == text();
    const QScopedValueRollback guard(applying_, true);
    setText(shown);
    if (wholeSelected)
        selectAll();
}
