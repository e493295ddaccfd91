#include "win_charg_sauv_nb1ers.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "app.h"
#include "calculation_service.h"
#include "fncts.h"
#include "form_colours.h"
#include "localisation.h"
#include "ticks.h"
#include "blocker_label.h"
#include "ui_win_charg_sauv_nb1ers.h"

namespace {

// However short the task, the window stays up this long (a tenth of a second).
constexpr std::int64_t minimumTicks = 6;
// How often the bar follows the task.
constexpr int progressMs = 16;
constexpr int msPerTick = 1000 / 60 + 1;

// What the load job hands back: how the reading ended and how many primes the
// list holds when the file's came in.
struct Loaded {
    PrimeFile::ReadOutcome outcome = PrimeFile::ReadOutcome::ReadError;
    std::uint64_t count = 0;
};

} // namespace

WinChargSauvNb1ers::WinChargSauvNb1ers(App& app, calculation::CalculationService& calculation, QWidget* parent)
    : QDialog(parent)
    , app_(app)
    , calculation_(calculation)
    , ui_(std::make_unique<Ui::WinChargSauvNb1ers>())
    , progress_(std::make_shared<PrimeFile::Progress>())
{
    ui_->setupUi(this);
    progress_->maximum.store(static_cast<std::uint64_t>(ui_->ProgBarNb1ers->maximum()));
    // Movable and modal, with a title bar that has no button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    ui_->StaticTextFormNbre->setText(Localisation::StTextFormNbre());
    FormColours::paintBlackText(ui_->StaticTextFormNbre);
    UiBlockerLabel::attach(this);
    Event_Opening();
}

WinChargSauvNb1ers::~WinChargSauvNb1ers() = default;

QLabel* WinChargSauvNb1ers::LabBlockUI(qint64 index) const
{
    if (index < 0 || index > INT_MAX)
        return nullptr;
    return UiBlockerLabel::member(this, static_cast<int>(index));
}

void WinChargSauvNb1ers::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    DrapMovableModal = true;
    DrapMenuTemp.emplace(Fncts::BusyGuard::Kind::Window);
}

bool WinChargSauvNb1ers::Event_CancelClosing(bool appQuitting)
{
    if (DrapMovableModal) {
        // The program's own quit comes back until the task has ended: only
        // the user hears that the window cannot close yet.
        if (!appQuitting)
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

void WinChargSauvNb1ers::reject()
{
    close();
}

void WinChargSauvNb1ers::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!Event_CancelClosing(app_.quitting));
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
    App* app = &app_;
    const bool present = Fncts::PasNil_Existe_Alias(app->FichNbPrems, true);
    const QString path = present ? app->FichNbPrems.path() : QString();
    const auto value = runOnList([path, progress = progress_](engines::PrimeList& primes,
                                                              const calculation::JobContext&) -> std::any {
        // The old list goes before the new one is read, so that the two never
        // take memory together; the new one is built aside and comes in whole.
        primes.resetToSeed();
        if (path.isEmpty())
            return Loaded{PrimeFile::ReadOutcome::NothingRead, 0};
        try {
            PrimeFile::ReadResult result = PrimeFile::read(path, *progress);
            if (result.outcome != PrimeFile::ReadOutcome::Valid)
                return Loaded{result.outcome, 0};
            primes.swap(result.primes);
            return Loaded{result.outcome, primes.size()};
        } catch (...) {
            primes.resetToSeed();
            return Loaded{PrimeFile::ReadOutcome::ReadError, 0};
        }
    });
    // A load cut short by the program's exit counts as a failed read, with
    // no message: the file is never written over on the strength of it.
    const Loaded* loaded = value ? std::any_cast<Loaded>(&*value) : nullptr;
    const Loaded outcome = loaded != nullptr ? *loaded : Loaded{};
    calculation_.setNb_NbrePcharg(outcome.count);
    app->unreadPrimeFile = outcome.outcome == PrimeFile::ReadOutcome::ReadError ? app->FichNbPrems : FolderItem();
    if (!value) {
        finish();
        return;
    }

    switch (outcome.outcome) {
    case PrimeFile::ReadOutcome::Valid:
    case PrimeFile::ReadOutcome::NothingRead:
        break;
    case PrimeFile::ReadOutcome::ReadError:
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_ErreurLectFich(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                           1, nullptr, true);
        break;
    case PrimeFile::ReadOutcome::NotPrimes:
        // The file is the user's, not a prime list: only "Enregistrer"
        // pressed on purpose keeps it set to be written over. Return and
        // Escape answer "Ne pas enregistrer".
        Fncts::BeepNbT(1);
        if (Fncts::MyDialogBox(Localisation::Txt_CeFichContPasNb1er(), Localisation::Txt_CeciEffSonCont(),
                               Localisation::Btn_Enreg(), Localisation::Btn_NePasEnreg(), QString(), 0, nullptr, true,
                               {.defaultButton = 2, .escapeAnswer = 2})
            != 1) {
            app->FichNbPrems = FolderItem();
        }
        break;
    }
    finish();
}

