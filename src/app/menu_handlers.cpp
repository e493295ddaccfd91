// The seven menu handlers and the enabling of the main controls. Each handler
// acts only while the interface is free: a shortcut reaches it without the
// menu being opened, so the handler itself tests DrapMenu.
#include <QApplication>
#include <QUrl>
#include <QWidget>

#include "app.h"
#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_paths.h"
#include "fncts_sound.h"
#include "fncts_text.h"
#include "localisation.h"
#include "maker_links.h"
#include "seams.h"
#include "segmented_button.h"

namespace {

// The main window's controls that are usable only while the interface is free.
// The number field, the source-base field and the Decompose button stay out:
// the two fields remain usable during a calculation, and the button belongs to
// the factorization flow.
const char* const mainControls[] = {
    "EditFieldBaseDest",      "CheckBoxFormatAuto",     "PopupMenuBaseOrg",       "PopupMenuBaseDest",
    "RadGrp09AZ",             "TxtAreaDecomp1er",       "SegButtListNb1ers",      "TxtAreaLettres",
    "EditFieldMonnaies",      "EditFieldMonnaie",       "EditFieldCentimes",      "EditFieldCentime",
    "CheckBoxMajusc",         "CheckBoxTrUnion",        "PopupMenuLg",            "PushButtonPressPapBOrg",
    "PushButtonPressPapBDest", "PushButtonPressPapPrem", "PushButtonPressPapLettr",
};

const char* const primeListControls[] = {
    "PushButtonCalcPrems", "EditFieldFin",          "EditFieldAffDu",    "EditFieldAffAu",
    "TxtAreaListeNbres1ers", "EditFieldNbNbresLigne", "PushButtonFichier",
};

QWidget* openWindowNamed(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

} // namespace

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

// The information window acts for this item; it is connected here once that
// window exists.
bool App::_AppleAPropos_Action()
{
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
            Seams::urlOpener().openUrl(QUrl::fromLocalFile(Fncts::DossierPref.resolved().path()));
        else
            Fncts::BeepNbT(1);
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
    if (answer == 3)
        Seams::urlOpener().openUrl(MakerLinks::helpPage());
    return true;
}

bool App::_AppleDon_Action()
{
    if (!Fncts::DrapMenu)
        return true;
    DejaDonne = true;
    Seams::urlOpener().openUrl(MakerLinks::donationPage());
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
    QWidget* window = mainWindow();
    if (!window)
        return;
    for (const char* name : mainControls)
        if (auto* control = window->findChild<QWidget*>(QLatin1String(name)))
            control->setEnabled(Fncts::DrapMenu);

    // The prime list window is open exactly while segment 0 is selected.
    const auto* listButton = window->findChild<SegmentedButton*>(QStringLiteral("SegButtListNb1ers"));
    if (!listButton || !listButton->isSegmentSelected(0))
        return;
    if (QWidget* primeList = openWindowNamed(QStringLiteral("WinNbresPremiers")))
        for (const char* name : primeListControls)
            if (auto* control = primeList->findChild<QWidget*>(QLatin1String(name)))
                control->setEnabled(Fncts::DrapMenu);
}
