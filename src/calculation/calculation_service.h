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

class CalculationService : public QObject, public CalculationCore {
    Q_OBJECT
public:
    // stop must outlive the service; the default cap is the smaller of 4 GiB
    // and a quarter of the physical memory.
    explicit CalculationService(std::atomic<bool>& stop,
                                std::uint64_t memoryCapBytes = engines::defaultPrimeListCap(),
                                QObject* parent = nullptr);
    ~CalculationService() override;

    // The calculation in course, as the interface thread sees it: from the
    // start of a calculation until its result is shown (CalculEnCours: a Busy
    // below is held, or a job runs), with the running calculation's
    // parameter, the number or the bound (ThrPn1). Only one calculation runs
    // at a time: every starter tests CalculEnCours first and refuses with one
    // beep, changing nothing. Interface thread only.
    bool CalculEnCours() const { return busyHolders_ > 0 || running(); }
    std::uint64_t ThrPn1() const { return thrPn1_; }
    void setThrPn1(std::uint64_t value) { thrPn1_ = value; }

    // Holds CalculEnCours for its life: whatever the road out of the
    // calculation, its end makes the interface free of it again. Guards may
    // overlap: the calculation stays in course until the last of them has
    // gone, in whatever order they go.
    class Busy {
    public:
        explicit Busy(CalculationService& service) : service_(service) { ++service_.busyHolders_; }
        ~Busy() { --service_.busyHolders_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        CalculationService& service_;
    };

    // The number of primes last loaded from or saved to the prime file: the
    // primes beyond it are new ones, offered for saving at the quit.
    std::uint64_t Nb_NbrePcharg() const { return nbNbrePcharg_; }
    void setNb_NbrePcharg(std::uint64_t count) { nbNbrePcharg_ = count; }

    // Hands a prime list calculation's result over to the window that started
    // it (it knows its ticket): called by the main window's hand-off timer
    // once no dialog of the program is open.
    void handOver(const calculation::JobResult& result) { emit handedOver(result); }

signals:
    // On this object's thread, once per ended job, after running() has turned false.
    void finished(const calculation::JobResult& result);
    // A prime list calculation's result, once no dialog of the program is open.
    void handedOver(const calculation::JobResult& result);

private:
    int busyHolders_ = 0;
    std::uint64_t thrPn1_ = 0;
    std::uint64_t nbNbrePcharg_ = 0;
};

} // namespace calculation
