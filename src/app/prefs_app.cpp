// Moves the preferences between the file's settings and where they live during
// a run: App's properties, the volume and the main window's controls.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QSaveFile>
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
#include "radio_group.h"
#include "seams.h"
#include "segmented_button.h"

namespace {

template <typename Control>
Control* control(QWidget* window, const char* name)
{
    return window ? window->findChild<Control*>(QLatin1String(name)) : nullptr;
}

bool checked(QWidget* window, const char* name, bool otherwise)
{
    const auto* box = control<QCheckBox>(window, name);
    return box ? box->isChecked() : otherwise;
}

void setChecked(QWidget* window, const char* name, bool value)
{
    if (auto* box = control<QCheckBox>(window, name))
        box->setChecked(value);
}

QString text(QWidget* window, const char* name)
{
    const auto* field = control<QLineEdit>(window, name);
    return field ? field->text() : QString();
}

void setText(QWidget* window, const char* name, const QString& value)
{
    if (auto* field = control<QLineEdit>(window, name))
        field->setText(value);
}

int row(QWidget* window, const char* name, int otherwise)
{
    const auto* popup = control<QComboBox>(window, name);
    return popup ? popup->currentIndex() : otherwise;
}

// Rows come from a file that may have been edited by hand: a row the popup
// does not have leaves the default in place.
void setRow(QWidget* window, const char* name, int value)
{
    auto* popup = control<QComboBox>(window, name);
    if (popup && value >= 0 && value < popup->count())
        popup->setCurrentIndex(value);
}

// The file in the preferences folder, links followed.
FolderItem preferencesFile()
{
    return Fncts::DossierPref.resolved().child(PrefsFile::fileName()).resolved();
}

bool listSegmentSelected(QWidget* window, bool otherwise)
{
    const auto* button = control<SegmentedButton>(window, "SegButtListNb1ers");
    return button ? button->isSegmentSelected(0) : otherwise;
}

} // namespace

bool App::PrefsCharger()
{
    QWidget* window = mainWindow();
    bool firstRun = true;
    QStringList lines;
    const FolderItem file = preferencesFile();
    if (file.exists()) {
        QFile input(file.path());
        firstRun = !input.open(QIODevice::ReadOnly) || !PrefsFile::readLines(input, lines)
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
    s.langue = Localisation::A_LangLoc();
    s.monnaie = Localisation::Txt_Monnaie();
    s.centime = Localisation::Txt_Centime();
    s.monnaies = Localisation::Txt_Monnaies();
    s.centimes = Localisation::Txt_Centimes();
    // Settings without a default keep the controls' design state.
    s.majuscule = checked(window, "CheckBoxMajusc", false);
    s.traitUnion = checked(window, "CheckBoxTrUnion", false);
    s.listeVisible = listSegmentSelected(window, false);

    PrefsFile::apply(s, lines);

    DateDerLaunch = s.dateLaunch;
    DejaDonne = s.dejaDonne;
    AutoCheckUpdt = s.autoCheckUpdt;
    WinNBP = s.winNBP;
    FichNbPrems = s.primeFile.isEmpty() ? FolderItem() : Fncts::GetFitemAbsPath(s.primeFile, true);
    DefVolSon(s.volume, true);
    if (!window)
        return firstRun;

    // The window takes its fixed size from its layout, which Qt sets up only
    // when the window is first shown; the placement needs that size now.
    if (QLayout* layout = window->layout())
        layout->activate();
    QRect geometry = window->geometry();
    geometry.moveTopLeft(PrefsFile::placeMainWindow(QPoint(s.winMainLeft, s.winMainTop), geometry.size(),
                                                   Seams::screen().displayGeometry().size()));
    window->setGeometry(geometry);

    setChecked(window, "CheckBoxMajusc", s.majuscule);
    setChecked(window, "CheckBoxTrUnion", s.traitUnion);
    setChecked(window, "CheckBoxFormatAuto", s.formatAuto);
    if (auto* button = control<SegmentedButton>(window, "SegButtListNb1ers"))
        button->setSegmentSelected(0, s.listeVisible);
    // A file edited by hand may hold no sensible count per line: keep 10 then.
    window->setProperty("NbreNbPparLigne", s.nbPparLigne >= 1 ? int(s.nbPparLigne) : 10);
    setRow(window, "PopupMenuBaseOrg", 14);
    setRow(window, "PopupMenuBaseOrg", s.baseOrg);
    setRow(window, "PopupMenuBaseDest", 0);
    setRow(window, "PopupMenuBaseDest", s.baseDest);
    if (auto* alphabet = control<RadioGroup>(window, "RadGrp09AZ"))
        alphabet->setSelectedIndex(s.base09AZ >= 0 && s.base09AZ < alphabet->count() ? s.base09AZ : 0);
    setText(window, "EditFieldMonnaie", s.monnaie);
    setText(window, "EditFieldCentime", s.centime);
    setText(window, "EditFieldMonnaies", s.monnaies);
    setText(window, "EditFieldCentimes", s.centimes);

    const int languageRow = PrefsFile::languageRow(s.langue);
    if (languageRow < 0)
        Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("PrefsCharger, LangNbreLettr = '") + s.langue
                                               + QLatin1Char('\'')));
    else
        setRow(window, "PopupMenuLg", languageRow);
    return firstRun;
}

void App::PrefsSauver(bool listeVisible)
{
    if (!Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
        return;
    const FolderItem file = preferencesFile();
    QWidget* window = mainWindow();

    PrefsFile::Settings s;
    s.dateLaunch = DateDuJour;
    s.dejaDonne = DejaDonne;
    s.autoCheckUpdt = AutoCheckUpdt;
    s.volume = DefVolSon(-1, false);
    if (window) {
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
    }
    s.majuscule = checked(window, "CheckBoxMajusc", false);
    s.winNBP = WinNBP;
    s.listeVisible = listeVisible;
    s.primeFile = Fncts::PasNil_Existe_Alias(FichNbPrems, false) ? Fncts::AbsPath_f(FichNbPrems, true) : QString();
    s.nbPparLigne = window ? qint16(window->property("NbreNbPparLigne").toInt()) : qint16(10);
    s.baseOrg = row(window, "PopupMenuBaseOrg", 14);
    s.baseDest = row(window, "PopupMenuBaseDest", 0);
    if (const auto* alphabet = control<RadioGroup>(window, "RadGrp09AZ"))
        s.base09AZ = alphabet->selectedIndex();
    s.formatAuto = checked(window, "CheckBoxFormatAuto", true);
    s.traitUnion = checked(window, "CheckBoxTrUnion", false);
    if (const auto* language = control<QComboBox>(window, "PopupMenuLg"))
        s.langue = language->currentText();
    s.monnaie = text(window, "EditFieldMonnaie");
    s.centime = text(window, "EditFieldCentime");
    s.monnaies = text(window, "EditFieldMonnaies");
    s.centimes = text(window, "EditFieldCentimes");

    QSaveFile output(file.path());
    if (!PrefsFile::save(output, PrefsFile::write(s))) {
        Fncts::BeepNbT(3);
        Fncts::MsgBox(Fncts::InternalErrorText(QStringLiteral("PrefsSauver, problem while writing file!")));
    }
}
