#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <cmath>

#include "app.h"
#include "fncts.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "seams.h"
#include "segmented_button.h"
#include "win_charg_sauv_nb1ers.h"
#include "ui_win_main.h"
#include "win_main.h"

namespace {

QString startupFailure(const QString& reason)
{
    return Fncts::InternalErrorText(QStringLiteral(" \n") + reason);
}

} // namespace

double WinMain::DayNumber(const QDateTime& date)
{
    return std::floor(static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 / 86400.0);
}

void WinMain::Event_Opening()
{
    App* app = &app_;
    // A quit asked for while the opening waits in a window of its own (the
    // prime file's loading, a first-run note) is carried out once it is over.
    opening_ = true;
    const auto opened = qScopeGuard([this] { opening_ = false; });

    Fncts::DecPosCtrl(this);
    app->NbreMax = 999'999'999'999;
    app->DrapOkQuit = false;
    // Before the preferences are read: their reader copies it as the default previous launch.
    app->DateDuJour = Fncts::MemeDate(QDateTime::currentDateTime());
    MemErrConv.clear();
    MemErrDecomp.clear();
    factoring_.reset();
    const QString inBase = Localisation::Txt_EnBase();
    form_->StaticTextEnBase10->setText(inBase + QStringLiteral("10"));

    form_->PopupMenuBaseOrg->clear();
    form_->PopupMenuBaseDest->clear();
    for (int base = 2; base <= 36; ++base) {
        form_->PopupMenuBaseOrg->addItem(inBase + QString::number(base));
        form_->PopupMenuBaseDest->addItem(inBase + QString::number(base));
    }
    // The preferences choose the rows.
    form_->PopupMenuBaseOrg->setCurrentIndex(-1);
    form_->PopupMenuBaseDest->setCurrentIndex(-1);

    Nbre_Decompose = {0};

    // The window and a margin of 60 must fit on the main display; the height
    // is looked at only when the width passes.
    QString failure;
    const QRect display = Seams::screen().displayGeometry();
    if (display.width() - 60 < contentWidth || display.height() - 60 < contentHeight)
        failure = startupFailure(QStringLiteral("The screen size is too small."));
    else if (!Fncts::DefDossAppDataPref())
        failure = startupFailure(QStringLiteral("Impossible to create the Preferences folder."));
    if (!failure.isEmpty()) {
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(failure, QString(), Localisation::Btn_Quit(), QString(), QString(), 3, nullptr, true);
        // Free, so that the closing check lets the program end; no folder, so that nothing is written.
        Fncts::DrapMenu = true;
        Fncts::DossierPref = FolderItem();
        close();
        return;
    }

    const bool firstRun = app->PrefsCharger();

    update();
    show();
    // The prime file of the preferences, or the seed primes when there is none.
    WinChargSauvNb1ers(app_, calculation_, this).LoadNb1ers();

    if (firstRun) {
        Fncts::MyDialogBox(Localisation::Txt_SiVsVoulezConservNbPrem(), QString(), Localisation::Btn_Ok(), QString(),
                           QString(), 0, nullptr, true);
        emit app->informationWindowRequested();
    } else if (!app->DejaDonne) {
        emit app->donationAppealRequested();
    }

    Fncts::DrapMenu = true;
    app->EnableMenuBoutons();
    Fncts::AinitProg = true;
    typing_.DrapTimerNbre = true;

    // The prime list window open at the last quit opens again; its opening
    // gives the focus to its bound field.
    if (form_->SegButtListNb1ers->isSegmentSelected(0))
        app->WinNbresPremiers();
    else
        form_->EditFieldNbre->setFocus(Qt::OtherFocusReason);
    typing_.FocusNbre = true;
    typing_.FocusBase = false;

    if (app->AutoCheckUpdt && DayNumber(app->DateDuJour) - DayNumber(app->DateDerLaunch) > 0) {
        Fncts::AlertVerAjour = false;
        SendUpdateRequest();
    } else {
        Fncts::AlertVerAjour = true;
    }
}
