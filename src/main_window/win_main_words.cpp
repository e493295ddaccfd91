// The words driver (the number spelled out with its currency and cents) and
// the four copy buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>
#include <string>

#include "app.h"
#include "copy_button.h"
#include "fncts.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "number_text.h"
#include "seams.h"
#include "ui_win_main.h"
#include "win_main.h"

namespace {

// The values are compared with the current row of PopupMenuLg, so they must follow the order of
// its rows. A row other than English, even -1 for no selection, goes to the French speller.
enum LanguageRow { English = 0, French = 1, BelgianSwiss = 2 };

using Fncts::withoutBlanks;

// Zero takes the singular name in every language: 0.50 is spelled with the singular currency and
// the plural cents.
bool isSingular(const QString& digits)
{
    return digits == QLatin1String("0") || digits == QLatin1String("1");
}

} // namespace

void WinMain::bindWordsEvents()
{
    connect(form_->EditFieldMonnaies, &QLineEdit::textChanged, this, &WinMain::EditFieldMonnaies_TextChanged);
    connect(form_->EditFieldMonnaie, &QLineEdit::textChanged, this, &WinMain::EditFieldMonnaie_TextChanged);
    connect(form_->EditFieldCentimes, &QLineEdit::textChanged, this, &WinMain::EditFieldCentimes_TextChanged);
    connect(form_->EditFieldCentime, &QLineEdit::textChanged, this, &WinMain::EditFieldCentime_TextChanged);
    connect(form_->CheckBoxMajusc, &QCheckBox::toggled, this, &WinMain::CheckBoxMajusc_ValueChanged);
    connect(form_->CheckBoxTrUnion, &QCheckBox::toggled, this, &WinMain::CheckBoxTrUnion_ValueChanged);
    connect(form_->PopupMenuLg, &QComboBox::currentIndexChanged, this, &WinMain::PopupMenuLg_SelectionChanged);

    connect(form_->PushButtonPressPapBOrg, &QPushButton::clicked, this, &WinMain::PushButtonPressPapBOrg_Pressed);
    connect(form_->PushButtonPressPapBDest, &QPushButton::clicked, this, &WinMain::PushButtonPressPapBDest_Pressed);
    connect(form_->PushButtonPressPapPrem, &QPushButton::clicked, this, &WinMain::PushButtonPressPapPrem_Pressed);
    connect(form_->PushButtonPressPapLettr, &QPushButton::clicked, this, &WinMain::PushButtonPressPapLettr_Pressed);
}

void WinMain::wordsSettingChanged()
{
    // These controls also signal when the program fills them, as applySettings does; while
    // AinitProg is false such changes spell nothing.
    if (Fncts::AinitProg)
        ConvNbreLettresD();
}

