#pragma once
// The small movable-modal window in which the prime file is loaded or saved:
// a title naming the task, a fixed label and a progress bar. Each task gets a
// window of its own; the file is read or written on a worker thread while
// the window's event loop keeps it painted, and the task method returns once
// the window has closed. While the task runs no close gets through: the title
// bar, Escape and reject() all end in one beep.
#include <QDialog>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "busy_guard.h"
#include "prime_file.h"
#include "primes.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace Ui {
class WinChargSauvNb1ers;
}

class WinChargSauvNb1ers : public QDialog {
    Q_OBJECT

public:
    // What the tasks work on, owned by the caller: the shared prime list, the
    // number of primes last loaded from or saved to the file, and the primes
    // per line of the file.
    struct SharedPrimes {
        engines::PrimeList& Nbres_Premiers;
        std::uint64_t& Nb_NbrePcharg;
        std::int16_t NbreNbPparLigne = 10;
    };

    // Runs a job on a worker thread. The job itself tells the window when it
    // has ended; the starter only has to run it once, off the interface thread.
    using WorkerStarter = std::function<void(std::function<void()> job)>;

    // Builds the window and runs its opening; it shows once a task starts.
    explicit WinChargSauvNb1ers(const SharedPrimes& shared, QWidget* parent = nullptr);
    ~WinChargSauvNb1ers() override;

    // How every later task starts its job; an empty starter gives each
    // window a thread of its own.
    static void installWorkerStarter(WorkerStarter starter);

    // Controls.
    QProgressBar* ProgBarNb1ers = nullptr;
    QLabel* StaticTextFormNbre = nullptr;
    // A member of the UI-blocker label set, or nullptr when there is none.
    QLabel* LabBlockUI(qint64 index) const;

    // Replaces the shared list with the prime file's primes, or with the seed
    // primes when there is no usable file. Failures are shown here.
    void LoadNb1ers();
    // Writes the whole list to the prime file. Failures are shown here; True
    // once the file holds the list.
    bool SaveNb1ers();

    void Event_Opening();
    // True refuses the close. appQuitting is not looked at.
    bool Event_CancelClosing(bool appQuitting);
    void Event_Activated();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startTask(const QString& title);
    // Runs job on a worker and keeps the window's event loop going until it has ended.
    void runOnWorker(const std::function<void()>& job);
    // Keeps the window's event loop going, the bar following the task, until done holds.
    void waitUntil(const std::function<bool()>& done);
    void showProgress();
    void resetToSeed();
    // Lets the window close, after it has been up for its minimum time.
    void finish();

    std::unique_ptr<Ui::WinChargSauvNb1ers> ui_;
    SharedPrimes shared_;
    PrimeFile::Progress progress_;
    std::atomic<bool> jobEnded_{false};
    std::thread worker_;
    std::int64_t t0_ = 0;

    // The close guard: True while the task runs. The busy guard keeps the
    // interface's busy flag as found at the opening and gives it back when
    // the window closes (or, failing that, when it goes).
    bool DrapMovableModal = false;
    std::optional<Fncts::BusyGuard> DrapMenuTemp;
};
