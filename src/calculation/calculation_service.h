#pragma once
// The calculation service as the windows use it: the Qt-free core (the shared
// prime list, its worker thread, the memory cap and the stop request; see
// calculation_core.h for the rules of use) with its results brought back to
// the interface thread.
//
// Each ended job is posted by value to the thread this object lives on and
// announced there by `finished`. Receivers tell their own jobs by the ticket
// that the start call returned (and by the kind): results of jobs started by
// somebody else, or by a window since closed, are not theirs.
//
// Usage from a window (interface thread):
//   const auto ticket = service.startGrowth(bound);   // running() is now true
//   connect(&service, &CalculationService::finished, this, [=](const JobResult& r) {
//       if (r.ticket != ticket) return;
//       ... service.count(), service.last(), service.range(...) may be read again
//   });
// Before `finished` arrives, running() turns false; reading the list while a
// job runs is a fault (asserted).
//
// The end of a calculation reaches the windows in two steps: `finished` as
// soon as the job has ended, then, once the main window's hand-off timer has
// waited for any open dialog of the program, `handedOver` for the prime list
// calculation (completion code 4); the main window finishes a factorization
// (code 3) itself.
#include <QObject>

#include "calculation_core.h"

namespace calculation {

// The interface thread's record of the calculation in course, shared by the
// windows that start one. Interface thread only.
struct CalculationState {
    // From the start of a calculation until its result is shown. Only one
    // calculation runs at a time: starters test it first.
    bool CalculEnCours = false;
    // Completion code of the last ended job: 3 factorization, 4 prime list.
    std::int16_t ThrNo = 0;
    // The running calculation's parameter: the number or the bound.
    std::uint64_t ThrPn1 = 0;
    // Deadline of the quick factorization attempt, in ticks.
    std::int64_t TicksFinCalc = 0;
};

class CalculationService : public QObject, public CalculationCore {
    Q_OBJECT
public:
    // stop must outlive the service; the default cap is the smaller of 4 GiB
    // and a quarter of the physical memory.
    explicit CalculationService(std::atomic<bool>& stop,
                                std::uint64_t memoryCapBytes = engines::defaultPrimeListCap(),
                                QObject* parent = nullptr);
    ~CalculationService() override;

    CalculationState state;

    // Announces `handedOver`: called by the main window's hand-off timer.
    void handOver(const calculation::JobResult& result) { emit handedOver(result); }

signals:
    // On this object's thread, once per ended job, after running() has turned false.
    void finished(const calculation::JobResult& result);
    // A prime list calculation's result, once no dialog of the program is open.
    void handedOver(const calculation::JobResult& result);
};

} // namespace calculation
