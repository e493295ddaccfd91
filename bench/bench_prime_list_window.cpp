// The prime list window beside the engine alone: growing the list from the
// seed primes up to a bound through the window's button (thread, hand-off and
// the final list included), and rebuilding the display range at the end of a
// list of hundreds of millions of primes. The bound is 10^10 by default; set
// ZV_BENCH_BOUND for a shorter run.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "started_program.h"
#include "primes.h"
#include "win_main.h"
#include "win_nbres_premiers.h"
#include "window_controls.h"

using TestSupport::primeListForm;

namespace {

std::uint64_t bound()
{
    const char* text = std::getenv("ZV_BENCH_BOUND");
    return text ? std::strtoull(text, nullptr, 10) : 10'000'000'000ULL;
}

// The open prime list window, opened through App when there is none.
WinNbresPremiers* primeListWindow()
{
    return dynamic_cast<WinNbresPremiers*>(App::instance()->WinNbresPremiers());
}

void BM_EngineAlone(benchmark::State& state)
{
    for (auto _ : state) {
        engines::PrimeList primes;
        primes.resetToSeed();
        std::atomic<bool> stop{false};
        const engines::PrimeGrowth growth = engines::NbresPremCalc(primes, bound(), stop);
        state.counters["primes"] = static_cast<double>(primes.size());
        state.counters["memory_full"] = growth.end == engines::GrowthEnd::MemoryFull;
    }
}

void BM_ThroughTheWindow(benchmark::State& state)
{
    WinMain* main = WinMain::instance();
    WinNbresPremiers* window = primeListWindow();
    for (auto _ : state) {
        main->Calculation().resetToSeed();
        primeListForm(window).EditFieldFin->setText(QString::number(bound()));
        primeListForm(window).PushButtonCalcPrems->click();
        if (!QTest::qWaitFor([main] { return !main->Calculation().CalculEnCours(); }, 24 * 3600 * 1000))
            state.SkipWithError("the calculation did not end");
        state.counters["primes"] = static_cast<double>(main->Nbres_Premiers().count());
    }
}

void BM_RangeAtTheEnd(benchmark::State& state)
{
    WinMain* main = WinMain::instance();
    WinNbresPremiers* window = primeListWindow();
    const auto count = main->Nbres_Premiers().count();
    for (auto _ : state) {
        primeListForm(window).EditFieldAffDu->setText(QString::number(count - 1999));
        primeListForm(window).EditFieldAffAu->setText(QStringLiteral("0"));
        window->FaireListe(true, true);
    }
    state.counters["primes"] = static_cast<double>(count);
}

} // namespace

BENCHMARK(BM_EngineAlone)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ThroughTheWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RangeAtTheEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The program's start-up writes its preferences folder: keep it out of the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A later run whose donation appeal is answered: start-up opens no window
    // of its own over the main one.
    MainWindowTests::writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True")});
    QApplication qtApp(argc, argv);
    TestSupport::SeamFakes seams;
    App app;
    app.setResourcesFolder(home.path());
    app.Event_Opening();
    QObject::connect(&app, &App::primeListWindowRequested, &app,
                     [&app] { WinNbresPremiers::open(app, app.Calculation()); });
    auto* main = new WinMain(app, app.Calculation());
    main->Event_Opening();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete dynamic_cast<WinNbresPremiers*>(app.openPrimeListWindow());
    delete main;
    return 0;
}
