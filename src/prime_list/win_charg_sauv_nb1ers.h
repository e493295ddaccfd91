#pragma once
// The small movable-modal window in which the prime file is loaded or saved:
// a title naming the task, a fixed label and a progress bar. Each task gets a
// window of its own; the file is read or written on a worker thread while
// the window's event loop keeps it painted, and the task method returns once
// the window has closed. The task is a job of the calculation service, which
// owns the list: the loaded list is swapped in whole on its worker. While the
// task runs no close gets through: the title bar, Escape and reject() all end
// in one beep; the program's own quit attempts are refused without one.
#include <QDialog>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "busy_guard.h"
#include "calculation_core.h"
#include "prime_file.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace Ui {
class WinChargSauvNb1ers;
}

class WinChargSauvNb1ers : public QDialog {
    Q_OBJECT

public:
    // What the tasks keep up to date for their caller: the number of primes
    // last loaded from or saved to the file, and the primes per line of the
    // file. The list itself belongs to the calculation service, on whose
    // worker the tasks run.
    struct FileState {
        std::uint64_t& Nb_NbrePcharg;
        std::int16_t NbreNbPparLigne = 10;
    };

    // Builds the window and runs its opening; it shows once a task starts.
    explicit WinChargSauvNb1ers(const FileState& state, QWidget* parent = nullptr);
    ~WinChargSauvNb1ers() override;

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
    // event loop going until its result is back; the job's value, or an empty
    // one when the service was busy.
    std::any runOnList(calculation::ListJob job);
    // Keeps the window's event loop going, the bar following the task, until done holds.
    void waitUntil(const std::function<bool()>& done);
    void showProgress();
    // Lets the window close, after it has been up for its minimum time.
    void finish();

    std::unique_ptr<Ui::WinChargSauvNb1ers> ui_;
    FileState state_;
    // Shared with the job on the worker, which may outlive nothing here: the
    // window waits for the job's result before it goes.
    std::shared_ptr<PrimeFile::Progress> progress_;
    std::int64_t t0_ = 0;

    // The close guard: True while the task runs. The busy guard keeps the
    // interface's busy flag as found at the opening and gives it back when
    // the window closes (or, failing that, when it goes).
    bool DrapMovableModal = false;
    std::optional<Fncts::BusyGuard> DrapMenuTemp;
};
