// The decimal field's mask over any program text, cursor, selection, inserted
// and typed text, keys, input methods' pre-edits and commits, undo and redo:
// what the user puts in keeps a text that fits the mask within it and brings no
// character the mask does not know, goes in with every character of it that
// the mask knows or is refused with one beep and changes nothing; a paste or a
// commit that is not a number as people write one is refused, a typed
// character the mask does not know is dropped without a word; and undo and
// redo only bring back texts the field held.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSet>

#include <algorithm>

#include "fuzz_check.h"
#include "masked_line_edit.h"
#include "seams.h"

namespace {

QApplication* application = nullptr;

class CountingBeeper final : public Seams::Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

CountingBeeper beeper;

bool known(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// The characters of a text put in that the mask keeps, a comma as the point.
QString knownOf(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        const QChar entered = c == QLatin1Char(',') ? QLatin1Char('.') : c;
        if (known(entered))
            kept += entered;
    }
    return kept;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isBlankOrLineEnd(QChar c)
{
    return isBlank(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Whether a text put in at once is a number as people write one: digits, the
// point or a comma, blanks between them, blanks and line ends around them.
bool readsAsNumber(const QString& text)
{
    const QString inner = [&text] {
        qsizetype first = 0;
        qsizetype end = text.size();
        while (first < end && isBlankOrLineEnd(text.at(first)))
            ++first;
        while (end > first && isBlankOrLineEnd(text.at(end - 1)))
            --end;
        return text.mid(first, end - first);
    }();
    return std::all_of(inner.cbegin(), inner.cend(),
                       [](QChar c) { return known(c) || c == QLatin1Char(',') || isBlank(c); });
}

// The characters of text that the mask does not know, in the order of their codes.
QString unknownOf(const QString& text)
{
    QString unknown;
    for (const QChar c : text) {
        if (!known(c))
            unknown += c;
    }
    std::sort(unknown.begin(), unknown.end());
    return unknown;
}

// Whether after is before with characters taken away, and none put in.
bool isDeletionOf(QStringView after, QStringView before)
{
    qsizetype at = 0;
    for (const QChar c : after) {
        while (at < before.size() && before.at(at) != c)
            ++at;
        if (at == before.size())
            return false;
        ++at;
    }
    return true;
}

bool bringsNothingUnknown(const QString& before, const QString& after)
{
    const QString had = unknownOf(before);
    const QString has = unknownOf(after);
    return std::includes(had.cbegin(), had.cend(), has.cbegin(), has.cend());
}

void press(MaskedLineEdit& field, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&field, &up);
}

// Inside an inserted text, the characters 1 to 8 are keys: Ctrl+Z,
// Ctrl+Shift+Z, Ctrl+Y, Backspace, Delete, Shift+Left, Shift+Right, and 8 types
// the character after it. 14 and 15 are an input method's: 14 shows the
// character after it as the pre-edit (none at the end of the text), as a dead
// key does; 15 commits the characters after its next two up to the next of
// these codes, clearing the pre-edit, and replaces a range around the caret
// whose start (-3 to 3) and length (0 to 3) those two give. 16 is the
// program's regrouping of the digits. The other characters go in by insert(),
// as a paste, the text's last run even when empty (which deletes a selection);
// after a 17, and until the next, by the clipboard and Ctrl+V.
bool isCode(char16_t c)
{
    return (c >= 1 && c <= 8) || (c >= 14 && c <= 17);
}

class Driver {
public:
    explicit Driver(MaskedLineEdit& field) : field_(field)
    {
        QObject::connect(&field, &QLineEdit::textChanged, &field, [this](const QString& text) {
            if (!replaying_)
                held_.insert(text);
        });
    }

    void start(const QString& programText)
    {
        field_.setText(programText);
        FUZZ_CHECK(field_.text() == programText);
        held_.insert(programText);
        start_ = programText;
    }

    void put(const QString& inserted)
    {
        QString pasted;
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            const char16_t c = inserted.at(i).unicode();
            if (!isCode(c)) {
                pasted += inserted.at(i);
                continue;
            }
            if (!pasted.isEmpty())
                paste(pasted);
            pasted.clear();
            switch (c) {
            case 17:
                viaClipboard_ = !viaClipboard_;
                break;
            case 14:
                compose(inserted.mid(++i, 1), QString(), 0, 0);
                break;
            case 15: {
                const int replaceFrom = i + 1 < inserted.size() ? inserted.at(i + 1).unicode() % 7 - 3 : 0;
                const int replaceLength = i + 2 < inserted.size() ? inserted.at(i + 2).unicode() % 4 : 0;
                i += 2;
                QString committed;
                while (i + 1 < inserted.size() && !isCode(inserted.at(i + 1).unicode()))
                    committed += inserted.at(++i);
                compose(QString(), committed, replaceFrom, replaceLength);
                break;
            }
            case 16:
                regroup();
                break;
            case 1:
                undoOrRedo([&] { press(field_, Qt::Key_Z, Qt::ControlModifier); });
                break;
            case 2:
                undoOrRedo([&] { press(field_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); });
                break;
            case 3:
                undoOrRedo([&] { press(field_, Qt::Key_Y, Qt::ControlModifier); });
                break;
            case 4:
                erase(Qt::Key_Backspace);
                break;
            case 5:
                erase(Qt::Key_Delete);
                break;
            case 6:
                press(field_, Qt::Key_Left, Qt::ShiftModifier);
                break;
            case 7:
                press(field_, Qt::Key_Right, Qt::ShiftModifier);
                break;
            default:
                if (++i < inserted.size())
                    edit(inserted.mid(i, 1), false,
                         [&] { press(field_, Qt::Key_unknown, Qt::NoModifier, inserted.mid(i, 1)); });
                break;
            }
            FUZZ_CHECK(field_.cursorPosition() <= field_.text().size());
        }
        paste(pasted);
    }

    void undo()
    {
        undoOrRedo([&] { field_.undo(); });
    }

    // As leaving and entering the field do, the program writes the same
    // characters with their blanks taken away, or with a blank of its own
    // before the last three.
    void regroup()
    {
        QString text = field_.text();
        if (text.contains(QLatin1Char(' '))) {
            text.remove(QLatin1Char(' '));
        } else if (text.size() > 3) {
            text.insert(text.size() - 3, QLatin1Char(' '));
            start_ += QLatin1Char(' ');
        }
        field_.setText(text);
    }

    // An undo and the redo after it come back to the same text.
    void undoThenRedo()
    {
        const QString before = field_.text();
        const bool undone = field_.isUndoAvailable();
        undo();
        undoOrRedo([&] { field_.redo(); });
        FUZZ_CHECK(!undone || field_.text() == before);
    }

    void checkAgainstStart() const { FUZZ_CHECK(bringsNothingUnknown(start_, field_.text())); }

private:
    void paste(const QString& pasted)
    {
        edit(pasted, true, [&] {
            if (!viaClipboard_) {
                field_.insert(pasted);
                return;
            }
            QGuiApplication::clipboard()->setText(pasted);
            press(field_, Qt::Key_V, Qt::ControlModifier);
        });
    }

    // The selection, or the caret, where an edit acts.
    struct Span {
        qsizetype from = 0;
        qsizetype to = 0;

        bool operator==(const Span&) const = default;
    };

    Span selection() const
    {
        if (!field_.hasSelectedText())
            return {field_.cursorPosition(), field_.cursorPosition()};
        return {field_.selectionStart(), field_.selectionEnd()};
    }

    // A key deletes the selection, or what lies just before (Backspace) or
    // after (Delete) the caret, and nothing else. Deleting is always allowed,
    // even where what remains no longer fits (the point between two runs of
    // digits).
    void erase(Qt::Key key)
    {
        const QString before = field_.text();
        const Span span = selection();
        const int beeps = beeper.count;
        press(field_, key);
        FUZZ_CHECK(beeper.count == beeps);
        const QString after = field_.text();
        const qsizetype removed = before.size() - after.size();
        FUZZ_CHECK(removed >= 0);
        qsizetype from = span.from;
        if (span.from != span.to)
            FUZZ_CHECK(removed == span.to - span.from);
        else if (key == Qt::Key_Backspace)
            from -= removed;
        FUZZ_CHECK(from >= 0 && after == before.left(from) + before.mid(from + removed));
    }

    // An insertion replaces the selection, or goes in at the caret, with all
    // the characters of put that the mask knows, keeping a fitting text within
    // it; a refused one beeps once and leaves the text, cursor and selection as
    // they were. A whole one (a paste) is refused when it is not a number as
    // people write one. One with nothing the mask knows leaves the text as it
    // was, and an empty one only deletes the selection, which is always
    // allowed, as with the keys.
    template <typename Edit>
    void edit(const QString& put, bool whole, Edit act)
    {
        const QString before = field_.text();
        const bool fitted = field_.fitsMask(before);
        const Span span = selection();
        const int cursor = field_.cursorPosition();
        const int beeps = beeper.count;
        act();
        const QString after = field_.text();
        const QString known = knownOf(put);
        if (beeper.count != beeps) {
            FUZZ_CHECK(beeper.count == beeps + 1 && (!known.isEmpty() || (whole && !readsAsNumber(put))));
            FUZZ_CHECK(after == before && selection() == span && field_.cursorPosition() == cursor);
            return;
        }
        // insert() of the very text it replaces changes nothing that the
        // field could tell from a text not put in.
        const QStringView selected = QStringView(before).mid(span.from, span.to - span.from);
        const bool sameText = after == before && selected == put;
        FUZZ_CHECK(!whole || readsAsNumber(put) || sameText);
        if (after == before) {
            FUZZ_CHECK(known.isEmpty() || selected == known || sameText);
            return;
        }
        const qsizetype kept = before.size() - span.to;
        FUZZ_CHECK(after.size() >= span.from + kept && after.startsWith(before.left(span.from))
                   && after.endsWith(before.mid(span.to)));
        const QStringView inserted = QStringView(after).mid(span.from, after.size() - span.from - kept);
        FUZZ_CHECK(inserted == known);
        FUZZ_CHECK(!fitted || inserted.isEmpty() || field_.fitsMask(after));
    }

    // A pre-edit never enters the text; it and a refused commit at most delete
    // the selection, as a composition that starts over it does, and a refused
    // commit beeps once; one of several characters that is not a number as
    // people write one is refused (one character is judged as a typed key,
    // which drops a letter without a word). A commit replaces the selection, then the range
    // around the caret (held to the text), with all its characters that the
    // mask knows, keeping a fitting text within it, and leaves the caret after
    // them; the selection stays within the text.
    void compose(const QString& preedit, const QString& committed, int replaceFrom, int replaceLength)
    {
        const QString before = field_.text();
        const bool fitted = field_.fitsMask(before);
        const Span span = selection();
        QInputMethodEvent event(preedit, {});
        if (!committed.isEmpty() || replaceLength != 0)
            event.setCommitString(committed, replaceFrom, replaceLength);
        const int beeps = beeper.count;
        QApplication::sendEvent(&field_, &event);
        const QString after = field_.text();
        FUZZ_CHECK(field_.selectionEnd() <= after.size());
        FUZZ_CHECK(beeper.count <= beeps + 1);
        if (beeper.count != beeps)
            FUZZ_CHECK(isDeletionOf(after, before) && (!knownOf(committed).isEmpty() || !readsAsNumber(committed)));
        else
            FUZZ_CHECK(committed.size() <= 1 || readsAsNumber(committed));
        if (isDeletionOf(after, before))
            return;

        FUZZ_CHECK(!committed.isEmpty());
        const QString rest = before.left(span.from) + before.mid(span.to);
        const qsizetype from = std::clamp<qsizetype>(span.from + replaceFrom, 0, rest.size());
        const qsizetype kept = rest.size() - from - std::clamp<qsizetype>(replaceLength, 0, rest.size() - from);
        FUZZ_CHECK(after.size() > from + kept && after.startsWith(QStringView(rest).left(from))
                   && after.endsWith(QStringView(rest).right(kept)));
        const QStringView inserted = QStringView(after).mid(from, after.size() - from - kept);
        FUZZ_CHECK(inserted == knownOf(committed));
        FUZZ_CHECK(!fitted || field_.fitsMask(after));
        FUZZ_CHECK(field_.cursorPosition() == from + inserted.size());
    }

    template <typename Step>
    void undoOrRedo(Step act)
    {
        const int beeps = beeper.count;
        replaying_ = true;
        act();
        replaying_ = false;
        FUZZ_CHECK(beeper.count == beeps);
        FUZZ_CHECK(held_.contains(field_.text()));
    }

    MaskedLineEdit& field_;
    QSet<QString> held_;   // every text the field showed before an undo or a redo
    bool replaying_ = false;
    bool viaClipboard_ = false;
    QString start_;        // the program's text, and the blanks the program put in since
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    Seams::install(&beeper);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Cursor, selection length and steps, then the program's text and the
    // inserted texts, parted by NULs.
    const int cursor = data[0];
    const int selection = data[1] % 4;
    const int steps = data[2];
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data) + 3, static_cast<qsizetype>(size - 3))
                                  .split(QChar(0));

    MaskedLineEdit field;
    field.setMask(QStringLiteral("999999999999.99"));
    Driver driver(field);
    const QString programText = parts.at(0);
    driver.start(programText);
    field.setSelection(std::min<int>(cursor, programText.size()), selection);

    for (qsizetype i = 1; i < parts.size(); ++i) {
        driver.put(parts.at(i));
        switch ((steps >> (2 * (i % 4))) & 3) {
        case 1:
            driver.undo();
            break;
        case 2:
            driver.undoThenRedo();
            break;
        case 3:
            field.setCursorPosition(static_cast<int>(i) % (field.text().size() + 1));
            break;
        default:
            break;
        }
        driver.checkAgainstStart();
    }
    return 0;
}
