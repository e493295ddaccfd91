#pragma once
// A text field whose mask filters what the user puts in, edit by edit.
//
// In the mask, "9" is a place for one digit and any other character is a
// literal that the user may type in its place ("999.99": up to three digits,
// then optionally "." and up to two digits). Of a typed key, only what the
// mask knows goes in: a letter or a sign is dropped without a word. A paste, a
// drop or an input method's commit puts several characters in at once, and is
// taken whole or refused whole, before Qt puts it in: it may hold digits, the
// mask's literals (a comma for the point, see below), and the blanks people
// group digits with (spaces, tabs, no-break and narrow no-break spaces), with
// blanks and line ends at either end; those blanks are dropped and the rest
// goes in together. Anything else ("-5", "1e6", "0x1F", "3/4") would leave
// another number once dropped, and so would a text that does not fit the mask
// where it goes, cut down: such an edit is refused with one beep and the field
// keeps its text, cursor, selection and history. An input method's pre-edit
// (a dead key, a compose sequence under way) shows as usual: it is not in the
// text until committed; a commit of one character, as many input methods
// hand over each typed key, is judged as that key. The rest of the text is never judged: characters that
// the mask does not know (the program's own texts, the blanks between digit
// groups) are passed over, the program's setText() shows any text as written,
// and deleting is always allowed. When the mask has a "." and no ",", a comma
// put in is taken as the decimal point (French habit).
//
// The field keeps its own undo history of the texts it held: Qt 6.4 replays
// its own at wrong places after a selection, which would bring back characters
// the mask never let in. Its undo() and redo() hide QLineEdit's (a caller that
// holds a QLineEdit* casts, as the Edit menu does) and serve the keys (Ctrl+Y
// redoes too, also where the platform's bindings give Redo only Ctrl+Shift+Z)
// and the context menu. The program's setText() starts a new history, unless
// it only puts in or takes away blanks: the grouping of the digits, which shows
// the same number. Its paste() hides QLineEdit's in the same way.
//
// Without a mask the field takes any text, as a plain one does, and keeps the
// same history: Qt 6.4's own leaves a selection past the end of the text after
// an undo and a redo, where the next key then acts. A longest insertion may
// still bound what one paste, drop or commit puts in.
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>

#include <optional>

#include "edit_history.h"

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget* parent = nullptr);

    QString mask() const { return mask_; }
    void setMask(const QString& mask);   // empty: no filtering

    // Whether the characters of text that the mask knows fit the mask.
    bool fitsMask(const QString& text) const;

    // The most characters that one paste, drop or commit may hold; a longer
    // one is refused whole. 0: no bound but the mask's.
    void setLongestInsertion(qsizetype length) { longestInsertion_ = length; }

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

public slots:
    void undo();
    void redo();
    void paste();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class EditFilter;
    friend class EditFilter;

    bool judgesInsertions() const { return !mask_.isEmpty() || longestInsertion_ > 0; }
    bool knows(QChar c) const;
    bool commaIsPoint() const;
    QChar asEntered(QChar c) const;   // a comma as the point where it stands for one
    // The text before the edit with the characters of inserted that the mask
    // knows put in at position at, and how many they are; none when the text
    // they make does not fit the mask.
    std::optional<QString> withInsertion(const QString& before, int at, const QString& inserted, int& kept) const;
    // Whether a text put in at once may go in, wherever it goes: not longer
    // than the longest insertion, and under a mask, a number as people write one
    // with no more digits than the mask has places.
    bool takesWhole(QStringView inserted) const;
    // Whether the clipboard's text may be pasted where the cursor is (in
    // place of the selection unless atCaret); a refused one has beeped.
    bool admitsPaste(QClipboard::Mode mode, bool atCaret = false) const;
    static void refuse();

    EditHistory::State shownState() const;
    void textChangedTo(const QString& text);
    void restore(const EditHistory::State& state);

    QString mask_;
    QRegularExpression pattern_;   // the mask as a pattern, made once per mask
    EditHistory history_;
    EditHistory::State shown_;   // the text, cursor and selection before the edit being reported
    std::optional<EditHistory::State> beforeDrag_;   // as the field was when a drag entered it
    qsizetype longestInsertion_ = 0;
    bool userEdit_ = false;      // the text change being reported is an edit of the user
    bool judged_ = false;        // the edit under way was filtered before Qt made it
    bool restoring_ = false;     // the text change being reported is an undo or a redo
    bool typing_ = false;        // the edit under way is a key's, not a paste's
};
