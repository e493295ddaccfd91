#pragma once
// A text field whose mask filters what the user puts in, edit by edit.
//
// In the mask, "9" is a place for one digit and any other character is a
// literal that the user may type in its place ("999.99": up to three digits,
// then optionally "." and up to two digits). Of the characters that an edit of
// the user inserts (typed, pasted, dropped or composed), those are kept that
// are digits or the mask's literals and keep the text, read through the mask,
// within it; the others are dropped. The rest of the text is never judged:
// characters that the mask does not know (the program's own texts, the blanks
// between digit groups) are passed over, the program's setText() shows any
// text as written, and deleting is always allowed. When the mask has a "." and
// no ",", a comma put in is taken as the decimal point (French habit).
#include <QLineEdit>
#include <QRegularExpression>

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget* parent = nullptr);

    QString mask() const { return mask_; }
    void setMask(const QString& mask);   // empty: no filtering

    // Whether the characters of text that the mask knows fit the mask.
    bool fitsMask(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class EditFilter;
    friend class EditFilter;

    bool knows(QChar c) const;
    bool commaIsPoint() const;
    QChar asEntered(QChar c) const;   // a comma as the point where it stands for one
    // The text before the edit with those characters of inserted, put in at
    // position at, that keep it within the mask.
    QString filteredInsertion(const QString& before, int at, const QString& inserted, int& kept) const;

    QString mask_;
    QRegularExpression pattern_;   // the mask as a pattern, made once per mask
    QString lastText_;   // the text as it was before the edit being filtered
};
