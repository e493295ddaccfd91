/*
 * Loads or saves the shared prime list on a worker while a modal progress window stays up.
 * LoadNb1ers() and SaveNb1ers() take the same path: startTask() shows the window, runOnWorker()
 * runs the file work and follows its progress from a nested event loop, and the outcome is applied
 * on the calling thread before finish() closes the window. DrapMovableModal, set when the window
 * is built and cleared in finish(), refuses closing in between.
 */
#include "win_charg_sauv_nb1ers.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "app.h"
#include "fncts.h"
#include "localisation.h"
#include "ticks.h"
#include "lab_block_ui.h"
#include "ui_win_charg_sauv_nb1ers.h"

namespace {

// However short the task, the window stays up this long (a tenth of a second).
constexpr std::int64_t minimumTicks = 6;
// How often the bar follows the task.
constexpr int pollMs = 16;

WinChargSauvNb1ers::WorkerStarter& installedStarter()
{
    static WinChargSauvNb1ers::WorkerStarter starter;
    return starter;
}

} // namespace

WinChargSauvNb1ers::WinChargSauvNb1ers(const SharedPrimes& shared, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::WinChargSauvNb1ers>()), shared_(shared)
{
    ui_->setupUi(this);
    // Starts the worker's maximum at the bar's own, since a QProgressBar with minimum and maximum
    // both 0 shows a busy indicator instead of a position.
    progress_.maximum.store(static_cast<std::uint64_t>(ui_->ProgBarNb1ers->maximum()));
    // Movable and modal, with a title bar that has no button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    ProgBarNb1ers = ui_->ProgBarNb1ers;
    StaticTextFormNbre = ui_->StaticTextFormNbre;
    StaticTextFormNbre->setText(Localisation::StTextFormNbre());
    UiBlockerLabel::attach(this);
    Event_Opening();
}

// Destroying a std::thread that is still joinable ends the program.
WinChargSauvNb1ers::~WinChargSauvNb1ers()
{
    if (worker_.joinable())
        worker_.join();
}

void WinChargSauvNb1ers::installWorkerStarter(WorkerStarter starter)
{
    installedStarter() = std::move(starter);
}

QLabel* WinChargSauvNb1ers::LabBlockUI(qint64 index) const
{
    if (index < 0 || index > INT_MAX)
        return nullptr;
    return UiBlockerLabel::member(this, static_cast<int>(index));
}

// The constructor sets the closing flag and the busy guard through this call, and the end of a
// task releases them, so a window serves one task.
void WinChargSauvNb1ers::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    DrapMovableModal = true;
    DrapMenuTemp.emplace(Fncts::BusyGuard::Kind::Window);
}

// Returns true to refuse the closing, which closeEvent() turns into an ignored event. Once the
// flag is down, the busy guard is released before the window goes.
bool WinChargSauvNb1ers::Event_CancelClosing(bool /*appQuitting*/)
{
    if (DrapMovableModal) {
        Fncts::BeepNbT(1);
        return true;
    }
    DrapMenuTemp.reset();
    Fncts::WAcrashWinClose(this);
    return false;
}

void WinChargSauvNb1ers::Event_Activated()
{
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

// QDialog's own reject(), which Escape calls, would hide the window without asking closeEvent();
// close() goes through it.
void WinChargSauvNb1ers::reject()
{
    close();
}

void WinChargSauvNb1ers::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!Event_CancelClosing(false));
}

void WinChargSauvNb1ers::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activated();
}

