// The calculation service's core with plain threads: jobs on its worker,
// results handed back by value, the stop request set from another thread, and
// a quit in the middle of a job. Built in every configuration and run under
// ThreadSanitizer.
#include "calculation_core.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "check.h"
#include "cpu_time.h"
#include "give_up.h"
#include "ticks.h"

using calculation::CalculationCore;
using calculation::JobKind;
using calculation::JobResult;
using namespace std::chrono_literals;
using qtfree::check;
using qtfree::withValue;

namespace {

constexpr std::uint64_t CapBytes = std::uint64_t{64} << 20;
// Room for the whole of a growth to LongBound: 190 million primes, seconds of
// work at full speed, so that a thread that stops it a few milliseconds after
// its start, and runs late on a loaded machine, still finds it running.
constexpr std::uint64_t LongBound = 4'000'000'000ULL;
constexpr std::uint64_t RoomForLongBound = std::uint64_t{256} << 20;
constexpr std::uint64_t TwelveDigitPrime = 999'999'999'989;

// Receives the results as the interface thread would: from a queue filled by
// the worker. Records whether the core already counted as idle at delivery.
class Results {
public:
    CalculationCore::Finished sink(const CalculationCore* const& core)
    {
        return [this, &core](JobResult&& result) {
            const bool idle = core == nullptr || !core->running();
            std::lock_guard lock(mutex_);
            idleAtDelivery_ = idleAtDelivery_ && idle;
            queue_.push_back(std::move(result));
            arrived_.notify_all();
        };
    }

