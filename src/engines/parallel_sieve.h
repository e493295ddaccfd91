#pragma once
// The primes of a range sieved by several threads at once, in segments that
// a list then takes in order, each as soon as it is ready. At most two
// segments a thread are held at any time, so the memory in flight stays a few
// megabytes whatever the range.
#include "prime_list.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engines {

class ParallelSieve {
public:
    // Numbers a segment spans: about 1.5 million primes near 10^9, some
    // tens of milliseconds of sieving.
    static constexpr std::uint64_t SegmentSpan = std::uint64_t{1} << 25;

    struct Segment {
        enum State { Filling, Ready, Abandoned, Failed };
        State state = Filling;
        PrimeRun run;
        std::exception_ptr error; // when Failed
    };

    // The threads worth starting on this machine.
    static unsigned threadsToUse();

    // The primes from `from` to `to` (both included). The threads give up
    // their segments once the stop request is set.
    ParallelSieve(std::uint64_t from, std::uint64_t to, const std::atomic<bool>& stop,
                  unsigned threads);
    ~ParallelSieve();
    ParallelSieve(const ParallelSieve&) = delete;
    ParallelSieve& operator=(const ParallelSieve&) = delete;

    std::uint64_t segments() const { return segments_; }
    // Segment k once it is no longer filling, or nullptr when it is still
    // filling after `wait`. Segments are asked for in order, each after the
    // one before was released.
    const Segment* waitFor(std::uint64_t k, std::chrono::milliseconds wait);
    // Done with segment k: its room goes to a later one.
    void release(std::uint64_t k);

private:
    void stopThreads();
    void work();
    Segment::State fill(std::uint64_t k, PrimeRun& run);

    const std::uint64_t from_;
    const std::uint64_t to_;
    const std::uint64_t segments_;
    const std::atomic<bool>& stop_;
    std::atomic<bool> quit_{false};

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Segment> slots_; // segment k fills slot k % size
    std::uint64_t nextToTake_ = 0;
    std::uint64_t nextToRelease_ = 0;

    std::vector<std::thread> threads_;
};

} // namespace engines