bool WinChargSauvNb1ers::SaveNb1ers()
{
    startTask(Localisation::WinSauvNb1ersTitre());
    const QString path = app_.FichNbPrems.path();
    const QByteArray label = Localisation::Txt_NbreDeNbPrem().toUtf8();
    const int perLine = app_.NbreNbPparLigne;
    const auto value = runOnList([path, label, perLine, progress = progress_](
                                     engines::PrimeList& primes, const calculation::JobContext&) -> std::any {
        try {
            if (!path.isEmpty() && PrimeFile::write(path, primes, perLine, label, *progress))
                return primes.size();
        } catch (...) {
        }
        return std::uint64_t{0};
    });
    const std::uint64_t* written = value ? std::any_cast<std::uint64_t>(&*value) : nullptr;
    const bool saved = written != nullptr && *written != 0;

    // Counted as saved only once the file holds the list, so that a failed
    // save is offered again at the quit. One cut short by the program's exit
    // counts as not done, with no message; the file is whole all the same,
    // as it was or as saved (it is replaced whole or not at all).
    if (saved) {
        calculation_.setNb_NbrePcharg(*written);
        app_.unreadPrimeFile = FolderItem();
    } else if (value) {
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

std::optional<std::any> WinChargSauvNb1ers::runOnList(calculation::ListJob job)
{
    showProgress();
    // The other windows see a calculation running and leave the list alone:
    // the typing road waits, the closing checks offer to stop.
    const calculation::CalculationService::Busy busy(calculation_);
    std::any value;
    bool ended = false;
    std::uint64_t ticket = 0;
    const QMetaObject::Connection connection =
        connect(&calculation_, &calculation::CalculationService::finished, this,
                [&](const calculation::JobResult& result) {
                    if (result.kind != calculation::JobKind::OnList || result.ticket != ticket)
                        return;
                    value = result.value;
                    ended = true;
                });
    // One job at a time: the service refuses ours while another runs, which
    // is let through first.
    while (!exiting_ && (ticket = calculation_.startOnList(job)) == 0)
        waitForEndedJob();
    while (!exiting_ && !ended)
        waitForEndedJob();
    disconnect(connection);
    if (!ended) {
        // The program is ending. The job still running (ours, or the one
        // before it) is stopped where it can be and waited for: a load or a
        // save runs to its end, a short wait that the end of the program
        // would make all the same. Whatever the caller does next may then
        // read the list.
        if (calculation_.running()) {
            calculation_.stopRequest().store(true);
            calculation_.waitUntilIdle();
        }
        return std::nullopt;
    }
    showProgress();
    return value;
}

void WinChargSauvNb1ers::waitForEndedJob()
{
    bool jobEnded = false;
    QEventLoop loop;
    QTimer progress;
    progress.setInterval(progressMs);
    connect(&progress, &QTimer::timeout, this, &WinChargSauvNb1ers::showProgress);
    connect(&calculation_, &calculation::CalculationService::finished, &loop, [&] {
        jobEnded = true;
        loop.quit();
    });
    progress.start();
    loop.exec();
    // Only an ended job quits this loop: anything else that ended it was the
    // program's exit.
    if (!jobEnded)
        exiting_ = true;
}

void WinChargSauvNb1ers::waitForTicks(std::int64_t ticks)
{
    for (std::int64_t now = platform::Ticks(); !exiting_ && now < ticks; now = platform::Ticks()) {
        bool elapsed = false;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(std::min<std::int64_t>(ticks - now, minimumTicks)) * msPerTick, &loop,
                           [&] {
                               elapsed = true;
                               loop.quit();
                           });
        loop.exec();
        if (!elapsed)
            exiting_ = true;
    }
}

void WinChargSauvNb1ers::showProgress()
{
    // The bar counts in int: longer lists are shown in larger units.
    const std::uint64_t maximum = progress_->maximum.load(std::memory_order_relaxed);
    const std::uint64_t value = progress_->value.load(std::memory_order_relaxed);
    const std::uint64_t unit = maximum / INT_MAX + 1;
    ui_->ProgBarNb1ers->setMaximum(static_cast<int>(maximum / unit));
    ui_->ProgBarNb1ers->setValue(static_cast<int>(std::min<std::uint64_t>(value / unit, INT_MAX)));
}

void WinChargSauvNb1ers::finish()
{
    DrapMovableModal = false;
    waitForTicks(t0_);
    close();
}