    bool next(JobResult& result, std::chrono::milliseconds timeout = std::chrono::milliseconds(TestSupport::giveUpMs))
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, timeout, [this] { return !queue_.empty(); }))
            return false;
        result = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }

    std::size_t pending()
    {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

    bool idleAtDelivery()
    {
        std::lock_guard lock(mutex_);
        return idleAtDelivery_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<JobResult> queue_;
    bool idleAtDelivery_ = true;
};

bool isPrime(std::uint64_t n)
{
    if (n < 2)
        return false;
    for (std::uint64_t d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

void jobsRunOnTheWorkerAndComeBackByValue()
{
    std::atomic<bool> stop{false};
    Results results;
    const CalculationCore* watched = nullptr;
    CalculationCore core(stop, CapBytes, results.sink(watched));
    watched = &core;

    const std::uint64_t first = core.startFactorization(606);
    check(first != 0, "a job starts");
    JobResult result;
    check(results.next(result), "the factorization ends");
    check(result.kind == JobKind::Factorize && result.ticket == first && result.parameter == 606,
          "the result names its job");
    check(result.factors == std::vector<std::uint64_t>{2, 3, 101}, "606 = 2 x 3 x 101");
    check(!core.running() && core.last() == 101,
          withValue("the list ends at the largest factor", core.last()));

    const std::uint64_t second = core.startGrowth(0);
    check(results.next(result) && result.ticket == second && result.ticket > first, "tickets grow");
    check(result.growth.lastPrime == 103 && result.growth.end == engines::GrowthEnd::Finished,
          withValue("bound 0 adds one prime", result.growth.lastPrime));

    // A job on the list builds its list aside and swaps it in whole.
    core.startOnList([](engines::PrimeList& primes, const calculation::JobContext& context) {
        engines::PrimeList loaded{2, 3, 5, 7, 11, 13};
        primes.swap(loaded);
        return std::any(context.memoryCapBytes);
    });
    check(results.next(result) && result.kind == JobKind::OnList, "the job on the list ends");
    check(std::any_cast<std::uint64_t>(result.value) == CapBytes, "its own result comes back");
    check(core.count() == 6 && core.range(4, 10) == std::vector<std::uint64_t>{11, 13}, "the swapped list is read");
    check(results.idleAtDelivery(), "every result arrives after the worker let go of the list");
}

// Memory the system refuses below the cap ends the job as the cap would, and
// the worker lives on for the next job.
void memoryRefusedEndsTheJobNotTheWorker()
{
    std::atomic<bool> stop{false};
    Results results;
    const CalculationCore* watched = nullptr;
    CalculationCore core(stop, CapBytes, results.sink(watched));
    watched = &core;

    core.startOnList([](engines::PrimeList&, const calculation::JobContext&) -> std::any { throw std::bad_alloc(); });
    JobResult result;
    check(results.next(result) && result.kind == JobKind::OnList, "the refused job still ends");
    check(result.growth.end == engines::GrowthEnd::MemoryFull && result.factors == std::vector<std::uint64_t>{0},
          "as if the cap were reached");
    check(!result.value.has_value() && core.count() == 4, "with nothing of its own, the list as it was");
    core.startFactorization(360);
    check(results.next(result) && result.factors == std::vector<std::uint64_t>{2, 2, 2, 3, 3, 5},
          "the next job runs");
}

void stopFromAnotherThreadEndsTheJobAndTheNextOneRuns()
{
    std::atomic<bool> stop{false};
    Results results;
    const CalculationCore* watched = nullptr;
    CalculationCore core(stop, RoomForLongBound, results.sink(watched));
    watched = &core;

    for (int round = 0; round < 8; ++round) {
        stop = false;
        core.startGrowth(LongBound);
        double stoppedAt = 0;
        std::thread stopper([&stop, &stoppedAt, round] {
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
            stoppedAt = TestSupport::processCpuMs();
            stop = true;
        });
        JobResult result;
        check(results.next(result), withValue("the stopped growth ends", round));
        stopper.join();
        // The work done once stopped, in processor time: waiting for a
        // processor on a loaded machine does not count.
        const double after = TestSupport::processCpuMs() - stoppedAt;
        check(after < 2000, withValue("promptly", static_cast<long long>(after)));
        check(result.growth.end == engines::GrowthEnd::Stopped,
          withValue("as stopped", round));
        const std::uint64_t n = core.count();
        check(core.last() == result.growth.lastPrime && isPrime(core.at(n - 1)) && core.at(n - 2) < core.at(n - 1),
          withValue("the list stays a list of primes", static_cast<long long>(n)));
        core.resetToSeed();
    }

    // Stopped, then started again: the factorization of a twelve-digit prime.
    stop = false;
    core.startFactorization(TwelveDigitPrime);
    JobResult result;
    check(results.next(result) && result.factors == std::vector<std::uint64_t>{TwelveDigitPrime},
          "a twelve-digit prime is its own factor");
    check(results.idleAtDelivery(), "results arrive after the worker let go of the list");
}

// What a quit does while a job runs: the destructor asks it to stop, waits for
// the worker and hands nothing more back.
void quitDuringAJobStopsItAndDeliversNothing()
{
    std::atomic<bool> stop{false};
    Results results;
    std::atomic<bool> entered{false};
    {
        const CalculationCore* watched = nullptr;
        CalculationCore core(stop, RoomForLongBound, results.sink(watched));
        core.setStartHook([&entered](JobKind) { entered = true; });
        core.startGrowth(LongBound);
        while (!entered)
            std::this_thread::yield();
        std::this_thread::sleep_for(2ms);
    }
    check(stop.load(), "the quit set the stop request");
    check(results.pending() == 0, "no result after the quit");

    // A service that never ran a job quits without waiting for one: a quit
    // that waited for a job or for a time-out would stay here.
    const auto started = std::chrono::steady_clock::now();
    {
        std::atomic<bool> unused{false};
        CalculationCore idle(unused, CapBytes, nullptr);
    }
    check(std::chrono::steady_clock::now() - started < std::chrono::milliseconds(TestSupport::giveUpMs),
          "an idle service quits");
}

// A held job (the tests' start hook) waits; waitUntilIdle returns once it ends.
void aHeldJobCountsAsRunningUntilItEnds()
{
    std::atomic<bool> stop{false};
    Results results;
    const CalculationCore* watched = nullptr;
    CalculationCore core(stop, CapBytes, results.sink(watched));
    watched = &core;
    std::atomic<bool> release{false};
    core.setStartHook([&release](JobKind) {
        while (!release)
            std::this_thread::sleep_for(1ms);
    });
    core.startFactorization(12);
    std::this_thread::sleep_for(20ms);
    check(core.running() && results.pending() == 0, "held, it counts as running");
    std::thread releaser([&release] {
        std::this_thread::sleep_for(10ms);
        release = true;
    });
    core.waitUntilIdle();
    releaser.join();
    check(!core.running(), "idle once it ended");
    JobResult result;
    check(results.next(result) && result.factors == std::vector<std::uint64_t>{2, 2, 3}, "12 = 2 x 2 x 3");
}

// A start while a job runs is refused, whatever its kind: 0 comes back, the
// refused job never runs, and the running job, the tickets and the list go on
// as if nothing had been asked.
void aStartWhileAJobRunsIsRefusedAndChangesNothing()
{
    std::atomic<bool> stop{false};
    std::atomic<bool> release{false};
    std::atomic<int> jobsRun{0};
    std::atomic<bool> refusedJobRan{false};
    Results results;
    const CalculationCore* watched = nullptr;
    CalculationCore core(stop, CapBytes, results.sink(watched));
    watched = &core;
    core.setStartHook([&release, &jobsRun](JobKind) {
        ++jobsRun;
        while (!release)
            std::this_thread::sleep_for(1ms);
    });

    const std::uint64_t running = core.startFactorization(606);
    const std::uint64_t refused[] = {
        core.startFactorization(12),
        core.startGrowth(1'000),
        core.startOnList([&refusedJobRan](engines::PrimeList&, const calculation::JobContext&) {
            refusedJobRan = true;
            return std::any();
        }),
    };
    for (const std::uint64_t ticket : refused)
        check(ticket == 0, withValue("a start while a job runs is refused", ticket));
    check(core.running() && !stop.load(), "the running job goes on, not asked to stop");

    release = true;
    JobResult result;
    check(results.next(result) && result.ticket == running && result.factors == std::vector<std::uint64_t>{2, 3, 101},
          "the running job ends as it would have");
    const std::uint64_t next = core.startGrowth(0);
    check(next == running + 1, withValue("the refused starts took no ticket", next));
    check(results.next(result) && result.ticket == next && result.growth.lastPrime == 103,
          withValue("the next job starts from the running job's list", result.growth.lastPrime));
    check(jobsRun == 2 && !refusedJobRan && results.pending() == 0, "nothing of the refused starts ran");
}

class PastDeadline final : public platform::TickSource {
public:
    std::int64_t ticks() const override { return 100; }
};

void theQuickAttemptRunsOnTheCallersThreadUntilItsDeadline()
{
    std::atomic<bool> stop{false};
    CalculationCore core(stop, CapBytes, nullptr);
    const PastDeadline clock;
    check(core.factorizeNow(TwelveDigitPrime, engines::Deadline{99, clock}) == std::vector<std::uint64_t>{0},
          "a passed deadline stops the attempt");
    check(stop.load(), "and sets the stop request");
    stop = false;
    check(core.factorizeNow(TwelveDigitPrime, engines::Deadline{100, clock})
              == std::vector<std::uint64_t>{TwelveDigitPrime},
          "within its deadline it finishes");
    const std::uint64_t before = core.last();
    check(core.growNow(0).lastPrime > before && core.last() > before, "the list grows on the caller's thread");
}

} // namespace

int main()
{
    jobsRunOnTheWorkerAndComeBackByValue();
    memoryRefusedEndsTheJobNotTheWorker();
    stopFromAnotherThreadEndsTheJobAndTheNextOneRuns();
    quitDuringAJobStopsItAndDeliversNothing();
    aHeldJobCountsAsRunningUntilItEnds();
    aStartWhileAJobRunsIsRefusedAndChangesNothing();
    theQuickAttemptRunsOnTheCallersThreadUntilItsDeadline();

    return qtfree::report();
}
