#pragma once
// Holds every job of a calculation service at its start, on the worker, until
// the test releases it or the stop request is set; so a test can press Escape,
// open a dialog or quit while a background calculation runs. Installed for
// the life of the object, which releases the held job and waits for it.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "calculation_core.h"

namespace TestSupport {

class HeldCalculation {
public:
    explicit HeldCalculation(calculation::CalculationCore& service);
    ~HeldCalculation();
    HeldCalculation(const HeldCalculation&) = delete;
    HeldCalculation& operator=(const HeldCalculation&) = delete;

    // Lets the held job, and every later one, run.
    void release();
    // Whether a job is waiting at its start right now.
    bool holding() const;

    // Runs `action` on the thread of `context`, from its event loop, once a
    // job is held (for a window that waits for its job in a loop of its own),
    // then releases the job. A check that fails inside the action returns
    // from it early: the job is released all the same, so that the test goes
    // on and fails at once instead of waiting for a job nobody releases.
    // This object must outlive that event loop.
    void whenHeld(QObject* context, std::function<void()> action);

private:
    void hold();
    void runWhenHeld(const std::function<void()>& action);

    calculation::CalculationCore& service_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    bool holding_ = false;
    QObject* whenHeldContext_ = nullptr;
    std::function<void()> whenHeld_;
};

} // namespace TestSupport
