// The factorization of the decimal field, and the hand-off that brings the
// end of every background calculation back to the interface thread.
#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

#include "app.h"
#include "display_text.h"
#include "fncts.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "number_text.h"
#include "prime_list_window.h"
#include "progress_wheel.h"
#include "segmented_button.h"
#include "ticks.h"
#include "ui_win_main.h"
#include "win_main.h"

namespace {

// The quick attempt gives up after this many ticks (half a second).
constexpr std::int64_t quickAttemptTicks = 30;
// The hand-off timer's period at rest, and while it waits for a thread or a dialog.
constexpr int handOffMs = 1;
constexpr int handOffWaitMs = 50;
// 2^64: a double at or above it has no unsigned 64-bit value.
constexpr double twoTo64 = 18446744073709551616.0;

using Fncts::withoutBlanks;

} // namespace

void WinMain::bindCalculationEvents()
{
    connect(&Calculation(), &calculation::CalculationService::finished, this, &WinMain::Calculation_Finished);
    connect(TimerThr, &QTimer::timeout, this, &WinMain::TimerThr_Action);
    connect(form_->PushButtDecomposer, &QPushButton::clicked, this, &WinMain::PushButtDecomposer_Pressed);
    bindTypingEvents();
    bindWordsEvents();
}

void WinMain::stopCalculationForGood()
{
    if (!calculation_.running())
        return;
    Fncts::ArretUrg = true;
    calculation_.waitUntilIdle();
}

void WinMain::PushButtDecomposer_Pressed()
{
    DecompPremDeb(true);
}

void WinMain::DecompPremDeb(bool force)
{
    // One calculation at a time: while another runs (the prime list growing,
    // say) the list is its worker's, and its stop request is not ours to clear.
    if (calculation_.CalculEnCours()) {
        Fncts::BeepNbT(1);
        return;
    }
    factoring_.emplace(calculation_);
    Fncts::ArretUrg = false;
    offerDecomposer(false);

    const QString t = withoutBlanks(form_->EditFieldNbre->text());
    const auto refuse = [this](const QString& shown) {
        form_->TxtAreaDecomp1er->setPlainText(shown);
        factoring_.reset();
    };
    if (t.isEmpty())
        return refuse(QString());
    const std::string digits = t.toStdString();
    if (!platform::IsNumeric(digits))
        return refuse(Localisation::Txt_ErrNbre());
    const double v = platform::CDbl(digits);
    if (!(v > 0 && v == std::round(v)) || v >= twoTo64)
        return refuse(Localisation::Txt_ErrNbre());
    const auto n = static_cast<std::uint64_t>(v);

    if (static_cast<double>(Nbres_Premiers().last()) > v || force) {
        form_->ProgressWheel1->setVisible(true);
        form_->TxtAreaDecomp1er->setPlainText(Localisation::Txt_Attente());
        Fncts::DrapMenu = false;
        app_.EnableMenuBoutons();
        calculation_.setThrPn1(n);
        factorTicket_ = Calculation().startFactorization(n);
        return;
    }

    TicksFinCalc = platform::Ticks() + quickAttemptTicks;
    DecompPremCalc(n, true);
    DecompPremFin(n);
}

// On the interface thread, as soon as a job has ended; the job's own
// finishing waits for the hand-off timer.
void WinMain::Calculation_Finished(const calculation::JobResult& result)
{
    if (result.kind == calculation::JobKind::Factorize && result.ticket == factorTicket_)
        ThrNo_ = 3;
    else if (result.kind == calculation::JobKind::Grow)
        ThrNo_ = 4;
    else
        return;
    handedResult_ = result;
    TimerThr->start();
}

void WinMain::TimerThr_Action()
{
    if (Calculation().running() || Fncts::DrapDiagBox) {
        if (TimerThr->interval() != handOffWaitMs)
            TimerThr->setInterval(handOffWaitMs);
        TimerThr->start();
        return;
    }
    if (TimerThr->interval() != handOffMs) {
        TimerThr->setInterval(handOffMs);
        TimerThr->stop();
    }

    if (ThrNo_ == 3) {
        Nbre_Decompose = std::move(handedResult_.factors);
        Fncts::DrapMenu = true;
        app_.EnableMenuBoutons();
        form_->ProgressWheel1->setVisible(false);
        DecompPremFin(calculation_.ThrPn1());
    } else if (ThrNo_ == 4) {
        Calculation().handOver(handedResult_);
    }
}

void WinMain::DecompPremFin(std::uint64_t n)
{
    QString text;
    const std::uint64_t f0 = Nbre_Decompose.empty() ? 0 : Nbre_Decompose.front();
    if (f0 == 0 || Fncts::ArretUrg) {
        text = Localisation::Txt_PourLesGdsNbres();
        offerDecomposer(true);
    } else {
        // Written from the integer itself: every unsigned 64-bit value exactly.
        const auto grouped = [this](std::uint64_t x) { return FormatType(QString::number(x), 10, true); };
        const auto shown = [this, &grouped](std::uint64_t x) {
            return form_->CheckBoxFormatAuto->isChecked() ? grouped(x) : QString::number(x);
        };
        text = shown(f0);
        std::uint64_t product = f0;
        for (std::size_t i = 1; i < Nbre_Decompose.size(); ++i) {
            product *= Nbre_Decompose[i];
            text += QStringLiteral(" x ") + shown(Nbre_Decompose[i]);
        }

        if (product != n) {
            const QString p = grouped(product);
            const QString number = grouped(n);
            const QString key = p + QStringLiteral(" \u2260 ") + number;
            if (key != MemErrDecomp) {
                MemErrDecomp = key;
                Fncts::BeepNbT(1);
                const QString message = Localisation::Txt_ErrDeDecomp();
                Fncts::MyDialogBox(Fncts::FracTexte(message, 1) + number + Fncts::FracTexte(message, 2) + p
                                       + Fncts::FracTexte(message, 3),
                                   Localisation::Txt_MerciContactAuteur(), Localisation::Btn_Ok(), QString(),
                                   QString(), 1, nullptr);
                offerDecomposer(true);
            }
        }

        // The factorization may have grown the list: the prime list window
        // shows the new primes.
        if (form_->SegButtListNb1ers->isSegmentSelected(0) && Nbres_Premiers().count() > 1)
            if (PrimeListWindow* primeList = app_.openPrimeListWindow())
                primeList->FaireListe(false, false);
    }
    form_->TxtAreaDecomp1er->setPlainText(displayText(text));
    factoring_.reset();
}
