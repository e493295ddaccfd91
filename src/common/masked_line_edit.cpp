#include "masked_line_edit.h"

#include <QValidator>

namespace {

constexpr QChar digitPlace = QLatin1Char('9');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "999.99" reads as: up to three digits, then optionally "." and up to two
// digits; each literal opens an optional tail holding the rest of the mask.
QRegularExpression patternOf(const QString& mask)
{
    QString pattern;
    int places = 0;
    int openTails = 0;
    auto flushPlaces = [&] {
        pattern += QStringLiteral("[0-9]{0,%1}").arg(places);
        places = 0;
    };
    for (const QChar c : mask) {
        if (c == digitPlace) {
            ++places;
            continue;
        }
        flushPlaces();
        pattern += QStringLiteral("(?:") + QRegularExpression::escape(QString(c));
        ++openTails;
    }
    flushPlaces();
    for (int i = 0; i < openTails; ++i)
        pattern += QStringLiteral(")?");
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

} // namespace

// Qt hands every change of the text to the validator, whatever its road
// (keys, paste(), drops, input methods, undo). The filter compares the new
// text with the one before to find what the edit inserted. setText() empties
// the undo history before asking, which tells the program's writes apart:
// those are let through untouched.
class MaskedLineEdit::EditFilter final : public QValidator {
public:
    explicit EditFilter(MaskedLineEdit* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int& pos) const override
    {
        const QString& before = field_->lastText_;
        if (field_->mask_.isEmpty() || !field_->isUndoAvailable() || input == before)
            return Acceptable;
        qsizetype prefix = 0;
        while (prefix < before.size() && prefix < input.size() && before.at(prefix) == input.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < before.size() - prefix && suffix < input.size() - prefix
               && before.at(before.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
            ++suffix;
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        if (inserted.isEmpty())
            return Acceptable;   // a deletion

        QString kept = input;
        kept.remove(prefix, inserted.size());
        int keptCount = 0;
        kept = field_->filteredInsertion(kept, static_cast<int>(prefix), inserted, keptCount);
        if (keptCount == inserted.size())
            return Acceptable;
        if (keptCount == 0)
            return Invalid;   // nothing of it fits: Qt undoes the whole edit, selection included
        input = kept;
        pos = static_cast<int>(prefix) + keptCount;
        return Acceptable;
    }

private:
    MaskedLineEdit* field_;
};

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new EditFilter(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

void MaskedLineEdit::setMask(const QString& mask)
{
    mask_ = mask;
    pattern_ = patternOf(mask);
}

bool MaskedLineEdit::knows(QChar c) const
{
    if (isAsciiDigit(c))
        return mask_.contains(digitPlace);
    return c != digitPlace && mask_.contains(c);
}

bool MaskedLineEdit::fitsMask(const QString& text) const
{
    if (mask_.isEmpty())
        return true;
    QString known;
    for (const QChar c : text) {
        if (knows(c))
            known += c;
    }
    return pattern_.match(known).hasMatch();
}

QString MaskedLineEdit::filteredInsertion(const QString& before, int at, const QString& inserted, int& kept) const
{
    QString text = before;
    kept = 0;
    for (const QChar c : inserted) {
        if (!knows(c))
            continue;
        QString next = text;
        next.insert(at + kept, c);
        if (!fitsMask(next))
            continue;
        text = next;
        ++kept;
    }
    return text;
}
