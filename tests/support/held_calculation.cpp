/*
 * Parks the worker inside the service's start hook until release() or a stop request. whenHeld()
 * has its action queued to the context's thread, at once if a job is already held, otherwise by
 * hold(), and the end of the action releases the job. One mutex guards the flags and the stored
 * action.
 */
#include "held_calculation.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <chrono>
#include <utility>

namespace TestSupport {

HeldCalculation::HeldCalculation(calculation::CalculationCore& service)
    : service_(service)
{
    service_.setStartHook([this](calculation::JobKind) { hold(); });
}

HeldCalculation::~HeldCalculation()
{
    // The order matters: a job still held would keep the service from becoming idle, and the hook
    // uses this object until then.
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

void HeldCalculation::whenHeld(QObject* context, std::function<void()> action)
{
    std::lock_guard lock(mutex_);
    if (holding_) {
        QMetaObject::invokeMethod(context, [this, action = std::move(action)] { runWhenHeld(action); },
                                  Qt::QueuedConnection);
        return;
    }
    whenHeldContext_ = context;
    whenHeld_ = std::move(action);
}

void HeldCalculation::runWhenHeld(const std::function<void()>& action)
{
    const auto releaseAtTheEnd = qScopeGuard([this] { release(); });
    action();
}

void HeldCalculation::hold()
{
    // A unique_lock, because wait_for must give up the mutex for release() and whenHeld() to get
    // in.
    std::unique_lock lock(mutex_);
    holding_ = true;
    // Posted from the worker: the action runs on its context's thread.
    if (whenHeld_)
        QMetaObject::invokeMethod(whenHeldContext_,
                                  [this, action = std::exchange(whenHeld_, {})] { runWhenHeld(action); },
                                  Qt::QueuedConnection);
    // The stop request is an atomic that nobody signals: look at it often.
    while (!release_ && !service_.stopRequest().load())
        released_.wait_for(lock, std::chrono::milliseconds(1));
    holding_ = false;
}

} // namespace TestSupport
