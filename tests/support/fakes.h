#pragma once
// Recording fakes of the outside facilities (dialogs, beeps, clipboard, URLs,
// modifier keys, screen), a tick clock that tests drive, and a sound that
// plays nothing. SeamFakes installs one of each for the life of a test.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "seams.h"
#include "sound.h"
#include "ticks.h"

namespace TestSupport {

// A dialog as the program showed it, with the busy flags seen at that moment.
struct ShownMessage : Seams::MessageDialog {
    bool drapMenu = false;
    bool drapDiagBox = false;
};

struct ShownFileDialog : Seams::FileDialog {
    bool drapMenu = false;
    bool drapDiagBox = false;
};

// Answers message dialogs from `answers` (then `defaultAnswer`) and file
// dialogs from `files` (then cancels). `onShow` runs while any dialog is up.
class FakeDialogs final : public Seams::Dialogs {
public:
    // Answers that stand for a key rather than a button: the dialog's default
    // button, as Return presses it, or its Escape answer.
    static constexpr int pressReturn = -1;
    static constexpr int pressEscape = -2;

    int showMessage(const Seams::MessageDialog& dialog) override;
    void showMessageBox(const QString& text) override;
    QString chooseFile(const Seams::FileDialog& dialog) override;

    QList<int> answers;
    int defaultAnswer = 1;
    QStringList files;
    std::function<void()> onShow;

    QList<ShownMessage> messages;
    QStringList messageBoxes;
    QList<ShownFileDialog> fileDialogs;
};

class FakeBeeper final : public Seams::Beeper {
public:
    void beep() override;
    int count() const { return static_cast<int>(ticks.size()); }
    QList<std::int64_t> ticks;   // platform::Ticks() at each beep
};

class FakeClipboard final : public Seams::Clipboard {
public:
    void setText(const QString& value) override { texts.append(value); }
    QString text() const { return texts.isEmpty() ? QString() : texts.last(); }
    QStringList texts;
};

class FakeUrlOpener final : public Seams::UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }
    QList<QUrl> opened;
    bool result = true;
};

class FakeKeyboard final : public Seams::Keyboard {
public:
    Qt::KeyboardModifiers modifiers() override { return held; }
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

class FakeScreen final : public Seams::Screen {
public:
    QRect displayGeometry() override { return geometry; }
    QRect geometry{0, 0, 1920, 1080};
};

// One fake of every seam, installed for the life of the object.
class SeamFakes {
public:
    SeamFakes();
    ~SeamFakes();
    SeamFakes(const SeamFakes&) = delete;
    SeamFakes& operator=(const SeamFakes&) = delete;

    FakeDialogs dialogs;
    FakeBeeper beeper;
    FakeClipboard clipboard;
    FakeUrlOpener urlOpener;
    FakeKeyboard keyboard;
    FakeScreen screen;
};

// A tick clock that moves only when the test says so; with an auto-advance
// step every reading moves it on by that step, so code that waits on the
// clock finishes. Installed as the program's clock for its lifetime.
class ManualTickSource final : public platform::TickSource {
public:
    explicit ManualTickSource(std::int64_t start = 0);
    ~ManualTickSource() override;
    ManualTickSource(const ManualTickSource&) = delete;
    ManualTickSource& operator=(const ManualTickSource&) = delete;

    std::int64_t ticks() const override;
    void set(std::int64_t now) { now_.store(now); }
    void advance(std::int64_t by) { now_.fetch_add(by); }
    void setAutoAdvance(std::int64_t step) { step_.store(step); }
    std::int64_t now() const { return now_.load(); }

private:
    mutable std::atomic<std::int64_t> now_;
    std::atomic<std::int64_t> step_{0};
};

// What happened to a fake sound and all its copies.
struct FakeSoundLog {
    int plays = 0;
    int copies = 0;
    QList<std::int64_t> playTicks;
};

// Plays for lengthTicks of the program's clock from each play(). It can be
// told to refuse copies, to throw when played, or to never report its end.
class FakeSound final : public Sound {
public:
    explicit FakeSound(std::int64_t lengthTicks, std::shared_ptr<FakeSoundLog> log = nullptr);

    void play() override;
    bool isPlaying() const override;
    std::unique_ptr<Sound> clone() const override;

    std::shared_ptr<FakeSoundLog> log;
    bool cloneable = true;
    bool throwOnPlay = false;
    bool neverEnds = false;

private:
    std::int64_t startedAt_ = -1;
};

} // namespace TestSupport
