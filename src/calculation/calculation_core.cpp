/*
 * Runs one calculation at a time on a worker thread over a shared prime list, and gives the caller
 * direct use of that list between jobs. The start calls wrap their work in a closure and post it
 * under the mutex; the worker loop takes it, runs it unlocked and passes the result to the
 * callback. No lock guards the list itself: the busy flag, raised at posting and lowered after the
 * work, decides which thread may touch it.
 */
#include "calculation_core.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <utility>

namespace calculation {

CalculationCore::CalculationCore(std::atomic<bool>& stop, std::uint64_t memoryCapBytes, Finished finished)
    : stop_(stop)
    , memoryCap_(memoryCapBytes)
    , finished_(std::move(finished))
    , primes_{2, 3, 5, 7}
{
    // Started in the body, once every member is initialised, because the loop uses the mutex,
    // conditions and flags at once.
    worker_ = std::thread([this] { workerLoop(); });
}

CalculationCore::~CalculationCore()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        // An idle core leaves the caller's stop flag untouched, since nothing here would clear it
        // again.
        if (busy_)
            stop_.store(true);
    }
    wake_.notify_all();
    worker_.join();
}

bool CalculationCore::running() const
{
    std::lock_guard lock(mutex_);
    return busy_;
}

std::uint64_t CalculationCore::startFactorization(std::uint64_t n)
{
    // The cap is copied at the start call, so the job keeps the value in force when it was posted.
    return start(JobKind::Factorize, n, [this, n, cap = memoryCap_](JobResult& result) {
        result.factors = engines::DecompPremCalc(n, primes_, stop_, std::nullopt, cap);
    });
}

std::uint64_t CalculationCore::startGrowth(std::uint64_t bound)
{
    return start(JobKind::Grow, bound, [this, bound, cap = memoryCap_](JobResult& result) {
        result.growth = engines::NbresPremCalc(primes_, bound, stop_, std::nullopt, cap);
    });
}

std::uint64_t CalculationCore::startOnList(ListJob job)
{
    return start(JobKind::OnList, 0, [this, job = std::move(job), cap = memoryCap_](JobResult& result) {
        const JobContext context{stop_, cap};
        result.value = job(primes_, context);
    });
}

std::uint64_t CalculationCore::start(JobKind kind, std::uint64_t parameter, Body body)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        // One job at a time: a start while one runs is refused, not queued.
        if (busy_ || quitting_)
            return 0;
        // Raised here rather than when the worker wakes, so running() is already true when the
        // start call returns.
        busy_ = true;
        body_ = std::move(body);
        header_ = JobResult{};
        header_.kind = kind;
        // Incrementing first makes the first ticket 1, which keeps 0 free to mean refused.
        ticket = ++lastTicket_;
        header_.ticket = ticket;
        header_.parameter = parameter;
    }
    wake_.notify_one();
    return ticket;
}

void CalculationCore::waitUntilIdle() const
{
    std::unique_lock lock(mutex_);
    // This can return before the finished callback has run, because the worker lowers the flag
    // first.
    idle_.wait(lock, [this] { return !busy_; });
}

void CalculationCore::workerLoop()
{
    for (;;) {
        Body body;
        JobResult result;
        StartHook hook;
        {
            std::unique_lock lock(mutex_);
            // A job posted but not yet taken at quitting is still run, with the stop request
            // already set; the loop returns only when no body is left.
            wake_.wait(lock, [this] { return quitting_ || body_; });
            if (!body_)
                return;
            body = std::move(body_);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly;
            // otherwise the wait could see the same job again.
            body_ = nullptr;
            result = std::move(header_);
            hook = startHook_;
        }
        // Called without the lock, so a hook that blocks does not block running().
        if (hook)
            hook(result.kind);
        try {
            body(result);
        } catch (const std::bad_alloc&) {
            // The system refused memory below the cap: the job ends as if the
            // cap were reached, with what it found (the list refuses a prime
            // it cannot store and stays as it was).
            result.factors = {0};
            result.growth = {primes_.back(), engines::GrowthEnd::MemoryFull};
        }
        bool deliver = false;
        {
            // The list is the caller's again from here on.
            std::lock_guard lock(mutex_);
            // Lowered before the callback, so that whoever receives the result can read the list
            // or start another job.
            busy_ = false;
            deliver = !quitting_;
        }
        idle_.notify_all();
        if (deliver && finished_)
            finished_(std::move(result));
    }
}

std::vector<std::uint64_t> CalculationCore::factorizeNow(std::uint64_t n,
                                                         const std::optional<engines::Deadline>& deadline)
{
    const bool idle = !running();
    assert(idle && "the prime list is the worker's while a calculation runs");
    if (!idle)
        return {0};
    return engines::DecompPremCalc(n, primes_, stop_, deadline, memoryCap_);
}

engines::PrimeGrowth CalculationCore::growNow(std::uint64_t bound, const std::optional<engines::Deadline>& deadline)
{
    const bool idle = !running();
    assert(idle && "the prime list is the worker's while a calculation runs");
    // The list's last element cannot be read while the worker holds the list, so 0 is returned in
    // its place.
    if (!idle)
        return {0, engines::GrowthEnd::Stopped};
    return engines::NbresPremCalc(primes_, bound, stop_, deadline, memoryCap_);
}

void CalculationCore::resetToSeed()
{
    assert(!running());
    primes_ = engines::PrimeList{2, 3, 5, 7};
}

std::uint64_t CalculationCore::count() const
{
    assert(!running());
    return primes_.size();
}

std::uint64_t CalculationCore::at(std::uint64_t index) const
{
    assert(!running());
    assert(index < primes_.size());
    return primes_[index];
}

std::uint64_t CalculationCore::last() const
{
    assert(!running());
    return primes_.back();
}

std::vector<std::uint64_t> CalculationCore::range(std::uint64_t first, std::uint64_t n) const
{
    assert(!running());
    const std::uint64_t size = primes_.size();
    std::vector<std::uint64_t> primes;
    if (first >= size)
        return primes;
    // Clamping n before adding keeps the sum from overflowing: with the four seed primes, first 2
    // and n 10 give end 4, hence 5 and 7.
    const std::uint64_t end = first + std::min(n, size - first);
    primes.reserve(end - first);
    for (auto it = primes_.iteratorAt(first); it.index() < end; ++it)
        primes.push_back(*it);
    return primes;
}

void CalculationCore::setMemoryCap(std::uint64_t bytes)
{
    assert(!running());
    memoryCap_ = bytes;
}

void CalculationCore::setStartHook(StartHook hook)
{
    std::lock_guard lock(mutex_);
    // Reads the flag directly because running() would lock the same non-recursive mutex again.
    assert(!busy_);
    startHook_ = std::move(hook);
}

} // namespace calculation
