#include "masked_line_edit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QValidator>

#include <algorithm>
#include <utility>

#include "blanks.h"
#include "fncts_sound.h"
#include "fncts_text.h"

namespace {

constexpr QChar digitPlace = QLatin1Char('9');

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

using Fncts::withoutBlanks;

bool isBlank(QChar c)
{
    return platform::isBlank(c.unicode());
}

bool isBlankOrLineEnd(QChar c)
{
    return platform::isBlankOrLineEnd(c.unicode());
}

// Qt's own Redo keys, and Ctrl+Y, which Qt's X11 bindings leave out.
bool isRedoKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Redo) || event->keyCombination() == (Qt::CTRL | Qt::Key_Y);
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
// (keys, paste(), drops, input methods), with the cursor where the edit left
// it: after what an insertion put in. An edit of the user is in Qt's own undo
// history by then, which setText() empties before asking: that tells the
// program's writes apart, and the field's undo and redo, which go through
// setText(). Those are let through untouched, and so are the input methods'
// commits, which the field filters before Qt makes them. The roads of a paste
// are judged before Qt takes them too, so that a long text refused never goes
// in; what else puts in text at once (insert(), the field's own text dragged
// within it) is judged here, as a paste. An edit refused here Qt undoes whole,
// selection included.
class MaskedLineEdit::EditFilter final : public QValidator {
public:
    explicit EditFilter(MaskedLineEdit* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int& pos) const override
    {
        const QString& before = field_->shown_.text;
        if (!field_->judgesInsertions() || field_->judged_ || input == before || !field_->QLineEdit::isUndoAvailable())
            return Acceptable;
        const Insertion insertion = insertionOf(field_->shown_, input, pos);
        if (insertion.length == 0)
            return Acceptable;   // a deletion
        if (!field_->typing_ && !field_->takesWhole(QStringView(input).mid(insertion.at, insertion.length))) {
            MaskedLineEdit::refuse();
            return Invalid;
        }
        if (field_->mask_.isEmpty())
            return Acceptable;

        QString rest = input;
        rest.remove(insertion.at, insertion.length);
        int kept = 0;
        const std::optional<QString> judged = field_->withInsertion(
            rest, static_cast<int>(insertion.at), input.mid(insertion.at, insertion.length), kept);
        if (!judged) {
            MaskedLineEdit::refuse();
            return Invalid;
        }
        if (kept == 0)
            return Invalid;   // nothing the mask knows: as if nothing was put in
        if (*judged == input)
            return Acceptable;
        input = *judged;
        pos = static_cast<int>(insertion.at) + kept;
        return Acceptable;
    }

private:
    // Where the edit put its characters in the new text.
    struct Insertion {
        qsizetype at = 0;
        qsizetype length = 0;
    };

