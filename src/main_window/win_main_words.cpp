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
#include "win_main.h"

namespace {

enum LanguageRow { English = 0, French = 1, BelgianSwiss = 2 };

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

bool isSingular(const QString& digits)
{
    return digits == QLatin1String("0") || digits == QLatin1String("1");
}

} // namespace

void WinMain::bindWordsEvents()
{
    connect(EditFieldMonnaies, &QLineEdit::textChanged, this, &WinMain::EditFieldMonnaies_TextChanged);
    connect(EditFieldMonnaie, &QLineEdit::textChanged, this, &WinMain::EditFieldMonnaie_TextChanged);
    connect(EditFieldCentimes, &QLineEdit::textChanged, this, &WinMain::EditFieldCentimes_TextChanged);
    connect(EditFieldCentime, &QLineEdit::textChanged, this, &WinMain::EditFieldCentime_TextChanged);
    connect(CheckBoxMajusc, &QCheckBox::toggled, this, &WinMain::CheckBoxMajusc_ValueChanged);
    connect(CheckBoxTrUnion, &QCheckBox::toggled, this, &WinMain::CheckBoxTrUnion_ValueChanged);
    connect(PopupMenuLg, &QComboBox::currentIndexChanged, this, &WinMain::PopupMenuLg_SelectionChanged);

    connect(PushButtonPressPapBOrg, &QPushButton::clicked, this, &WinMain::PushButtonPressPapBOrg_Pressed);
    connect(PushButtonPressPapBDest, &QPushButton::clicked, this, &WinMain::PushButtonPressPapBDest_Pressed);
    connect(PushButtonPressPapPrem, &QPushButton::clicked, this, &WinMain::PushButtonPressPapPrem_Pressed);
    connect(PushButtonPressPapLettr, &QPushButton::clicked, this, &WinMain::PushButtonPressPapLettr_Pressed);
}

void WinMain::wordsSettingChanged()
{
    if (Fncts::AinitProg)
        ConvNbreLettresD();
}

void WinMain::ConvNbreLettresD()
{
    const QString t = withoutBlanks(EditFieldNbre->text());
    if (t.isEmpty()) {
        TxtAreaLettres->setPlainText(QString());
        return;
    }
    const std::string number = t.toStdString();
    if (!platform::IsNumeric(number)) {
        TxtAreaLettres->setPlainText(Localisation::Txt_ErrNbre());
        return;
    }
    const double v = platform::CDbl(number);
    if (!(v >= 0)) {
        TxtAreaLettres->setPlainText(Localisation::Txt_ErrNbre() + QLatin1Char('\n')
                                     + Localisation::Txt_EntrerUnNbrePositif());
        return;
    }

    // The whole part and the cents come from one rounding to the cent, so a
    // value such as 1.999 reads as 2 and 0 cents, never as 1 and 0 cents.
    const QString rounded = QString::fromStdString(
        platform::Format(v, std::string(platform::kPlainMask) + std::string(platform::kDecimalsSuffix)));
    const QString whole = rounded.left(rounded.size() - 3);
    QString cents = rounded.right(2);
    if (cents.startsWith(QLatin1Char('0')))
        cents.remove(0, 1);

    const int language = PopupMenuLg->currentIndex();
    const auto spell = [this, language](const QString& digits) {
        return language == English ? ConvNbreLettresEn(digits) : ConvNbreLettresFr(digits, language == BelgianSwiss);
    };
    const bool hyphens = CheckBoxTrUnion->isChecked();
    const auto applyHyphens = [hyphens](QString words) {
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
        TxtAreaLettres->setPlainText(wholeWords);
        return;
    }
    QString text = applyHyphens(wholeWords) + (isSingular(whole) ? EditFieldMonnaie->text() : EditFieldMonnaies->text())
                   + QLatin1Char(' ') + applyHyphens(spell(cents))
                   + (isSingular(cents) ? EditFieldCentime->text() : EditFieldCentimes->text());
    if (CheckBoxMajusc->isChecked() && !text.isEmpty())
        text.replace(0, 1, text.left(1).toUpper());
    TxtAreaLettres->setPlainText(text);
}

void WinMain::PushButtonPressPapBOrg_Pressed()
{
    Fncts::PlayT(App::instance()->Bip(), false);
    Fncts::PressPapTxt(EditFieldBaseOrg->text());
}

void WinMain::PushButtonPressPapBDest_Pressed()
{
    Fncts::PlayT(App::instance()->Bip(), false);
    Fncts::PressPapTxt(EditFieldBaseDest->text());
}

void WinMain::PushButtonPressPapPrem_Pressed()
{
    Fncts::PlayT(App::instance()->Bip(), false);
    Fncts::PressPapTxt(TxtAreaDecomp1er->toPlainText());
}

void WinMain::PushButtonPressPapLettr_Pressed()
{
    // Ctrl stands in for Alt, whose click most Linux window managers keep
    // for moving the window.
    if (!(Seams::keyboard().modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        Fncts::PlayT(App::instance()->Bip(), false);
        Fncts::PressPapTxt(TxtAreaLettres->toPlainText());
        return;
    }
    // Alt or Ctrl held: the hidden reset of the currency names.
    if (!Fncts::AinitProg)
        return;
    Fncts::BeepNbT(1);
    const int answer = Fncts::MyDialogBox(Localisation::Txt_ResetMonnaiDef(), QString(), Localisation::Btn_Ok(),
                                          Localisation::Btn_Annuler(), QString(), 0, nullptr);
    if (answer != 1)
        return;
    EditFieldMonnaie->setText(Localisation::Txt_Monnaie());
    EditFieldCentime->setText(Localisation::Txt_Centime());
    EditFieldMonnaies->setText(Localisation::Txt_Monnaies());
    EditFieldCentimes->setText(Localisation::Txt_Centimes());
}
