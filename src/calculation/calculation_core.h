#pragma once
// The calculation service without Qt: the one owner of the shared prime list,
// the worker thread that runs the long calculations on it, and the memory cap
// of its growth.
//
// Threads and ownership
// - Calls are made from one thread, the caller's (the interface thread in the
//   program), except where a comment says otherwise.
// - A job (factorize n, grow the list, or any work on the list) is handed over
//   by value and runs on the worker thread. From its start until its result is
//   handed back, the worker owns the list: running() is true and the caller
//   must neither read nor change the list. Every accessor asserts this.
// - Only one job exists at a time: a start while running() is refused. It
//   returns 0 and changes nothing: the running job, the tickets and the list
//   go on as if it had never been asked for. Whoever gets 0 has started
//   nothing and waits for no result.
// - When a job has ended, running() turns false first, then the `finished`
//   callback given at construction receives the result by value, on the
//   worker thread. Whoever observes running() == false, or receives the
//   result, may read the list again.
// - The stop request is the caller's std::atomic<bool>: any thread may set it;
//   the jobs read it at least every few milliseconds of work and end early
//   when they see it. Nothing here ever clears it.
//
// The quick attempt of a factorization runs synchronously on the caller's
// thread (factorizeNow with a deadline); it never overlaps a job.
#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "primes.h"

namespace calculation {

enum class JobKind : std::uint8_t {
    None,
    Factorize,   // factors of a number, growing the list as it needs
    Grow,        // the list grown up to a bound (0: one more prime)
    OnList,      // any other work on the list, e.g. loading or saving the prime file
};

// What a job on the list may use besides the list itself.
struct JobContext {
    std::atomic<bool>& stop;        // end early once it is set
    std::uint64_t memoryCapBytes;   // the list must not grow past this
};

// Work run on the worker with the list for itself. It may read, grow, clear or
// swap the list (a loader builds a list aside and swaps it in whole) and
// returns what its caller needs back, e.g. a status code.
using ListJob = std::function<std::any(engines::PrimeList& primes, const JobContext& context)>;

// The result of a job, handed back by value.
struct JobResult {
    JobKind kind = JobKind::None;
    std::uint64_t ticket = 0;      // the number the start call returned
    std::uint64_t parameter = 0;   // Factorize: n; Grow: the bound; OnList: 0
    // Factorize: the prime factors in ascending order; {1} for 1; {0} for 0
    // and when stopped (by the stop request or the memory cap of the engine).
    std::vector<std::uint64_t> factors;
    // Grow: the list's last element and why the growth ended (Finished,
    // Stopped, MemoryFull: the user must then be told of the cap).
    engines::PrimeGrowth growth{0, engines::GrowthEnd::Finished};
    // OnList: what the job returned.
    std::any value;
};

class CalculationCore {
public:
    using Finished = std::function<void(JobResult&& result)>;
    // Runs on the worker just before each job; tests hold a job here.
    using StartHook = std::function<void(JobKind kind)>;

    // stop: the stop request, shared with whoever may set it; it must outlive
    // this object. memoryCapBytes: the most the list may occupy.
    // finished: receives every result on the worker thread; it must be safe
    // to call from there (post the result to the thread that wants it).
    // The list starts as the seed primes 2, 3, 5, 7.
    CalculationCore(std::atomic<bool>& stop, std::uint64_t memoryCapBytes, Finished finished);
    // A job still running is asked to stop and waited for; its result is dropped.
    ~CalculationCore();
    CalculationCore(const CalculationCore&) = delete;
    CalculationCore& operator=(const CalculationCore&) = delete;

    // True from a start until the job's result is on its way back.
    // Any thread may ask.
    bool running() const;

    // Background jobs. Each returns its ticket (never 0), which comes back in
    // the result, or 0 when refused because a job is running (the job given
    // is then dropped unrun).
    std::uint64_t startFactorization(std::uint64_t n);
    std::uint64_t startGrowth(std::uint64_t bound);
    std::uint64_t startOnList(ListJob job);

    // Blocks until no job runs. A job that does not end by itself must be
    // stopped first (set the stop request).
    void waitUntilIdle() const;

    // Synchronous work on the caller's thread, only while no job runs
    // (asserted; in a release build they then change nothing and report a
    // stop). A deadline ends them like the stop request once its clock passes
    // it, and sets the stop request.
    std::vector<std::uint64_t> factorizeNow(std::uint64_t n,
                                            const std::optional<engines::Deadline>& deadline = std::nullopt);
    engines::PrimeGrowth growNow(std::uint64_t bound,
                                 const std::optional<engines::Deadline>& deadline = std::nullopt);
    // Back to the seed primes 2, 3, 5, 7.
    void resetToSeed();

    // Reads of the list, only while no job runs (asserted). The list always
    // holds every prime from 2 up to its last element.
    std::uint64_t count() const;
    std::uint64_t at(std::uint64_t index) const;   // index < count()
    std::uint64_t last() const;
    // The primes at indices first to first + n - 1 (fewer at the list's end).
    std::vector<std::uint64_t> range(std::uint64_t first, std::uint64_t n) const;

    std::uint64_t memoryCapBytes() const { return memoryCap_; }
    // Only while no job runs.
    void setMemoryCap(std::uint64_t bytes);
    // Only while no job runs; an empty hook removes it.
    void setStartHook(StartHook hook);

    std::atomic<bool>& stopRequest() const { return stop_; }

private:
    using Body = std::function<void(JobResult& result)>;

    std::uint64_t start(JobKind kind, std::uint64_t parameter, Body body);
    void workerLoop();

    std::atomic<bool>& stop_;
    std::uint64_t memoryCap_;
    Finished finished_;
    StartHook startHook_;
    engines::PrimeList primes_;

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;   // a job is posted, or quitting
    mutable std::condition_variable idle_;   // a job has ended
    Body body_;                              // the posted job, not yet taken
    JobResult header_;                       // its kind, ticket and parameter
    bool busy_ = false;
    bool quitting_ = false;
    std::uint64_t lastTicket_ = 0;
    std::thread worker_;
};

} // namespace calculation
