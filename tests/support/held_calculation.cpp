#include "held_calculation.h"

#include <chrono>

namespace TestSupport {

HeldCalculation::HeldCalculation(calculation::CalculationCore& service)
    : service_(service)
{
    service_.setStartHook([this](calculation::JobKind) { hold(); });
}

HeldCalculation::~HeldCalculation()
{
    release();
    service_.waitUntilIdle();
    service_.setStartHook({});
}

void HeldCalculation::release()
{
    {
        std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

bool HeldCalculation::holding() const
{
    std::lock_guard lock(mutex_);
    return holding_;
}

void HeldCalculation::hold()
{
    std::unique_lock lock(mutex_);
    holding_ = true;
    // The stop request is an atomic that nobody signals: look at it often.
    while (!release_ && !service_.stopRequest().load())
        released_.wait_for(lock, std::chrono::milliseconds(1));
    holding_ = false;
}

} // namespace TestSupport
