#pragma once
// A masked text field with a display format: while the field is not being
// edited, a number in it is shown through the format (the grouped or the plain
// mask, "###" …); once the user enters it, the number shows without blanks.
// Other texts (the program's messages) are shown as written. Readers of the
// field remove the blanks before they read its number.
#include "masked_line_edit.h"

class FormattedField : public MaskedLineEdit {
    Q_OBJECT
public:
    explicit FormattedField(QWidget* parent = nullptr);

    QString format() const { return format_; }
    // Shows the current text through the new format (empty: as written).
    void setFormat(const QString& format);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyFormat();
    // Shows the same number in another form.
    void rewrite(const QString& shown);

    QString format_;
    bool applying_ = false;
};
