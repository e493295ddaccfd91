#pragma once
// The application object: version data, the settings that the windows share,
// the menu bar and its handlers, the sounds and pictures, the preferences file.
// Exactly one exists, created by main() after the QApplication. The windows
// receive it in their constructors; App knows them only through the small
// interfaces of app_window.h, main_window.h and prime_list_window.h, and asks
// for the ones it cannot make through its signals, which main() answers.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "app_window.h"
#include "folder_item.h"
#include "main_window.h"
#include "picture.h"

namespace calculation {
class CalculationService;
}
class PrimeListWindow;
class QAction;
class QMenuBar;
class QWidget;
class Sound;

class App : public QObject {
    Q_OBJECT

public:
    explicit App(QObject* parent = nullptr);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* instance();

    // Left, top, width and height of the prime list window.
    std::array<qint16, 4> WinNBP{0, 0, 0, 0};
    FolderItem FichNbPrems;          // the prime file; Nil when none is chosen
    // The prime file as it was when reading it failed. While it is still the
    // prime file, the list does not stand for what it holds: the quit neither
    // offers to save over it nor saves, and the preferences keep it. A load or
    // a save of the prime file that succeeds ends this.
    FolderItem unreadPrimeFile;
    bool primeFileUnread() const { return !FichNbPrems.isNil() && FichNbPrems == unreadPrimeFile; }
    bool AutoCheckUpdt = false;      // the automatic update check is on
    QDateTime DateDuJour;            // this launch
    QDateTime DateDerLaunch;         // the previous launch, from the preferences
    bool DejaDonne = false;          // a donation action was used once
    bool DrapOkQuit = false;         // the main window's closing check approved quitting
    // The program itself is closing its windows to quit: closing checks take
    // their close as the application's quit, and guards refuse it silently.
    bool quitting = false;
    // Primes per line of the prime file: set from the preferences by the main
    // window, changed in the prime list window, used by the file's writing.
    qint16 NbreNbPparLigne = 0;
    // The largest number the program works on (set by the main window's opening).
    quint64 NbreMax = 0;

    static QString ShortVersion();
    static QString LongVersion();

    // Runs once, before the main window exists.
    void Event_Opening();
    // The menu bar is being opened: the seven handled items follow DrapMenu.
    void Event_MenuBarSelected();

    // The seven menu handlers; each returns True (the menu action was handled).
    bool _AideAide_Action();
    bool _AppleAPropos_Action();
    bool _AppleDon_Action();
    bool _ApplePrefs_Action();
    bool _AppleVMaJ_Action();
    bool _FichChoixFichNbP_Action();
    bool _FichSauvFichNbP_Action();

    // text with separator inserted every groupSize characters from the right.
    QString FormatString(const QString& text, const QString& separator, qint16 groupSize) const;

    // Sets the defaults and reads the preferences file; True for the first run.
    bool PrefsCharger();
    void PrefsSauver(bool listeVisible);

    // Main controls (and the prime list window's while it is open) follow DrapMenu.
    void EnableMenuBoutons();

    // With set: stores the volume (80 when outside 0 to 100) and applies it to
    // both sounds. Returns the stored volume, 0 before the first setting.
    qint16 DefVolSon(int volume, bool set);

    // Sounds and pictures of the resources folder; nullptr when the file is
    // missing or unreadable. A sound is loaded once; a picture until it loads.
    Sound* Bip();
    Sound* Zoum();
    const Picture* IconApp_128();
    const Picture* Brenvik_Logo_Lm();
    const Picture* Brenvik_Logo_Dm();

    // The menu bar, built on the first call; its actions belong to App, so
    // they outlive the window that shows the bar.
    QMenuBar* MenuBar1();
    // Binds the seven handlers to their items by item name.
    void bindMenuHandlers();
    QAction* menuItem(const QString& name) const;

    // The calculation service that the windows share: the prime list, the
    // worker thread of the calculations and its memory cap. Built on first use
    // with the stop request Fncts::ArretUrg.
    calculation::CalculationService& Calculation();

    // The open windows. Each window registers itself as it opens and leaves
    // when it closes; a window of a kind already open replaces it.
    void registerWindow(AppWindow* window);
    void unregisterWindow(AppWindow* window);
    AppWindow* openWindow(AppWindow::Kind kind) const;
    MainWindow* mainWindow() const;
    // The prime list window: made and opened when it is absent (its library
    // answers primeListWindowRequested), or only looked for.
    PrimeListWindow* WinNbresPremiers();
    PrimeListWindow* openPrimeListWindow() const;

    // The folder the sounds and pictures are read from: "resources" beside the
    // executable. Tests point it elsewhere.
    void setResourcesFolder(const QString& folder);

signals:
    // The update item: the main window sends its request.
    void updateCheckRequested();
    // The Exit item or a quit request of the application: the main window runs
    // its closing check as for the application quitting.
    void quitRequested();
    // A window App does not know the class of is needed: whoever builds that
    // window answers by opening it, and the window registers itself. The
    // prime list window is asked for while its segment is selected and it is
    // not open; the information window by the About item and the help
    // message; the preferences dialog by the Preferences item.
    void primeListWindowRequested();
    void informationWindowRequested();
    // The start-up's appeal for a donation, shown in the information window.
    void donationAppealRequested();
    void preferencesDialogRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenuBar();
    Sound* loadSound(bool& loaded, std::unique_ptr<Sound>& sound, const QString& fileName);
    const Picture* loadPicture(std::unique_ptr<Picture>& picture, const QString& baseName);

    QPointer<QMenuBar> menuBar_;
    QList<AppWindow*> windows_;
    QString resourcesFolder_;

    qint16 VolSon_ = 0;
    bool bipLoaded_ = false;
    bool zoumLoaded_ = false;
    std::unique_ptr<Sound> bip_;
    std::unique_ptr<Sound> zoum_;
    std::unique_ptr<Picture> iconApp128_;
    std::unique_ptr<Picture> logoLm_;
    std::unique_ptr<Picture> logoDm_;
    std::unique_ptr<calculation::CalculationService> calculation_;
};