// Rebuilds the whole phrase from the number field, and each way out overwrites TxtAreaLettres, so
// no words of an earlier number remain. For 1234.05 the phrase is the words of 1234, the plural
// currency name, a blank, the words of 5 and the plural cents name.
void WinMain::ConvNbreLettresD()
{
    const QString t = withoutBlanks(form_->EditFieldNbre->text());
    if (t.isEmpty()) {
        form_->TxtAreaLettres->setPlainText(QString());
        return;
    }
    const std::string number = t.toStdString();
    // ChangeNbre tests the text before it calls here, but wordsSettingChanged does not, so a text
    // that is no number can still arrive.
    if (!platform::IsNumeric(number)) {
        form_->TxtAreaLettres->setPlainText(Localisation::Txt_ErrNbre());
        return;
    }
    const double v = platform::CDbl(number);
    // Written as a negation so that a NaN, which fails every comparison, is refused together with
    // the negative numbers.
    if (!(v >= 0)) {
        form_->TxtAreaLettres->setPlainText(Localisation::Txt_ErrNbre() + QLatin1Char('\n')
                                     + Localisation::Txt_EntrerUnNbrePositif());
        return;
    }

    // The whole part and the cents come from one rounding to the cent, so a
    // value such as 1.999 reads as 2 and 0 cents, never as 1 and 0 cents.
    const QString rounded = QString::fromStdString(
        platform::Format(v, std::string(platform::kPlainMask) + std::string(platform::kDecimalsSuffix)));
    // The last three characters are the separator and two decimals: "12.05" splits into "12" and
    // "05". Only one leading zero is then removed from the cents, so "05" becomes "5" and "00"
    // becomes "0", never an empty text.
    const QString whole = rounded.left(rounded.size() - 3);
    QString cents = rounded.right(2);
    if (cents.startsWith(QLatin1Char('0')))
        cents.remove(0, 1);

    const int language = form_->PopupMenuLg->currentIndex();
    const auto spell = [this, language](const QString& digits) {
        return language == English ? ConvNbreLettresEn(digits) : ConvNbreLettresFr(digits, language == BelgianSwiss);
    };
    const bool hyphens = form_->CheckBoxTrUnion->isChecked();
    const auto applyHyphens = [hyphens](QString words) {
        // A blank at the end of the words is turned into a hyphen with the others and must be
        // turned back, or the words would be tied to the name that follows: "vingt deux " becomes
        // "vingt-deux ".
        if (hyphens) {
            words.replace(QLatin1Char(' '), QLatin1Char('-'));
            if (words.endsWith(QLatin1Char('-')))
                words.back() = QLatin1Char(' ');
        }
        return words;
    };

    const QString wholeWords = spell(whole);
    // Beyond what the language spells, its message stands alone and as
    // written, whatever the options.
    if (wholeWords == Localisation::Txt_EntrerNbreAuDessousDe()) {
        form_->TxtAreaLettres->setPlainText(wholeWords);
        return;
    }
    // The names are joined after the hyphens are set, so blanks typed inside a currency name stay
    // blanks. No blank is added here between the words and their name.
    QString text = applyHyphens(wholeWords) + (isSingular(whole) ? form_->EditFieldMonnaie->text() : form_->EditFieldMonnaies->text())
                   + QLatin1Char(' ') + applyHyphens(spell(cents))
                   + (isSingular(cents) ? form_->EditFieldCentime->text() : form_->EditFieldCentimes->text());
    // Done last, on the joined phrase, so that only its first letter is raised and the words of
    // the cents stay as spelled.
    if (form_->CheckBoxMajusc->isChecked() && !text.isEmpty())
        text.replace(0, 1, text.left(1).toUpper());
    form_->TxtAreaLettres->setPlainText(text);
}

void WinMain::PushButtonPressPapBOrg_Pressed()
{
    Fncts::PlayT(app_.Bip(), false);
    // The text is copied as displayed, with any digit grouping, or the error text if the field
    // shows one.
    Fncts::PressPapTxt(form_->EditFieldBaseOrg->text());
}

void WinMain::PushButtonPressPapBDest_Pressed()
{
    Fncts::PlayT(app_.Bip(), false);
    Fncts::PressPapTxt(form_->EditFieldBaseDest->text());
}

void WinMain::PushButtonPressPapPrem_Pressed()
{
    Fncts::PlayT(app_.Bip(), false);
    Fncts::PressPapTxt(form_->TxtAreaDecomp1er->toPlainText());
}

void WinMain::PushButtonPressPapLettr_Pressed()
{
    // Ctrl stands in for Alt, whose click most Linux window managers keep
    // for moving the window.
    if (!(Seams::keyboard().modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        Fncts::PlayT(app_.Bip(), false);
        Fncts::PressPapTxt(form_->TxtAreaLettres->toPlainText());
        return;
    }
    // Alt or Ctrl held: the hidden reset of the currency names.
    if (!Fncts::AinitProg)
        return;
    Fncts::BeepNbT(1);
    const int answer = Fncts::MyDialogBox(Localisation::Txt_ResetMonnaiDef(), QString(), Localisation::Btn_Ok(),
                                          Localisation::Btn_Annuler(), QString(), 0, nullptr);
    // Only the first button resets; any other answer leaves the four names as they are.
    if (answer != 1)
        return;
    // setText signals textChanged only when the text differs, so a name already at its default
    // does not run its handler.
    form_->EditFieldMonnaie->setText(Localisation::Txt_Monnaie());
    form_->EditFieldCentime->setText(Localisation::Txt_Centime());
    form_->EditFieldMonnaies->setText(Localisation::Txt_Monnaies());
    form_->EditFieldCentimes->setText(Localisation::Txt_Centimes());
}
