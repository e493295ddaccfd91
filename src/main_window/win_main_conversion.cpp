// The base-conversion driver: keeps the decimal field, the source-base field
// and the destination field in step, from whichever of the first two the user
// edited last, and checks every conversion by a second one.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include <cmath>

#include "app.h"
#include "base_conversion.h"
#include "fncts.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "number_text.h"
#include "radio_group.h"
#include "ui_win_main.h"
#include "win_main.h"

namespace {

using Fncts::withoutBlanks;

double valueOf(const QString& text)
{
    return platform::CDbl(text.toStdString());
}

bool isNumeric(const QString& text)
{
    return platform::IsNumeric(text.toStdString());
}

} // namespace

// Index 0 selects the digits-first order, any other index the letters-first one. The length is
// passed along because a string_view need not end in a null character.
QString WinMain::alphabet() const
{
    const std::string_view letters =
        form_->RadGrp09AZ->selectedIndex() == 0 ? engines::DigitsFirstAlphabet : engines::LettersFirstAlphabet;
    return QString::fromLatin1(letters.data(), static_cast<qsizetype>(letters.size()));
}

// Errors are recognised by their wording: the engine is handed these same two texts and returns
// one in place of digits. A result kept across a change of language would no longer match.
bool WinMain::isErrorText(const QString& text) const
{
    return text == Localisation::Txt_ErrNbre() || text == Localisation::Txt_ErrBase();
}

// Fills t and s from the edited field, then derives the destination from s and checks it from t.
// With the digits-first alphabet, 255 typed in decimal with bases 2 and 8 gives s = 11111111, d =
// 377 from s, and d2 = 377 from t.
void WinMain::ConvNbreBaseD()
{
    // The first row, index 0, is base 2, so index 14 is base 16.
    const int baseOrg = form_->PopupMenuBaseOrg->currentIndex() + 2;
    const int baseDest = form_->PopupMenuBaseDest->currentIndex() + 2;
    const QString digits = alphabet();
    const bool grouped = form_->CheckBoxFormatAuto->isChecked();
    const QString errNbre = Localisation::Txt_ErrNbre();
    const auto limit = static_cast<double>(app_.NbreMax);
    // Read once: writing the decimal field below may change the flag.
    const bool fromDecimal = typing_.DrapTimerNbre;

    QString t;   // the number in decimal
    QString s;   // the number in the source base
    // Needed because t may still be numeric when it exceeds the limit; without the flag the code
    // below would go on to convert an s that was never filled.
    bool overLimit = false;

    if (fromDecimal) {
        t = withoutBlanks(form_->EditFieldNbre->text());
        if (t.isEmpty()) {
            form_->EditFieldBaseOrg->setText(QString());
        } else {
            const double v = valueOf(t);
            if (v > limit) {
                Fncts::BeepNbT(1);
                overLimit = true;
            } else {
                // Fractions and negative numbers get the error text without reaching the engine:
                // 12.5 differs from its rounded value 13, and -3 fails the second test.
                s = (v == std::round(v) && v >= 0) ? ConvNbreBase(t, 10, baseOrg, digits) : errNbre;
                form_->EditFieldBaseOrg->setText(isErrorText(s) ? s : FormatType(s, baseOrg, grouped));
            }
        }
    } else {
        s = withoutBlanks(form_->EditFieldBaseOrg->text());
        if (!s.isEmpty())
            t = ConvNbreBase(s, baseOrg, 10, digits);
        if (valueOf(t) > limit) {
            Fncts::BeepNbT(1);
            t = Localisation::Txt_PlusGdNbrePossible() + FormatNbre(QString::number(app_.NbreMax), grouped);
        } else if (isErrorText(t)) {
            Fncts::BeepNbT(1);
        }
        // By now t may be a number, an error text, the limit message or empty; the field shows
        // whichever it is.
        form_->EditFieldNbre->setText(FormatNbre(t, grouped));
    }

    if (!overLimit) {
        // Empty input is no error: the destination is cleared and the error texts at the end are
        // skipped.
        if (t.isEmpty()) {
            form_->EditFieldBaseDest->setText(QString());
            return;
        }
        if (isNumeric(t)) {
            // A numeric t with an error in s, as after typing -3, marks the destination alone; the
            // factor and words areas are not written here.
            if (isErrorText(s)) {
                form_->EditFieldBaseDest->setText(errNbre);
                return;
            }
            const QString d = ConvNbreBase(s, baseOrg, baseDest, digits);
            form_->EditFieldBaseDest->setText(isErrorText(d) ? d : FormatType(d, baseDest, grouped));

            // Two independent roads to the destination digits must agree.
            const QString d2 = ConvNbreBase(t, 10, baseDest, digits);
            // Compares the bare digits, before any grouping; an error text in d is already on
            // display and is not reported a second time.
            if (d != d2 && !isErrorText(d)) {
                const QString key = d + QStringLiteral(" \u2260 ") + d2;
                if (key != MemErrConv) {
                    // Remembered before the dialog is called, so the same pair of results is not
                    // announced twice in a row. Only the latest pair is kept.
                    MemErrConv = key;
                    Fncts::BeepNbT(1);
                    const QString text = Localisation::Txt_ErrTranscBase();
                    const auto part = [&text](int n) { return Fncts::FracTexte(text, n); };
                    const QString message = part(1) + Localisation::Txt_EnBase() + QString::number(baseDest) + part(2)
                                            + d2 + part(3) + QString::number(baseOrg) + part(4) + d + part(5);
                    Fncts::MyDialogBox(message, Localisation::Txt_MerciContactAuteur(), Localisation::Btn_Ok(),
                                       QString(), QString(), 1, nullptr);
                }
            }
            return;
        }
    }

    // Not a number, or above the limit.
    if (fromDecimal)
        form_->EditFieldBaseOrg->setText(errNbre);
    // When the source-base field was the one edited, it keeps what the user typed, and the decimal
    // field already shows the message.
    form_->EditFieldBaseDest->setText(errNbre);
    form_->TxtAreaDecomp1er->setPlainText(errNbre);
    form_->TxtAreaLettres->setPlainText(errNbre);
}
