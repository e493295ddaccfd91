#pragma once
// Holds every job of a calculation service at its start, on the worker, until
// the test releases it or the stop request is set; so a test can press Escape,
// open a dialog or quit while a background calculation runs. Installed for
// the life of the object, which releases the held job and waits for it.
#include <condition_variable>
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

private:
    void hold();

    calculation::CalculationCore& service_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    bool holding_ = false;
};

} // namespace TestSupport
