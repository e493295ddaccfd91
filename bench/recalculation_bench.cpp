// The main window's recalculation from the end of the typing delay to every
// result written (conversion, factors, words), for twelve-digit inputs with
// the primes up to a million known; and the first factorization after
// start-up, from the seed primes alone, with the memory the list then holds.
// Runs on the offscreen platform with the outside facilities faked.
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "started_program.h"
#include "masked_line_edit.h"
#include "win_main.h"
#include "window_controls.h"

using TestSupport::mainForm;

namespace {

WinMain* window = nullptr;

// Twelve-digit primes and products of two primes near a million: the
// factorization tries every known prime.
constexpr std::int64_t worstInputs[] = {999'999'999'989, 999'962'000'357, 970'000'001'843, 999'999'999'999};

void BM_RecalculationAfterTheDelay(benchmark::State& state)
{
    const QString number = QString::number(state.range(0));
    calculation::CalculationService& service = window->Calculation();
    service.resetToSeed();
    service.growNow(1'000'000);
    for (auto _ : state) {
        state.PauseTiming();
        Fncts::AinitProg = false;
        mainForm(window).EditFieldNbre->setText(number);
        mainForm(window).EditFieldBaseOrg->clear();
        mainForm(window).TxtAreaDecomp1er->clear();
        mainForm(window).TxtAreaLettres->clear();
        Fncts::AinitProg = true;
        window->typing().DrapTimerNbre = true;
        state.ResumeTiming();

        window->TimerTempo_Action();

        state.PauseTiming();
        if (window->Calculation().CalculEnCours() || mainForm(window).TxtAreaLettres->toPlainText().isEmpty()
            || mainForm(window).TxtAreaDecomp1er->toPlainText().contains(QChar(0x2026)))
            state.SkipWithError("the results were not all written");
        state.ResumeTiming();
    }
}

void BM_FirstFactorization(benchmark::State& state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    calculation::CalculationService& service = window->Calculation();
    for (auto _ : state) {
        state.PauseTiming();
        service.resetToSeed();
        state.ResumeTiming();
        benchmark::DoNotOptimize(service.factorizeNow(n));
    }
    state.counters["list_primes"] = static_cast<double>(service.count());
    state.counters["list_KiB"] = static_cast<double>(service.count() * sizeof(std::uint64_t)) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_RecalculationAfterTheDelay)
    ->Arg(worstInputs[0])->Arg(worstInputs[1])->Arg(worstInputs[2])->Arg(worstInputs[3])
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstFactorization)
    ->Arg(worstInputs[0])->Arg(worstInputs[1])->Arg(worstInputs[2])
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // A later run whose donation appeal is answered: start-up opens no window
    // of its own over the main one.
    MainWindowTests::writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True")});
    QApplication qtApp(argc, argv);
    TestSupport::SeamFakes seams;
    QTemporaryDir resources;
    App app;
    app.setResourcesFolder(resources.path());
    app.Event_Opening();
    window = new WinMain(app, app.Calculation());
    window->Event_Opening();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete window;
    return 0;
}
