/*
 * Answers each tick request from the installed source, read through one atomic pointer, or from a
 * steady source built on first use.
 */
#include "ticks.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

class SteadyTicks final : public TickSource {
public:
    std::int64_t ticks() const override
    {
        using namespace std::chrono;
        // The cast drops an unfinished tick: 50 ms gives 3, 49 ms gives 2.
        const auto elapsed = steady_clock::now() - start_;
        return duration_cast<duration<std::int64_t, std::ratio<1, 60>>>(elapsed).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::atomic<const TickSource*> installed{nullptr};

} // namespace

const TickSource& steadyTicks()
{
    static const SteadyTicks source;
    return source;
}

const TickSource& currentTickSource()
{
    const TickSource* source = installed.load(std::memory_order_acquire);
    return source ? *source : steadyTicks();
}

std::int64_t Ticks()
{
    return currentTickSource().ticks();
}

void setTickSource(const TickSource* source)
{
    // Only the pointer is kept, so the source must outlive its use.
    installed.store(source, std::memory_order_release);
}

} // namespace platform
