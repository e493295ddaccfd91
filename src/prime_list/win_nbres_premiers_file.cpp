// The prime file button and the primes per line of the prime file.
#include <QDir>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app.h"
#include "display_text.h"
#include "file_button.h"
#include "file_types.h"
#include "fncts.h"
#include "localisation.h"
#include "number_text.h"
#include "seams.h"
#include "win_charg_sauv_nb1ers.h"
#include "ui_win_nbres_premiers.h"
#include "win_nbres_premiers.h"

namespace {

void cannotReplace()
{
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_Rempl_Imposs(), QString(), Localisation::Btn_Ok(), QString(), QString(), 1,
                       nullptr, true);
}

} // namespace

void WinNbresPremiers::PushButtonFichier_Pressed()
{
    // Most Linux window managers take Alt+click to move the window, so the
    // click never arrives: Ctrl stands in for Alt.
    const Qt::KeyboardModifiers held = Seams::keyboard().modifiers();
    const bool alt = held.testAnyFlags(Qt::AltModifier | Qt::ControlModifier);
    Btn_Fich(Fncts::PasNil_Existe_Alias(app_.FichNbPrems, true), alt, held.testFlag(Qt::ShiftModifier));
}

void WinNbresPremiers::Btn_Fich(bool present, bool alt, bool shift)
{
    App* app = &app_;
    const FileButton::Action action = FileButton::decide(present, alt, shift);
    if (action == FileButton::Action::OpenInApp) {
        // The desktop's application for the file, never a command of ours.
        Fncts::OpenUrl(QUrl::fromLocalFile(app->FichNbPrems.resolved().path()));
        return;
    }
    if (action == FileButton::Action::Beep) {
        Fncts::BeepNbT(1);
        return;
    }

    DefNbreNbPparLigne();
    const QString filter = FileTypes::QueText().filter();
    bool chosen = false;
    if (action == FileButton::Action::Save) {
        const FolderItem target =
            Fncts::MyDialogSave(app->FichNbPrems, Localisation::Txt_SelectDossSauv(), filter,
                                Localisation::WinNbresTitre() + QStringLiteral(".txt"), nullptr, true);
        if (target.isFolder()) {
            // A folder cannot take a file's place.
            cannotReplace();
        } else if (!target.isNil()) {
            // The old file stays whole until the new one has been written in
            // its place. A failed write has been told by the progress window:
            // the prime file stays what it was.
            savePrimeFile(Fncts::GetItemMoT_f(target, false));
            chosen = true;
        }
    } else {
        const FolderItem source =
            Fncts::MyDialogLoad(app->FichNbPrems, Localisation::Txt_SelectFichierNbPrem(), filter, nullptr, true);
        if (!source.isNil()) {
            chosen = true;
            ui_->ProgressWheel2->setVisible(true);
            app->FichNbPrems = Fncts::GetItemMoT_f(source, false);
            loadPrimeFile();
            ui_->EditFieldAffAu->setText(QStringLiteral("0"));
            FaireListe(true, false);
            ui_->ProgressWheel2->setVisible(false);
        }
    }

    if (!chosen && !app->FichNbPrems.isNil()) {
        Fncts::BeepNbT(1);
        const int answer = Fncts::MyDialogBox(Localisation::Txt_VoulVsConservFich(), QString(),
                                              Localisation::Btn_Garder(), Localisation::Btn_NePlusUtiliser(),
                                              QString(), 0, nullptr, true);
        if (answer == 2)
            app->FichNbPrems = FolderItem();
    }
    labelFileButton();
}

void WinNbresPremiers::labelFileButton()
{
    App* app = &app_;
    if (Fncts::PasNil_Existe_Alias(app->FichNbPrems, true)) {
        ui_->PushButtonFichier->setText(Localisation::Btn_ChangFich());
        ui_->PushButtonFichier->setToolTip(displayText(Localisation::Btn_ChangFich_HT()));
        // Where the file really is; the preferences keep their own form of the path.
        ui_->StaticTextNbNbre1ers->setToolTip(QDir::toNativeSeparators(app->FichNbPrems.resolved().path()));
    } else {
        ui_->PushButtonFichier->setText(Localisation::Btn_SauvFich());
        ui_->PushButtonFichier->setToolTip(displayText(Localisation::Btn_SauvFich_HT()));
        ui_->StaticTextNbNbre1ers->setToolTip(Localisation::Txt_PasDeFichNbPremSelect());
    }
}

void WinNbresPremiers::DefNbreNbPparLigne()
{
    const QString digits = Fncts::withoutBlanks(ui_->EditFieldNbNbresLigne->text());
    const double value = std::trunc(platform::Val(digits.toStdString()));
    app_.NbreNbPparLigne = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
    if (app_.NbreNbPparLigne != 0)
        return;
    app_.NbreNbPparLigne = 10;
    ui_->EditFieldNbNbresLigne->setText(QStringLiteral("10"));
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_VsPouvPasMettre0(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       1, nullptr, true);
}

void WinNbresPremiers::loadPrimeFile()
{
    WinChargSauvNb1ers(app_, calculation_, this).LoadNb1ers();
}

void WinNbresPremiers::savePrimeFile(const FolderItem& target)
{
    // The progress window writes the prime file: the target takes its place
    // for the save and keeps it only once the list is there whole.
    App* app = &app_;
    const FolderItem previous = app->FichNbPrems;
    app->FichNbPrems = target;
    if (!WinChargSauvNb1ers(app_, calculation_, this).SaveNb1ers())
        app->FichNbPrems = previous;
}