    // An edit over a selection puts its characters in place of the selection.
    // Otherwise the insertion ends at the cursor, and what follows the cursor
    // is the end of the old text. Of the places where it may start, the last
    // one is taken: the characters before it are the old text's own.
    static Insertion insertionOf(const EditHistory::State& shown, const QString& after, int pos)
    {
        const QString& before = shown.text;
        const qsizetype from = std::min(shown.anchor, shown.cursor);
        const qsizetype kept = before.size() - std::max(shown.anchor, shown.cursor);
        if (shown.anchor != shown.cursor && after.size() >= from + kept
            && QStringView(after).left(from) == QStringView(before).left(from)
            && QStringView(after).right(kept) == QStringView(before).right(kept))
            return {from, after.size() - from - kept};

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
    // Qt reports an edit of the user by textEdited() just before textChanged(),
    // and the cursor and selection it leaves only after both.
    connect(this, &QLineEdit::textEdited, this, [this] { userEdit_ = true; });
    connect(this, &QLineEdit::textChanged, this, &MaskedLineEdit::textChangedTo);
    // For an input method's commit, Qt reports the cursor after the commit
    // before the text change: a text that differs from the one shown is an
    // edit under way, which its text change reports.
    const auto movedWithoutEdit = [this] {
        if (text() != shown_.text)
            return;
        shown_ = shownState();
        history_.moved(shown_);
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, movedWithoutEdit);
    connect(this, &QLineEdit::selectionChanged, this, movedWithoutEdit);
}

EditHistory::State MaskedLineEdit::shownState() const
{
    const int cursor = cursorPosition();
    if (!hasSelectedText())
        return {text(), cursor, cursor};
    const int start = selectionStart();
    return {text(), cursor, cursor == start ? start + selectionLength() : start};
}

void MaskedLineEdit::textChangedTo(const QString& text)
{
    const bool userEdit = std::exchange(userEdit_, false);
    const EditHistory::State before = std::exchange(shown_, shownState());
    if (restoring_)
        return;
    // A write of the program starts a new history, unless it only puts in or
    // takes away the blanks between digit groups (as the user leaves and
    // enters the field): the same number, whose history stays, in the form
    // now shown.
    if (userEdit)
        history_.record(before, {text, cursorPosition(), cursorPosition()});
    else if (withoutBlanks(text) == withoutBlanks(before.text))
        history_.rewritten(shown_);
    else
        history_.clear();
}

bool MaskedLineEdit::isUndoAvailable() const
{
    return !isReadOnly() && history_.canUndo();
}

bool MaskedLineEdit::isRedoAvailable() const
{
    return !isReadOnly() && history_.canRedo();
}

void MaskedLineEdit::undo()
{
    if (isUndoAvailable())
        restore(history_.undo());
}

void MaskedLineEdit::redo()
{
    if (isRedoAvailable())
        restore(history_.redo());
}

void MaskedLineEdit::paste()
{
    if (!judgesInsertions() || isReadOnly() || admitsPaste(QClipboard::Clipboard))
        QLineEdit::paste();
}

void MaskedLineEdit::restore(const EditHistory::State& state)
{
    const QScopedValueRollback guard(restoring_, true);
    setText(state.text);
    setSelection(state.anchor, state.cursor - state.anchor);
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

bool MaskedLineEdit::event(QEvent* event)
{
    // Like Qt's own Redo keys, Ctrl+Y reaches the field before any shortcut.
    if (event->type() == QEvent::ShortcutOverride && !isReadOnly()
        && isRedoKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) || isRedoKey(event)) {
        event->matches(QKeySequence::Undo) ? undo() : redo();
        event->accept();
        return;
    }
    // The Paste keys are judged on the clipboard's text before Qt reads it
    // again and puts it in; on X11, Ctrl+Shift+Insert pastes the selection.
    const bool pasteKey = event->matches(QKeySequence::Paste);
    if (pasteKey && judgesInsertions() && !isReadOnly()) {
        const bool selection = event->keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)
                               && QGuiApplication::clipboard()->supportsSelection();
        if (!admitsPaste(selection ? QClipboard::Selection : QClipboard::Clipboard)) {
            event->accept();
            return;
        }
    }
    const QScopedValueRollback typing(typing_, !pasteKey);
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
    // A cursor key pressed while an input method's pre-edit shows moves over
    // the pre-edit's characters as well, then Qt drops the pre-edit: the
    // cursor is left past the end, where Qt would put in blanks before what
    // comes next.
    if (cursorPosition() > text().size())
        setCursorPosition(static_cast<int>(text().size()));
}

// On X11 the middle button pastes the selection where the press put the caret.
void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && judgesInsertions() && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection() && !admitsPaste(QClipboard::Selection, true)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Qt puts a commit in place of the selection, then of the range it replaces
// around the caret, and shows the pre-edit after it. A commit that is not
// taken whole (not a number as people write one, or too long) or that does not
// fit there is refused; one taken loses its blanks before Qt makes it. A
// refused one, like one of which nothing is left, replaces nothing. The
// replaced range is held to the text: Qt leaves one that reaches past the end
// selected, and puts a commit that starts there after blanks of its own.
void MaskedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString& commit = event->commitString();
    // Many input methods hand each typed key over as a commit of its own: one
    // character is judged as a typed key is, a letter dropped without a word.
    const bool whole = commit.size() <= 1 || takesWhole(commit);
    if (!judgesInsertions() || isReadOnly() || (commit.isEmpty() && event->replacementLength() == 0)
        || (mask_.isEmpty() && whole)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString text = this->text();
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        text.remove(caret, selectionLength());
    }
    const auto size = static_cast<int>(text.size());
    const auto from = static_cast<int>(std::clamp<qint64>(qint64(caret) + event->replacementStart(), 0, size));
    const int replaced = std::clamp(event->replacementLength(), 0, size - from);
    text.remove(from, replaced);
    int kept = 0;
    const std::optional<QString> withCommit =
        whole ? withInsertion(text, from, commit, kept) : std::optional<QString>();
    if (!withCommit)
        refuse();

    QInputMethodEvent judged(event->preeditString(), event->attributes());
    if ((withCommit && kept > 0) || commit.isEmpty())
        judged.setCommitString(withCommit->mid(from, kept), from - caret, replaced);
    const QScopedValueRollback guard(judged_, true);
    QLineEdit::inputMethodEvent(&judged);
    event->setAccepted(judged.isAccepted());
}

void MaskedLineEdit::dragEnterEvent(QDragEnterEvent* event)
{
    beforeDrag_ = shownState();   // the cursor follows the drag from now on
    QLineEdit::dragEnterEvent(event);
}

