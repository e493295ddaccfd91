// The display range: which primes the window lists, and the keys that rebuild it.
#include <QCheckBox>
#include <QKeyEvent>

#include "display_range.h"
#include "localisation.h"
#include "app.h"
#include "ui_win_nbres_premiers.h"
#include "win_nbres_premiers.h"

namespace {

// Qt gives the main Return key and the keypad's Enter different codes.
bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void WinNbresPremiers::FaireListe(bool force, bool keepStart)
{
    const calculation::CalculationCore& primes = calculation_;
    const auto last = static_cast<std::int64_t>(primes.count()) - 1;
    // Without force, the list is rebuilt only if it has grown since the last display.
    if (Ind_DerPrem >= last && !force)
        return;
    Ind_DerPrem = last;

    const DisplayRange::Range range =
        DisplayRange::correct(DisplayRange::indexFromField(ui_->EditFieldAffDu->text()),
                              DisplayRange::indexFromField(ui_->EditFieldAffAu->text()), last, keepStart);
    // The fields count from 1 and the range from 0: indices 0 to 1999 show as 1 and 2000, and 1999
    // - 0 + 1 asks for 2000 primes.
    ui_->EditFieldAffDu->setText(QString::number(range.from + 1));
    ui_->EditFieldAffAu->setText(QString::number(range.to + 1));
    const std::vector<std::uint64_t> shown =
        primes.range(static_cast<std::uint64_t>(range.from), static_cast<std::uint64_t>(range.to - range.from + 1));
    const QString list = DisplayRange::listText(shown);
    ui_->StaticTextNbNbre1ers->setText(
        DisplayRange::countText(static_cast<std::uint64_t>(last) + 1, mainWindow().formatAuto())
        + Localisation::Txt_NombresPremiers());
    // Overwrites whatever bound was typed.
    ui_->EditFieldFin->setText(QString::number(primes.last()));
    // Set before the text, so that the new list is laid out with its final columns at once.
    alignListColumns(shown.empty() ? 1 : static_cast<int>(QString::number(shown.back()).size()));   // ascending: the last is the longest
    ui_->TxtAreaListeNbres1ers->setPlainText(list);
}

bool WinNbresPremiers::EditFieldAffDu_KeyDown(int key)
{
    if (!isReturn(key))
        return false;
    // Forced, because the range has changed even if the list has not. The start is kept here,
    // while EditFieldAffAu_KeyDown() passes false.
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
