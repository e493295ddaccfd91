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
#include <QObject>

#include "calculation_core.h"

namespace calculation {

class CalculationService : public QObject, public CalculationCore {
    Q_OBJECT
public:
    // stop must outlive the service; the default cap is the smaller of 4 GiB
    // and a quarter of the physical memory.
    explicit CalculationService(std::atomic<bool>& stop,
                                std::uint64_t memoryCapBytes = engines::defaultPrimeListCap(),
                                QObject* parent = nullptr);
    ~CalculationService() override;

signals:
    // On this object's thread, once per ended job, after running() has turned false.
    void finished(const calculation::JobResult& result);
};

} // namespace calculation
