#include "formatted_field.h"

#include <QFocusEvent>
#include <QScopedValueRollback>

#include "number_text.h"

namespace {

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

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
    const std::string plain = withoutBlanks(text()).toStdString();
    if (!format_.isEmpty() && platform::IsNumeric(plain)) {
        const QScopedValueRollback guard(applying_, true);
        setText(QString::fromStdString(plain));
    }
    MaskedLineEdit::focusInEvent(event);
}

void FormattedField::focusOutEvent(QFocusEvent* event)
{
    MaskedLineEdit::focusOutEvent(event);
    applyFormat();
}

void FormattedField::applyFormat()
{
    if (applying_ || format_.isEmpty())
        return;
    const std::string plain = withoutBlanks(text()).toStdString();
    if (!platform::IsNumeric(plain))
        return;
    const QString shown =
        QString::fromStdString(platform::Format(platform::CDbl(plain), format_.toStdString())).trimmed();
    if (shown == text())
        return;
    const QScopedValueRollback guard(applying_, true);
    setText(shown);
}
