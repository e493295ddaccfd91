/*
 * Worker threads sieve numbered segments of a range into a ring of slots, while a consumer reads
 * the segments in order. A worker takes the next number under the mutex, fills its slot without
 * the lock, then marks the slot under the lock. The consumer waits for segment k, reads it and
 * releases it, which lets the workers move one segment further. One condition variable serves both
 * sides, hence notify_all throughout.
 */
#include "parallel_sieve.h"

#include <primesieve.hpp>

#include <algorithm>

namespace engines {

unsigned ParallelSieve::threadsToUse()
{
    // Beyond four threads the list, filled by one thread, no longer keeps
    // up, and the machine is left some room.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

ParallelSieve::ParallelSieve(std::uint64_t from, std::uint64_t to, const std::atomic<bool>& stop,
                             unsigned threads)
    : from_(from), to_(to), segments_((to - from) / SegmentSpan + 1), stop_(stop),
      slots_(2 * std::size_t{threads})
{
    threads_.reserve(threads);
    // The destructor does not run for an object whose constructor throws, and destroying a
    // joinable thread terminates the program, so the threads already started are joined here.
    try {
        for (unsigned t = 0; t < threads; ++t)
            threads_.emplace_back([this] { work(); });
    } catch (...) {
        stopThreads();
        throw;
    }
}

ParallelSieve::~ParallelSieve()
{
    stopThreads();
}

void ParallelSieve::stopThreads()
{
    {
        // Setting the flag under the mutex keeps a worker from testing it, missing the
        // notification and then sleeping forever.
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
}

const ParallelSieve::Segment* ParallelSieve::waitFor(std::uint64_t k,
                                                     std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    Segment& slot = slots_[k % slots_.size()];
    if (!changed_.wait_for(lock, wait, [&] { return slot.state != Segment::Filling; }))
        return nullptr;
    return &slot;
}

void ParallelSieve::release(std::uint64_t k)
{
    {
        const std::lock_guard lock(mutex_);
        slots_[k % slots_.size()].state = Segment::Filling;
        nextToRelease_ = k + 1;
    }
    changed_.notify_all();
}

void ParallelSieve::work()
{
    for (;;) {
        std::uint64_t k = 0;
        Segment* slot = nullptr;
        {
            std::unique_lock lock(mutex_);
            // With 8 slots and nothing released, segments 0 to 7 may be taken; segment 8 shares
            // slot 0 and waits for release(0).
            changed_.wait(lock, [&] {
                return quit_ || nextToTake_ >= segments_ ||
                       nextToTake_ < nextToRelease_ + slots_.size();
            });
            if (quit_ || nextToTake_ >= segments_)
                return;
            k = nextToTake_++;
            slot = &slots_[k % slots_.size()];
        }
        // The slot is this thread's until it is marked: the list has
        // released the segment that held it before.
        std::exception_ptr error;
        Segment::State state = Segment::Failed;
        try {
            state = fill(k, slot->run);
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            slot->error = error;
            slot->state = state;
        }
        changed_.notify_all();
    }
}

ParallelSieve::Segment::State ParallelSieve::fill(std::uint64_t k, PrimeRun& run)
{
    const std::uint64_t lo = from_ + k * SegmentSpan;
    // Comparing the distance to to_ first keeps lo + SegmentSpan - 1 from overflowing near 2^64.
    const std::uint64_t hi = to_ - lo < SegmentSpan ? to_ : lo + SegmentSpan - 1;
    run.clear();
    primesieve::iterator sieve(lo, hi);
    for (;;) {
        // The iterator's upper bound is only a hint: batches run past hi, and the first prime
        // above it ends the segment.
        sieve.generate_next_primes();
        for (std::size_t i = 0; i < sieve.size_; ++i) {
            if (sieve.primes_[i] > hi)
                return Segment::Ready;
            run.push_back(sieve.primes_[i]);
        }
        if (stop_.load(std::memory_order_relaxed) || quit_.load(std::memory_order_relaxed))
            return Segment::Abandoned;
    }
}

} // namespace engines
