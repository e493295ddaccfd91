// The calculation up to a bound: started by the button (or Return in the
// bound field), run as a growth job of the calculation service, finished on
// the interface thread once the main window's hand-off timer passes it on.
#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app.h"
#include "calculation_service.h"
#include "display_range.h"
#include "fncts.h"
#include "localisation.h"
#include "number_text.h"
#include "primes.h"
#include "ui_win_nbres_premiers.h"
#include "win_nbres_premiers.h"

namespace {

// The bound typed: blanks removed, read as a number, rounded; a negative
// value wraps round to a number above any limit, as does one beyond 64 bits.
std::uint64_t boundFromField(const QString& text)
{
    const QString digits = Fncts::withoutBlanks(text);
    const double value = std::round(platform::Val(digits.toStdString()));
    if (value < 0)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::max(value, -9.2e18)));
    if (value >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(value);
}

} // namespace

bool WinNbresPremiers::EditFieldFin_KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    ui_->PushButtonCalcPrems->click();
    return true;
}

void WinNbresPremiers::PushButtonCalcPrems_Pressed()
{
    const std::uint64_t bound = boundFromField(ui_->EditFieldFin->text());
    if (calculation_.CalculEnCours()) {
        Fncts::BeepNbT(1);
        return;
    }
    calculating_.emplace(calculation_);
    Fncts::ArretUrg = false;
    if (bound > app_.NbreMax) {
        Fncts::BeepNbT(1);
        ui_->EditFieldFin->setText(QStringLiteral("Nb Max = ")
                              + DisplayRange::countText(app_.NbreMax, mainWindow().formatAuto()));
        calculating_.reset();
        return;
    }
    ui_->ProgressWheel2->setVisible(true);
    Fncts::DrapMenu = false;
    app_.EnableMenuBoutons();
    calculation_.setThrPn1(bound);
    startCalculation(bound);
}

void WinNbresPremiers::startCalculation(std::uint64_t bound)
{
    // The list grows on the service's worker; its end comes back as
    // completion code 4 through the main window's hand-off timer, which waits
    // for any open dialog first.
    calcTicket_ = calculation_.startGrowth(bound);
}

void WinNbresPremiers::Calculation_HandedOver(const calculation::JobResult& result)
{
    if (calcTicket_ == 0 || result.ticket != calcTicket_)
        return;
    calcTicket_ = 0;
    memoryFull_ = result.growth.end == engines::GrowthEnd::MemoryFull;
    ButtCalcPremsFin();
}

void WinNbresPremiers::ButtCalcPremsFin()
{
    if (Fncts::ArretUrg) {
        Ind_DerPrem = static_cast<std::int64_t>(calculation_.count()) - 1;
        ui_->EditFieldFin->setText(QString::number(calculation_.last()));
    } else {
        ui_->EditFieldAffAu->setText(QStringLiteral("0"));
        FaireListe(true, false);
    }
    ui_->ProgressWheel2->setVisible(false);
    Fncts::DrapMenu = true;
    app_.EnableMenuBoutons();
    calculating_.reset();

    if (memoryFull_) {
        // The list keeps what was found; the user learns why it ends there.
        memoryFull_ = false;
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_LimiteMemoire(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           1, nullptr, true);
    }
}
