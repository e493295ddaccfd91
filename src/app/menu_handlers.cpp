// The seven menu handlers and the enabling of the main controls. Each handler
// acts only while the interface is free: a shortcut reaches it without the
// menu being opened, so the handler itself tests DrapMenu.
#include <QUrl>

#include "app.h"
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_open.h"
#include "fncts_paths.h"
#include "fncts_sound.h"
#include "fncts_text.h"
#include "localisation.h"
#include "maker_links.h"
#include "prime_list_window.h"
#include "seams.h"

// Both prime file items show the prime list window first, whose file button
// does the rest: choose and load a file, or save the list under a new name.
bool App::_FichChoixFichNbP_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    if (PrimeListWindow* primeList = WinNbresPremiers())
        primeList->Btn_Fich(true, false, false);
    return true;
}

bool App::_FichSauvFichNbP_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    if (PrimeListWindow* primeList = WinNbresPremiers())
        primeList->Btn_Fich(false, false, false);
    return true;
}

bool App::_AppleAPropos_Action()
{
    if (Fncts::DrapMenu)
        emit informationWindowRequested();
    return true;
}

bool App::_ApplePrefs_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    // Shift and Alt held: the preferences folder in the file browser instead.
    const Qt::KeyboardModifiers held = Seams::keyboard().modifiers();
    if (held.testFlag(Qt::ShiftModifier) && held.testFlag(Qt::AltModifier)) {
        if (Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
            Fncts::OpenUrl(QUrl::fromLocalFile(Fncts::DossierPref.resolved().path()));
        else
            Fncts::BeepNbT(1);
    } else {
        emit preferencesDialogRequested();
    }
    return true;
}

bool App::_AideAide_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    const auto fragment = [](int part) { return Fncts::FracTexte(Localisation::Txt_AideNonDispo(), part); };
    const QString message = fragment(1) + QStringLiteral("Zorvane") + fragment(2) + Localisation::Menu_AppleApropos()
                            + fragment(3) + Fncts::TypeCompil() + fragment(4) + Fncts::BuildStamp() + fragment(5);
    const int answer = Fncts::MyDialogBox(message, QString(), Localisation::Btn_LireAbout(), Localisation::Btn_Fermer(),
                                          Localisation::Btn_FAQ(), 0, nullptr);
    if (answer == 1)
        emit informationWindowRequested();
    else if (answer == 3)
        Fncts::OpenUrl(MakerLinks::helpPage());
    return true;
}

bool App::_AppleDon_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    DejaDonne = true;
    Fncts::OpenUrl(MakerLinks::donationPage());
    return true;
}

bool App::_AppleVMaJ_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    emit updateCheckRequested();
    return true;
}

void App::EnableMenuBoutons()
{
    AppWindow* main = mainWindow();
    if (!main)
        return;
    main->setControlsFree(Fncts::DrapMenu);

    // The prime list window's controls follow only while its segment is
    // selected; the window is opened then if it is not open yet.
    PrefsFile::Settings shown;
    main->collectSettings(shown);
    if (!shown.listeVisible)
        return;
    if (!openWindow(AppWindow::Kind::PrimeList))
        emit primeListWindowRequested();
    if (AppWindow* primeList = openWindow(AppWindow::Kind::PrimeList))
        primeList->setControlsFree(Fncts::DrapMenu);
}