// A drop goes in where it falls, beside the selection. One from elsewhere that
// does not fit there is refused before Qt takes it, so that a program that
// dragged its text away for a move keeps it, and the cursor that followed the
// drag goes back where it was. The field's own text dropped within it goes
// Qt's way and is judged like a paste.
void MaskedLineEdit::dropEvent(QDropEvent* event)
{
    const std::optional<EditHistory::State> before = std::exchange(beforeDrag_, std::nullopt);
    const QString dropped = event->mimeData()->text();
    int kept = 0;
    if (!judgesInsertions() || isReadOnly() || dropped.isNull() || event->source() == this
        || (takesWhole(dropped) && withInsertion(text(), cursorPositionAt(event->position().toPoint()), dropped, kept))) {
        QLineEdit::dropEvent(event);
        return;
    }
    refuse();
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    QDragLeaveEvent leave;   // no drop cursor left behind
    QLineEdit::dragLeaveEvent(&leave);
    if (before && before->text == text())
        setSelection(before->anchor, before->cursor - before->anchor);
}

void MaskedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Qt wires its Undo, Redo and Paste items to QLineEdit's slots, by address
    // or by name (which finds this field's own): all are rewired to this
    // field's.
    for (QAction* item : menu->actions()) {
        if (disconnect(item, &QAction::triggered, this, &QLineEdit::paste)
            || disconnect(item, SIGNAL(triggered()), this, SLOT(paste()))) {
            connect(item, &QAction::triggered, this, &MaskedLineEdit::paste);
            continue;
        }
        const bool undoItem = disconnect(item, &QAction::triggered, this, &QLineEdit::undo)
                              || disconnect(item, SIGNAL(triggered()), this, SLOT(undo()));
        const bool redoItem = !undoItem
                              && (disconnect(item, &QAction::triggered, this, &QLineEdit::redo)
                                  || disconnect(item, SIGNAL(triggered()), this, SLOT(redo())));
        if (undoItem || redoItem) {
            connect(item, &QAction::triggered, this, undoItem ? &MaskedLineEdit::undo : &MaskedLineEdit::redo);
            item->setEnabled(undoItem ? isUndoAvailable() : isRedoAvailable());
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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

std::optional<QString> MaskedLineEdit::withInsertion(const QString& before, int at, const QString& inserted,
                                                     int& kept) const
{
    // A text that fits has at most one character for each of the mask's: a
    // long insertion is refused before any text is made of it.
    qsizetype known = std::count_if(before.cbegin(), before.cend(), [this](QChar c) { return knows(c); });
    kept = 0;
    for (const QChar entered : inserted) {
        if (knows(asEntered(entered)) && ++known > mask_.size())
            return std::nullopt;
    }
    QString text = before;
    for (const QChar entered : inserted) {
        const QChar c = asEntered(entered);
        if (knows(c))
            text.insert(at + kept++, c);
    }
    if (kept > 0 && !fitsMask(text))
        return std::nullopt;
    return text;
}

// Under a mask, only a number as people write one: digits, the mask's own
// characters, blanks between them, and blanks and line ends around them, as a
// copied line brings. A sign, an exponent, a base prefix or a fraction bar
// would leave another number once dropped ("-5" as 5, "1e6" as 16). A text
// with more digits (and points) than the mask has places fits nowhere: the
// reading stops there, however long the text.
bool MaskedLineEdit::takesWhole(QStringView inserted) const
{
    if (longestInsertion_ > 0 && inserted.size() > longestInsertion_)
        return false;
    if (mask_.isEmpty())
        return true;
    qsizetype first = 0;
    qsizetype end = inserted.size();
    while (first < end && isBlankOrLineEnd(inserted.at(first)))
        ++first;
    while (end > first && isBlankOrLineEnd(inserted.at(end - 1)))
        --end;
    qsizetype known = 0;
    for (const QChar c : inserted.sliced(first, end - first)) {
        if (isBlank(c))
            continue;
        if (!knows(asEntered(c)) || ++known > mask_.size())
            return false;
    }
    return true;
}

bool MaskedLineEdit::admitsPaste(QClipboard::Mode mode, bool atCaret) const
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    QString text = this->text();
    int at = cursorPosition();
    if (hasSelectedText() && !atCaret) {
        at = selectionStart();
        text.remove(at, selectionLength());
    }
    int kept = 0;
    if (takesWhole(pasted) && (mask_.isEmpty() || withInsertion(text, at, pasted, kept)))
        return true;
    refuse();
    return false;
}

void MaskedLineEdit::refuse()
{
    Fncts::BeepNbT(1);
}
