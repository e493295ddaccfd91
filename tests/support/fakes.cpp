/*
 * Records what the program asks of its outside facilities and gives scripted replies. SeamFakes
 * installs its members as the current seams and its destructor uninstalls them. FakeDialogs stores
 * each request before onShow runs and picks the answer only afterwards. Beeps and sounds take
 * their times from the platform clock, which ManualTickSource replaces while it lives.
 */
#include "fakes.h"

#include <stdexcept>

#include "fncts_flags.h"

namespace TestSupport {
namespace {

template <typename Shown, typename Dialog>
Shown recordWithFlags(const Dialog& dialog)
{
    Shown shown;
    static_cast<Dialog&>(shown) = dialog;
    shown.drapMenu = Fncts::DrapMenu;
    shown.drapDiagBox = Fncts::DrapDiagBox;
    return shown;
}

} // namespace

int FakeDialogs::showMessage(const Seams::MessageDialog& dialog)
{
    messages.append(recordWithFlags<ShownMessage>(dialog));
    if (onShow)
        onShow();
    // Taken after onShow, so that the callback can still queue the answer to this very dialog.
    const int answer = answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    if (answer == pressReturn)
        return dialog.defaultButton;
    if (answer == pressEscape)
        return dialog.escapeAnswer;
    return answer;
}

void FakeDialogs::showMessageBox(const QString& text)
{
    messageBoxes.append(text);
    if (onShow)
        onShow();
}

QString FakeDialogs::chooseFile(const Seams::FileDialog& dialog)
{
    fileDialogs.append(recordWithFlags<ShownFileDialog>(dialog));
    if (onShow)
        onShow();
    return files.isEmpty() ? QString() : files.takeFirst();
}

void FakeBeeper::beep()
{
    ticks.append(platform::Ticks());
}

SeamFakes::SeamFakes()
{
    Seams::install(&dialogs);
    Seams::install(&beeper);
    Seams::install(&clipboard);
    Seams::install(&urlOpener);
    Seams::install(&keyboard);
    Seams::install(&screen);
}

SeamFakes::~SeamFakes()
{
    // The casts choose the overload, since a bare nullptr would fit any of them.
    Seams::install(static_cast<Seams::Dialogs*>(nullptr));
    Seams::install(static_cast<Seams::Beeper*>(nullptr));
    Seams::install(static_cast<Seams::Clipboard*>(nullptr));
    Seams::install(static_cast<Seams::UrlOpener*>(nullptr));
    Seams::install(static_cast<Seams::Keyboard*>(nullptr));
    Seams::install(static_cast<Seams::Screen*>(nullptr));
}

ManualTickSource::ManualTickSource(std::int64_t start) : now_(start)
{
    platform::setTickSource(this);
}

ManualTickSource::~ManualTickSource()
{
    platform::setTickSource(nullptr);
}

std::int64_t ManualTickSource::ticks() const
{
    // Returns the value before the step: from 100 with a step of 5, readings give 100, then 105.
    return now_.fetch_add(step_.load());
}

FakeSound::FakeSound(std::int64_t lengthTicks, std::shared_ptr<FakeSoundLog> log)
    : Sound(lengthTicks), log(log ? std::move(log) : std::make_shared<FakeSoundLog>())
{
}

void FakeSound::play()
{
    if (throwOnPlay)
        throw std::runtime_error("fake sound failure");
    startedAt_ = platform::Ticks();
    ++log->plays;
    log->playTicks.append(startedAt_);
}

bool FakeSound::isPlaying() const
{
    if (startedAt_ < 0)
        return false;
    // The end is exclusive: started at 100 with a length of 50, it plays at 149 but not at 150.
    return neverEnds || platform::currentTickSource().ticks() < startedAt_ + lengthTicks();
}

std::unique_ptr<Sound> FakeSound::clone() const
{
    if (!cloneable)
        return nullptr;
    // The copy shares the log but not startedAt_, so it counts as not playing until its own
    // play().
    auto copy = std::make_unique<FakeSound>(lengthTicks(), log);
    copy->throwOnPlay = throwOnPlay;
    copy->neverEnds = neverEnds;
    copy->setVolume(volume());
    ++log->copies;
    return copy;
}

} // namespace TestSupport
