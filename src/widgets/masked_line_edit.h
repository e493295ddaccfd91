#pragma once
// A text field whose mask filters what the user puts in, edit by edit.
//
// In the mask, "9" is a place for one digit and any other character is a
// literal that the user may type in its place ("999.99": up to three digits,
// then optionally "." and up to two digits). Of the characters that an edit of
// the user inserts (typed, pasted, dropped or committed by an input method),
// those that are neither digits nor the mask's literals are dropped: letters,
// signs, the blanks and no-break spaces between the digit groups of a pasted
// number. The others go in all together or not at all: when the text they
// would make does not fit the mask, the edit is refused with one beep and the
// field keeps its text, cursor, selection and history, so that a number too
// long is never cut down to another one. An input method's pre-edit (a dead
// key, a compose sequence under way) shows as usual: it is not in the text
// until committed. The rest of the text is never judged: characters that the
// mask does not know (the program's own texts, the blanks between digit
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
// the same number.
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

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

public slots:
    void undo();
    void redo();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class EditFilter;
    friend class EditFilter;

    bool knows(QChar c) const;
    bool commaIsPoint() const;
    QChar asEntered(QChar c) const;   // a comma as the point where it stands for one
    // The text before the edit with the characters of inserted that the mask
    // knows put in at position at, and how many they are; none when the text
    // they make does not fit the mask.
    std::optional<QString> withInsertion(const QString& before, int at, const QString& inserted, int& kept) const;
    static void refuse();

    EditHistory::State shownState() const;
    void textChangedTo(const QString& text);
    void restore(const EditHistory::State& state);

    QString mask_;
    QRegularExpression pattern_;   // the mask as a pattern, made once per mask
    EditHistory history_;
    EditHistory::State shown_;   // the text, cursor and selection before the edit being reported
    std::optional<EditHistory::State> beforeDrag_;   // as the field was when a drag entered it
    bool userEdit_ = false;      // the text change being reported is an edit of the user
    bool judged_ = false;        // the edit under way was filtered before Qt made it
    bool restoring_ = false;     // the text change being reported is an undo or a redo
};
