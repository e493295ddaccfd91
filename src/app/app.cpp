/*
 * Gives the windows one shared object, reached through instance(), that creates costly things on
 * first request and keeps them: the calculation service, the sounds and the pictures. Open windows
 * are held as plain pointers, at most one per kind, and lookups by kind go through openWindow().
 * When the prime list window is absent, a signal asks for it and the list is searched again. The
 * constructor also makes this object an event filter of the application, which lets it hold back a
 * quit until DrapOkQuit is set.
 */
#include "app.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMenuBar>
#include <QWidget>

#include "calculation_service.h"
#include "alt_command_keys.h"
#include "app_build_settings.h"
#include "digit_grouping.h"
#include "fncts_flags.h"
#include "main_window.h"
#include "prime_list_window.h"
#include "sound.h"

namespace {

App* theApp = nullptr;

} // namespace

App::App(QObject* parent)
    : QObject(parent)
{
    Q_ASSERT_X(theApp == nullptr, "App", "only one application object may exist");
    theApp = this;
    // Without a Qt application the resources folder stays empty and no filter is installed. Qt
    // runs the filter installed last first, so AltCommandKeys sees an event before eventFilter()
    // does.
    if (QCoreApplication* qtApp = QCoreApplication::instance()) {
        resourcesFolder_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources"));
        qtApp->installEventFilter(this);
        // In every window, Alt with a letter or a digit types nothing.
        qtApp->installEventFilter(new AltCommandKeys(this));
    }
}

// menuBar_ is a QPointer and reads null once a window has destroyed the bar, which prevents a
// second delete.
App::~App()
{
    // The bar is the main window's once attached; otherwise it is still ours.
    if (menuBar_ && menuBar_->parent() == nullptr)
        delete menuBar_;
    // From here instance() returns null, so a window destroyed later skips unregisterWindow()
    // instead of calling into a dead object.
    if (theApp == this)
        theApp = nullptr;
}

App* App::instance()
{
    return theApp;
}

calculation::CalculationService& App::Calculation()
{
    if (!calculation_)
        calculation_ = std::make_unique<calculation::CalculationService>(Fncts::ArretUrg);
    return *calculation_;
}

QString App::ShortVersion()
{
    return QString::fromLatin1(AppBuildSettings::version);
}

QString App::LongVersion()
{
    return QStringLiteral("\u00A9 2024, Pellowin");
}

void App::Event_Opening()
{
    Fncts::DefAppEncod = QStringLiteral("UTF-8");
    Fncts::AlocaleProg.clear();
}

QString App::FormatString(const QString& text, const QString& separator, qint16 groupSize) const
{
    return QString::fromStdString(engines::FormatString(text.toStdString(), separator.toStdString(), groupSize));
}

qint16 App::DefVolSon(int volume, bool set)
{
    if (!set)
        return VolSon_;
    // 0 and 100 are kept, while -1 or 101 becomes 80. Bip() and Zoum() below load their files if
    // this is their first use.
    VolSon_ = (volume < 0 || volume > 100) ? qint16(80) : qint16(volume);
    if (Sound* sound = Bip())
        sound->setVolume(VolSon_);
    if (Sound* sound = Zoum())
        sound->setVolume(VolSon_);
    return VolSon_;
}

Sound* App::loadSound(bool& loaded, std::unique_ptr<Sound>& sound, const QString& fileName)
{
    if (!loaded) {
        loaded = true;   // a sound that failed to load is not asked for again
        sound = Sound::load(QDir(resourcesFolder_).filePath(fileName));
    }
    return sound.get();
}

Sound* App::Bip()
{
    return loadSound(bipLoaded_, bip_, QStringLiteral("Bip.wav"));
}

Sound* App::Zoum()
{
    return loadSound(zoumLoaded_, zoum_, QStringLiteral("Zoum.wav"));
}

const Picture* App::loadPicture(std::unique_ptr<Picture>& picture, const QString& baseName)
{
    if (!picture)
        picture = Picture::load(resourcesFolder_, baseName);
    return picture.get();
}

const Picture* App::IconApp_128()
{
    return loadPicture(iconApp128_, QStringLiteral("IconApp_128"));
}

const Picture* App::Brenvik_Logo_Lm()
{
    return loadPicture(logoLm_, QStringLiteral("Brenvik_Logo_Lm"));
}

const Picture* App::Brenvik_Logo_Dm()
{
    return loadPicture(logoDm_, QStringLiteral("Brenvik_Logo_Dm"));
}

void App::setResourcesFolder(const QString& folder)
{
    resourcesFolder_ = folder;
}

void App::registerWindow(AppWindow* window)
{
    if (window == nullptr || windows_.contains(window))
        return;
    // The replaced window only leaves the list; it is neither closed nor deleted here.
    if (AppWindow* sameKind = openWindow(window->windowKind()))
        windows_.removeOne(sameKind);
    windows_.append(window);
}

void App::unregisterWindow(AppWindow* window)
{
    // Removing a window that is not listed does nothing, so a window may leave on closing and
    // again in its destructor.
    windows_.removeOne(window);
}

AppWindow* App::openWindow(AppWindow::Kind kind) const
{
    for (AppWindow* window : windows_)
        if (window->windowKind() == kind)
            return window;
    return nullptr;
}

MainWindow* App::mainWindow() const
{
    return dynamic_cast<MainWindow*>(openWindow(AppWindow::Kind::Main));
}

PrimeListWindow* App::WinNbresPremiers()
{
    // The answer must register the window before emit returns, otherwise the lookup below yields
    // null.
    if (!openWindow(AppWindow::Kind::PrimeList))
        emit primeListWindowRequested();
    return openPrimeListWindow();
}

PrimeListWindow* App::openPrimeListWindow() const
{
    return dynamic_cast<PrimeListWindow*>(openWindow(AppWindow::Kind::PrimeList));
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    // A quit asked of the application (not by the main window's own quit
    // timer, which runs once quitting is approved) goes through the main
    // window's closing check first.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !DrapOkQuit) {
        emit quitRequested();
        // Returning true stops the event here, so the application does not quit on it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
