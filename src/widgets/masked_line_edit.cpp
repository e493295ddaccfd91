#include "masked_line_edit.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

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
// (keys, paste(), drops, input methods, undo and redo), with the cursor where
// the edit left it: after what an insertion put in. setText() empties the undo
// history before asking, which tells the program's writes apart: those are let
// through untouched. Undo and redo only bring back texts that were accepted
// when they were made: while a redo is available the change is such a step
// back, and the last redo repeats an edit that was judged in the same text.
class MaskedLineEdit::EditFilter final : public QValidator {
public:
    explicit EditFilter(MaskedLineEdit* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int& pos) const override
    {
        const QString& before = field_->lastText_;
        if (field_->mask_.isEmpty() || input == before || !field_->isUndoAvailable() || field_->isRedoAvailable())
            return Acceptable;
        const Insertion insertion = insertionOf(before, input, pos);
        if (insertion.length == 0)
            return Acceptable;   // a deletion

        QString kept = input;
        kept.remove(insertion.at, insertion.length);
        int keptCount = 0;
        kept = field_->filteredInsertion(kept, static_cast<int>(insertion.at), input.mid(insertion.at, insertion.length),
                                         keptCount);
        if (keptCount == insertion.length && kept == input)
            return Acceptable;
        if (keptCount == 0)
            return Invalid;   // nothing of it fits: Qt undoes the whole edit, selection included
        input = kept;
        pos = static_cast<int>(insertion.at) + keptCount;
        return Acceptable;
    }

private:
    // Where the edit put its characters in the new text.
    struct Insertion {
        qsizetype at = 0;
        qsizetype length = 0;
    };

    // The insertion ends at the cursor, and what follows the cursor is the end
    // of the old text. Of the places where it may start, the last one is taken:
    // the characters before it are the old text's own.
    static Insertion insertionOf(const QString& before, const QString& after, int pos)
    {
        qsizetype prefix = 0;
        while (prefix < before.size() && prefix < after.size() && before.at(prefix) == after.at(prefix))
            ++prefix;
        const qsizetype tail = after.size() - pos;
        if (pos >= 0 && pos <= after.size() && tail <= before.size()
            && QStringView(after).mid(pos) == QStringView(before).right(tail)) {
            const qsizetype at = std::min({prefix, qsizetype(pos), before.size() - tail});
            return {at, pos - at};
        }
        // A cursor that does not follow the insertion: the change between the
        // common start and the common end of the two texts is the insertion.
        qsizetype suffix = 0;
        while (suffix < before.size() - prefix && suffix < after.size() - prefix
               && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
            ++suffix;
        return {prefix, after.size() - prefix - suffix};
    }

    MaskedLineEdit* field_;
};

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new EditFilter(this));
    // Qt 6.4 can leave the cursor past the end of the text after an undo or a
    // redo over edits made at moved cursors (the cursor keeps its place while
    // the text shrinks); an insertion there would pad the text with blanks.
    const auto keepCursorInText = [this] {
        if (cursorPosition() > text().size())
            setCursorPosition(static_cast<int>(text().size()));
    };
    connect(this, &QLineEdit::textChanged, this, [this, keepCursorInText](const QString& text) {
        lastText_ = text;
        keepCursorInText();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, keepCursorInText);
}

void MaskedLineEdit::setMask(const QString& mask)
{
    mask_ = mask;
    pattern_ = patternOf(mask);
}

bool MaskedLineEdit::commaIsPoint() const
{
    return mask_.contains(QLatin1Char('.')) && !mask_.contains(QLatin1Char(','));
}

QChar MaskedLineEdit::asEntered(QChar c) const
{
    return c == QLatin1Char(',') && commaIsPoint() ? QLatin1Char('.') : c;
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* event)
{
    // A comma typed as the decimal point goes in as the point itself, so the
    // edit keeps its place in the undo history like any accepted key.
    if (event->text() == QLatin1String(",") && commaIsPoint()) {
        QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."), event->isAutoRepeat(),
                        static_cast<ushort>(event->count()));
        QLineEdit::keyPressEvent(&point);
        event->setAccepted(point.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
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
    for (const QChar entered : inserted) {
        const QChar c = asEntered(entered);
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
