// Moves the preferences between the file's settings and where they live during
// a run: App's properties, the volume and the main window, which puts them in
// its controls and gives them back.
#include <QFile>
#include <QLayout>
#include <QMainWindow>
#include <QWidget>

#include "app.h"
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_paths.h"
#include "fncts_sound.h"
#include "fncts_text.h"
#include "fncts_windows.h"
#include "localisation.h"
#include "prefs_file.h"
#include "regular_file.h"
#include "safe_save.h"
#include "seams.h"

namespace {

// The file in the preferences folder, links followed.
FolderItem preferencesFile()
{
    return Fncts::DossierPref.resolved().child(PrefsFile::fileName()).resolved();
}

} // namespace

bool App::PrefsCharger()
{
    AppWindow* main = mainWindow();
    QWidget* window = main ? main->widget() : nullptr;
    bool firstRun = true;
    QStringList lines;
    const FolderItem file = preferencesFile();
    if (file.exists()) {
        // A named pipe or a device there would hold the start-up for ever.
        QFile input;
        firstRun = !Fncts::OpenRegularFile(input, file.path()) || !PrefsFile::readLines(input, lines)
                   || input.error() != QFileDevice::NoError;
        if (firstRun) {
            Fncts::BeepNbT(3);
            Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("PrefsCharger, problem while reading file!")));
        }
    }

    Fncts::CtrlFenetrOuv({window});

    PrefsFile::Settings s;
    s.dateLaunch = Fncts::MemeDate(DateDuJour);
    s.winNBP = {-1, -1, WinNBP[2], WinNBP[3]};
    const QString defaultLanguage = Localisation::A_LangLoc();
    s.langue = defaultLanguage;
    s.monnaie = Localisation::Txt_Monnaie();
    s.centime = Localisation::Txt_Centime();
    s.monnaies = Localisation::Txt_Monnaies();
    s.centimes = Localisation::Txt_Centimes();
    // Settings without a default keep the controls' design state.
    if (main) {
        PrefsFile::Settings design;
        main->collectSettings(design);
        s.majuscule = design.majuscule;
        s.traitUnion = design.traitUnion;
        s.listeVisible = design.listeVisible;
    }

    PrefsFile::apply(s, lines);

    DateDerLaunch = s.dateLaunch;
    DejaDonne = s.dejaDonne;
    AutoCheckUpdt = s.autoCheckUpdt;
    WinNBP = s.winNBP;
    FichNbPrems = s.primeFile.isEmpty() ? FolderItem() : Fncts::GetFitemAbsPath(s.primeFile, true);
    DefVolSon(s.volume, true);
    if (!main)
        return firstRun;

    // The window takes its fixed size from its layout, which Qt sets up only
    // when the window is first shown; the placement needs that size now.
    if (QLayout* layout = window->layout())
        layout->activate();
    QRect geometry = window->geometry();
    geometry.moveTopLeft(PrefsFile::placeMainWindow(QPoint(s.winMainLeft, s.winMainTop), geometry.size(),
                                                   Seams::screen().displayGeometry().size()));
    window->setGeometry(geometry);

    // A file edited by hand may hold no sensible count per line: keep 10 then.
    if (s.nbPparLigne < 1)
        s.nbPparLigne = 10;
    // An unknown code leaves the default language in place, as a row out of
    // range leaves a base popup on its default.
    const int languageRow = PrefsFile::languageRow(s.langue);
    main->applySettings(s, languageRow >= 0 ? languageRow : PrefsFile::languageRow(defaultLanguage));
    if (languageRow < 0)
        Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("PrefsCharger, LangNbreLettr = '") + s.langue
                                               + QLatin1Char('\'')));
    return firstRun;
}

void App::PrefsSauver(bool listeVisible)
{
    if (!Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
        return;
    const FolderItem file = preferencesFile();
    AppWindow* main = mainWindow();

    PrefsFile::Settings s;
    s.dateLaunch = DateDuJour;
    s.dejaDonne = DejaDonne;
    s.autoCheckUpdt = AutoCheckUpdt;
    s.volume = DefVolSon(-1, false);
    if (main) {
        QWidget* window = main->widget();
        if (window->isMinimized())
            window->showNormal();
        const QRect geometry = window->geometry();
        s.winMainLeft = geometry.x();
        s.winMainTop = geometry.y();
        // The size kept is the content area's, without the menu bar.
        const auto* mainWin = qobject_cast<QMainWindow*>(window);
        const QSize content = mainWin && mainWin->centralWidget() ? mainWin->centralWidget()->size() : geometry.size();
        s.winMainWidth = content.width();
        s.winMainHeight = content.height();
        main->collectSettings(s);
    }
    s.winNBP = WinNBP;
    // The caller reads the segment before anything closes the prime list window.
    s.listeVisible = listeVisible;
    // A file that could not be read is kept even when it cannot be seen now
    // (a drive that failed may come back): the next run tries it again.
    const bool keepPrimeFile = Fncts::PasNil_Existe_Alias(FichNbPrems, false) || primeFileUnread();
    s.primeFile = keepPrimeFile ? Fncts::AbsPath_f(FichNbPrems, true) : QString();

    const QByteArray bytes = PrefsFile::write(s);
    const bool saved = Fncts::SaveAtomically(file.path(), [&bytes](QIODevice& device) {
        return device.write(bytes) == bytes.size();
    });
    if (!saved) {
        Fncts::BeepNbT(3);
        Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("PrefsSauver, problem while writing file!")));
    }
}
