#pragma once
// The small movable-modal window in which the prime file is loaded or saved:
// a title naming the task, a fixed label and a progress bar. Each task gets a
// window of its own; the file is read or written on a worker thread while
// the window's event loop keeps it painted, and the task method returns once
// the window has closed. The task is a job of the calculation service, which
// owns the list: the loaded list is swapped in whole on its worker. While the
// task runs no close gets through: the title bar, Escape and reject() all end
// in one beep; the program's own quit attempts are refused without one.
//
// What it needs, and from whom: the window that opens it (the main window at
// the start-up and the quit, the prime list window for its file button) makes
// it with the application object (the prime file FichNbPrems, the primes per
// line NbreNbPparLigne, the quit flag) and the calculation service (the list,
// the busy flag CalculEnCours, the loaded count Nb_NbrePcharg).
#include <QDialog>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "busy_guard.h"
#include "calculation_service.h"
#include "prime_file.h"

class App;
class QLabel;

namespace Ui {
class WinChargSauvNb1ers;
}

class WinChargSauvNb1ers : public QDialog {
    Q_OBJECT

public:
    // Builds the window and runs its opening; it shows once a task starts.
    WinChargSauvNb1ers(App& app, calculation::CalculationService& calculation, QWidget* parent = nullptr);
    ~WinChargSauvNb1ers() override;

    // A member of the UI-blocker label set, or nullptr when there is none.
    QLabel* LabBlockUI(qint64 index) const;

    // Replaces the shared list with the prime file's primes, or with the seed
    // primes when there is no usable file, and sets the loaded count. Failures
    // are shown here.
    void LoadNb1ers();
    // Writes the whole list to the prime file, NbreNbPparLigne primes to a
    // line. Failures are shown here; True once the file holds the list, which
    // then counts as loaded.
    bool SaveNb1ers();

    void Event_Opening();
    // True refuses the close, with a beep unless the program itself is
    // quitting (its quit timer tries again until the task has ended).
    bool Event_CancelClosing(bool appQuitting);
    void Event_Activated();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startTask(const QString& title);
    // Runs job as a job of the calculation service and keeps the window's
    // event loop going until its result is back: the job's value. A job
    // already running goes first (the service takes one at a time): the
    // window waits for its end and starts job then.
    // Nothing when the program was told to exit meanwhile (an error reached
    // the application's handler): no event loop runs any more, so no result
    // can come back. Whatever job runs is then stopped and waited for, so
    // that the list is the caller's again, and the task counts as not done.
    std::optional<std::any> runOnList(calculation::ListJob job);
    // Keeps the window's event loop going, the bar following the task, until
    // the service announces the next ended job, or the program is told to exit.
    void waitForEndedJob();
    // Keeps the window's event loop going until the tick clock reaches ticks,
    // or the program is told to exit.
    void waitForTicks(std::int64_t ticks);
    void showProgress();
    // Lets the window close, after it has been up for its minimum time.
    void finish();

    App& app_;
    calculation::CalculationService& calculation_;
    std::unique_ptr<Ui::WinChargSauvNb1ers> ui_;
    // Shared with the job on the worker, which may outlive nothing here: the
    // window waits for the job's result before it goes.
    std::shared_ptr<PrimeFile::Progress> progress_;
    std::int64_t t0_ = 0;
    // True once the program has been told to exit (QCoreApplication::exit):
    // from then on every event loop returns as soon as it starts, so the
    // window's waits end instead of going round for ever.
    bool exiting_ = false;

    // The close guard: True while the task runs. The busy guard keeps the
    // interface's busy flag as found at the opening and gives it back when
    // the window closes (or, failing that, when it goes).
    bool DrapMovableModal = false;
    std::optional<Fncts::BusyGuard> DrapMenuTemp;
};