void WinChargSauvNb1ers::LoadNb1ers()
{
    startTask(Localisation::WinChargNb1ersTitre());
    App* app = App::instance();
    if (!Fncts::PasNil_Existe_Alias(app->FichNbPrems, true)) {
        resetToSeed();
        finish();
        return;
    }

    // The old list goes before the new one is read, so that the two never
    // take memory together; the new one is built aside and comes in whole.
    resetToSeed();
    const QString path = app->FichNbPrems.path();
    PrimeFile::ReadResult result;
    // An exception that left a thread's function would end the program, so it becomes a ReadError.
    runOnWorker([&] {
        try {
            result = PrimeFile::read(path, progress_);
        } catch (...) {
            result = {PrimeFile::ReadOutcome::ReadError, {}, 0};
        }
    });

    switch (result.outcome) {
    case PrimeFile::ReadOutcome::Valid:
        shared_.Nbres_Premiers.swap(result.primes);
        shared_.Nb_NbrePcharg = shared_.Nbres_Premiers.size();
        break;
    case PrimeFile::ReadOutcome::NothingRead:
        break;
    case PrimeFile::ReadOutcome::ReadError:
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_ErreurLectFich(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           1, nullptr, true);
        break;
    case PrimeFile::ReadOutcome::NotPrimes:
        Fncts::BeepNbT(1);
        // Answer 2 makes the program forget the file; any other leaves it set as the prime file.
        // The list stays at the seed either way.
        if (Fncts::MyDialogBox(Localisation::Txt_CeFichContPasNb1er(), Localisation::Txt_CeciEffSonCont(),
                               Localisation::Btn_Enreg(), Localisation::Btn_NePasEnreg(), QString(), 0, nullptr, true)
            == 2) {
            app->FichNbPrems = FolderItem();
        }
        break;
    }
    finish();
}

bool WinChargSauvNb1ers::SaveNb1ers()
{
    startTask(Localisation::WinSauvNb1ersTitre());
    const QString path = App::instance()->FichNbPrems.path();
    const QByteArray label = Localisation::Txt_NbreDeNbPrem().toUtf8();
    // The worker reads the shared list in place, so nothing may change it while the nested event
    // loop runs.
    const engines::PrimeList& primes = shared_.Nbres_Premiers;
    const int perLine = shared_.NbreNbPparLigne;
    bool saved = false;
    runOnWorker([&] {
        try {
            saved = !path.isEmpty() && PrimeFile::write(path, primes, perLine, label, progress_);
        } catch (...) {
            saved = false;
        }
    });

    // Counted as saved only once the file holds the list, so that a failed
    // save is offered again at the quit.
    if (saved) {
        shared_.Nb_NbrePcharg = primes.size();
    } else {
        Fncts::BeepNbT(3);
        Fncts::MyDialogBox(Localisation::Txt_ErreurEcritFich(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           1, nullptr, true);
    }
    finish();
    return saved;
}

void WinChargSauvNb1ers::startTask(const QString& title)
{
    setWindowTitle(title);
    show();
    t0_ = platform::Ticks() + minimumTicks;
}

// Returns only after the job has ended, which is what lets callers capture their locals by
// reference. The release store and the acquire load make the job's results visible here even when
// an installed starter leaves no thread to join.
void WinChargSauvNb1ers::runOnWorker(const std::function<void()>& job)
{
    jobEnded_.store(false);
    auto run = [this, job] {
        job();
        jobEnded_.store(true, std::memory_order_release);
    };
    if (installedStarter())
        installedStarter()(run);
    else
        worker_ = std::thread(run);
    waitUntil([this] { return jobEnded_.load(std::memory_order_acquire); });
    if (worker_.joinable())
        worker_.join();
}

void WinChargSauvNb1ers::waitUntil(const std::function<bool()>& done)
{
    showProgress();
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        showProgress();
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

void WinChargSauvNb1ers::showProgress()
{
    // The bar counts in int: longer lists are shown in larger units.
    const std::uint64_t maximum = progress_.maximum.load(std::memory_order_relaxed);
    const std::uint64_t value = progress_.value.load(std::memory_order_relaxed);
    // A maximum of 5,000,000,000 gives 5,000,000,000 / 2,147,483,647 + 1 = 3 as the unit and a bar
    // of 1,666,666,666; a maximum below INT_MAX keeps the unit 1.
    const std::uint64_t unit = maximum / INT_MAX + 1;
    ProgBarNb1ers->setMaximum(static_cast<int>(maximum / unit));
    ProgBarNb1ers->setValue(static_cast<int>(std::min<std::uint64_t>(value / unit, INT_MAX)));
}

void WinChargSauvNb1ers::resetToSeed()
{
    engines::PrimeList seed;
    seed.clear();
    for (const std::uint64_t prime : engines::PrimeSeed)
        seed.push_back(prime);
    shared_.Nbres_Premiers.swap(seed);
    shared_.Nb_NbrePcharg = 0;
}

void WinChargSauvNb1ers::finish()
{
    // Lowered before close(), which closeEvent() would otherwise refuse; the wait keeps a short
    // task's window up until t0_.
    DrapMovableModal = false;
    waitUntil([this] { return platform::Ticks() >= t0_; });
    close();
}
