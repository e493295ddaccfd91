// The display range: which primes the window lists, and the keys that rebuild it.
#include <QCheckBox>
#include <QKeyEvent>

#include "display_range.h"
#include "localisation.h"
#include "win_main.h"
#include "win_nbres_premiers.h"

namespace {

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void WinNbresPremiers::FaireListe(bool force, bool keepStart)
{
    WinMain* main = WinMain::instance();
    const calculation::CalculationCore& primes = main->Nbres_Premiers();
    const auto last = static_cast<std::int64_t>(primes.count()) - 1;
    if (Ind_DerPrem >= last && !force)
        return;
    Ind_DerPrem = last;

    const DisplayRange::Range range =
        DisplayRange::correct(DisplayRange::indexFromField(EditFieldAffDu->text()),
                              DisplayRange::indexFromField(EditFieldAffAu->text()), last, keepStart);
    EditFieldAffDu->setText(QString::number(range.from + 1));
    EditFieldAffAu->setText(QString::number(range.to + 1));
    const QString list = DisplayRange::listText(
        primes.range(static_cast<std::uint64_t>(range.from), static_cast<std::uint64_t>(range.to - range.from + 1)));
    StaticTextNbNbre1ers->setText(
        DisplayRange::countText(static_cast<std::uint64_t>(last) + 1, main->CheckBoxFormatAuto->isChecked())
        + Localisation::Txt_NombresPremiers());
    EditFieldFin->setText(QString::number(primes.last()));
    TxtAreaListeNbres1ers->setPlainText(list);
}

bool WinNbresPremiers::EditFieldAffDu_KeyDown(int key)
{
    if (!isReturn(key))
        return false;
    FaireListe(true, true);
    return true;
}

bool WinNbresPremiers::EditFieldAffAu_KeyDown(int key)
{
    if (!isReturn(key))
        return false;
    FaireListe(true, false);
    return true;
}
