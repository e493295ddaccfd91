/*
 * Turns a window into a struct of typed pointers to its controls, so that tests can read and drive
 * them without a lookup of their own. There is one struct and one small function per window: the
 * function builds the struct, whose constructor fills each field through child(), searching the
 * window's object tree by name and class. The structs own nothing and keep nothing up to date.
 * They hold plain pointers as found at construction, so they are valid only while the window and
 * its controls live, and they must be built after the window has made its children.
 */
#pragma once
// A window's controls (and the timers and connection the main window makes
// beside its form), found by their object names, which the forms guarantee:
// tests reach them as mainForm(window)->EditFieldNbre. A name that is not
// there ends the test run at once, naming it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

#include "bevel_button.h"
#include "canvas.h"
#include "copy_button.h"
#include "formatted_field.h"
#include "masked_line_edit.h"
#include "progress_wheel.h"
#include "radio_group.h"
#include "result_area.h"
#include "segmented_button.h"
#include "url_connection.h"

namespace TestSupport {

// Looks through the whole tree under window, not just its direct children, for an object that has
// both this name and class T or one derived from it. A control that exists under the name but has
// another class therefore counts as missing too. The window pointer is used at once, so it must
// not be null, and the object found still belongs to its parent.
template <class T>
T* child(const QObject* window, const char* name)
{
    // findChild is a const method that hands back a non-const pointer, which lets a test drive the
    // controls of a window it holds as const.
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    // Stopping here means that callers need no null check: qFatal does not return, so a pointer
    // that leaves this function is a real one.
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

// Adding a control takes two changes, the field and its line in the constructor. Fields are
// initialised in the order of their declarations, whatever the order of the constructor's list, so
// the two are kept alike. With several names missing, the run ends at the first declared one: if
// EditFieldNbre and GroupBoxLettre were both gone, only EditFieldNbre would be named.
struct WinMainControls {
    // Each field is looked up whether or not the test uses it, so one renamed control stops every
    // test that builds this struct.
    explicit WinMainControls(const QObject* window)
        : EditFieldNbre(child<MaskedLineEdit>(window, "EditFieldNbre"))
        , GroupBoxLettre(child<QGroupBox>(window, "GroupBoxLettre"))
        , PushButtonPressPapLettr(child<CopyButton>(window, "PushButtonPressPapLettr"))
        , EditFieldMonnaies(child<QLineEdit>(window, "EditFieldMonnaies"))
        , EditFieldMonnaie(child<QLineEdit>(window, "EditFieldMonnaie"))
        , EditFieldCentimes(child<QLineEdit>(window, "EditFieldCentimes"))
        , EditFieldCentime(child<QLineEdit>(window, "EditFieldCentime"))
        , TxtAreaLettres(child<ResultArea>(window, "TxtAreaLettres"))
        , CheckBoxMajusc(child<QCheckBox>(window, "CheckBoxMajusc"))
        , PopupMenuLg(child<QComboBox>(window, "PopupMenuLg"))
        , CheckBoxTrUnion(child<QCheckBox>(window, "CheckBoxTrUnion"))
        , GroupBox1(child<QGroupBox>(window, "GroupBox1"))
        , PopupMenuBaseOrg(child<QComboBox>(window, "PopupMenuBaseOrg"))
        , PopupMenuBaseDest(child<QComboBox>(window, "PopupMenuBaseDest"))
        , PushButtonPressPapBOrg(child<CopyButton>(window, "PushButtonPressPapBOrg"))
        , PushButtonPressPapBDest(child<CopyButton>(window, "PushButtonPressPapBDest"))
        , EditFieldBaseDest(child<QLineEdit>(window, "EditFieldBaseDest"))
        , EditFieldBaseOrg(child<QLineEdit>(window, "EditFieldBaseOrg"))
        , RadGrp09AZ(child<RadioGroup>(window, "RadGrp09AZ"))
        , GroupBox2(child<QGroupBox>(window, "GroupBox2"))
        , PushButtDecomposer(child<QPushButton>(window, "PushButtDecomposer"))
        , PushButtonPressPapPrem(child<CopyButton>(window, "PushButtonPressPapPrem"))
        , TxtAreaDecomp1er(child<ResultArea>(window, "TxtAreaDecomp1er"))
        , SegButtListNb1ers(child<SegmentedButton>(window, "SegButtListNb1ers"))
        , StaticTextEnBase10(child<QLabel>(window, "StaticTextEnBase10"))
        , CheckBoxFormatAuto(child<QCheckBox>(window, "CheckBoxFormatAuto"))
        , ProgressWheel1(child<ProgressWheel>(window, "ProgressWheel1"))
        , TimerTempo(child<QTimer>(window, "TimerTempo"))
        , TimerVerMaJ(child<QTimer>(window, "TimerVerMaJ"))
        , TimerQuit(child<QTimer>(window, "TimerQuit"))
        , TimerThr(child<QTimer>(window, "TimerThr"))
        , URLCnctVerMaJ(child<UrlConnection>(window, "URLCnctVerMaJ"))
    {
    }
    // Held as its own class, not as a plain QLineEdit, so that tests can also call what that class
    // adds, such as fitsMask().
    MaskedLineEdit* EditFieldNbre;
    QGroupBox* GroupBoxLettre;
    CopyButton* PushButtonPressPapLettr;
    QLineEdit* EditFieldMonnaies;
    QLineEdit* EditFieldMonnaie;
    QLineEdit* EditFieldCentimes;
    QLineEdit* EditFieldCentime;
    ResultArea* TxtAreaLettres;
    QCheckBox* CheckBoxMajusc;
    QComboBox* PopupMenuLg;
    QCheckBox* CheckBoxTrUnion;
    QGroupBox* GroupBox1;
    QComboBox* PopupMenuBaseOrg;
    QComboBox* PopupMenuBaseDest;
    CopyButton* PushButtonPressPapBOrg;
    CopyButton* PushButtonPressPapBDest;
    QLineEdit* EditFieldBaseDest;
    QLineEdit* EditFieldBaseOrg;
    RadioGroup* RadGrp09AZ;
    QGroupBox* GroupBox2;
    QPushButton* PushButtDecomposer;
    CopyButton* PushButtonPressPapPrem;
    ResultArea* TxtAreaDecomp1er;
    SegmentedButton* SegButtListNb1ers;
    QLabel* StaticTextEnBase10;
    QCheckBox* CheckBoxFormatAuto;
    ProgressWheel* ProgressWheel1;
    // The timers and the connection below are no widgets. They are found only if they have the
    // window among their ancestors and carry an object name, which code that creates them by hand
    // has to set.
    QTimer* TimerTempo;
    QTimer* TimerVerMaJ;
    QTimer* TimerQuit;
    QTimer* TimerThr;
    UrlConnection* URLCnctVerMaJ;
};

// The struct comes back by value, so a field is reached with a dot, as in
// mainForm(window).EditFieldNbre->text(). Every call repeats all 32 searches; a test that uses
// several controls can keep the result in a variable. Being defined in a header, the function must
// stay inline, or two sources of one program that include it would clash at link time.
inline WinMainControls mainForm(const QObject* window)
{
    return WinMainControls(window);
}

// Twelve controls, under the same rules as the main window's. Given a window without them, the
// constructor ends the run at EditFieldFin, the first field declared.
struct WinNbresPremiersControls {
    explicit WinNbresPremiersControls(const QObject* window)
        : EditFieldFin(child<FormattedField>(window, "EditFieldFin"))
        , EditFieldAffDu(child<FormattedField>(window, "EditFieldAffDu"))
        , EditFieldAffAu(child<FormattedField>(window, "EditFieldAffAu"))
        , EditFieldNbNbresLigne(child<FormattedField>(window, "EditFieldNbNbresLigne"))
        , TxtAreaListeNbres1ers(child<QPlainTextEdit>(window, "TxtAreaListeNbres1ers"))
        , PushButtonCalcPrems(child<QPushButton>(window, "PushButtonCalcPrems"))
        , PushButtonFichier(child<QPushButton>(window, "PushButtonFichier"))
        , StaticTextNbNbre1ers(child<QLabel>(window, "StaticTextNbNbre1ers"))
        , StaticTextAffDu(child<QLabel>(window, "StaticTextAffDu"))
        , StaticTextAffAu(child<QLabel>(window, "StaticTextAffAu"))
        , StaticTextEme(child<QLabel>(window, "StaticTextEme"))
        , ProgressWheel2(child<ProgressWheel>(window, "ProgressWheel2"))
    {
    }
    FormattedField* EditFieldFin;
    FormattedField* EditFieldAffDu;
    FormattedField* EditFieldAffAu;
    FormattedField* EditFieldNbNbresLigne;
    QPlainTextEdit* TxtAreaListeNbres1ers;
    QPushButton* PushButtonCalcPrems;
    QPushButton* PushButtonFichier;
    QLabel* StaticTextNbNbre1ers;
    QLabel* StaticTextAffDu;
    QLabel* StaticTextAffAu;
    QLabel* StaticTextEme;
    ProgressWheel* ProgressWheel2;
};

inline WinNbresPremiersControls primeListForm(const QObject* window)
{
    return WinNbresPremiersControls(window);
}

// Both fields are looked up at construction, but what they show is read through the pointers, so
// one struct can follow the bar and the label as they change.
struct WinChargSauvNb1ersControls {
    explicit WinChargSauvNb1ersControls(const QObject* window)
        : ProgBarNb1ers(child<QProgressBar>(window, "ProgBarNb1ers"))
        , StaticTextFormNbre(child<QLabel>(window, "StaticTextFormNbre"))
    {
    }
    QProgressBar* ProgBarNb1ers;
    QLabel* StaticTextFormNbre;
};

inline WinChargSauvNb1ersControls progressForm(const QObject* window)
{
    return WinChargSauvNb1ersControls(window);
}

// The labels, buttons and canvases are told apart by name alone, as many share a class: exchanging
// two names of one class here would compile and find both, and tests would then read the wrong
// control.
struct WinInfosControls {
    explicit WinInfosControls(const QObject* window)
        : StaticTextVersion(child<QLabel>(window, "StaticTextVersion"))
        , StTextCopRight(child<QLabel>(window, "StTextCopRight"))
        , TexteInfo(child<QTextEdit>(window, "TexteInfo"))
        , BoutonOk(child<QPushButton>(window, "BoutonOk"))
        , StaticTextNomProg(child<QLabel>(window, "StaticTextNomProg"))
        , Web2(child<QLabel>(window, "Web2"))
        , Web1(child<QLabel>(window, "Web1"))
        , Email2(child<QLabel>(window, "Email2"))
        , Email1(child<QLabel>(window, "Email1"))
        , BevButtDon(child<BevelButton>(window, "BevButtDon"))
        , BevButtDejDon(child<BevelButton>(window, "BevButtDejDon"))
        , CanvDevLogo(child<Canvas>(window, "CanvDevLogo"))
        , CanvIcon(child<Canvas>(window, "CanvIcon"))
    {
    }
    QLabel* StaticTextVersion;
    QLabel* StTextCopRight;
    QTextEdit* TexteInfo;
    QPushButton* BoutonOk;
    QLabel* StaticTextNomProg;
    QLabel* Web2;
    QLabel* Web1;
    QLabel* Email2;
    QLabel* Email1;
    BevelButton* BevButtDon;
    BevelButton* BevButtDejDon;
    Canvas* CanvDevLogo;
    Canvas* CanvIcon;
};

// Call it again for a window that was closed and made anew: the pointers of an earlier result
// belong to the destroyed window.
inline WinInfosControls infosForm(const QObject* window)
{
    return WinInfosControls(window);
}

// The object names here are matched exactly, case included, so a change of name in the form has to
// be repeated in the string as well as in the field.
struct WinPrefsControls {
    explicit WinPrefsControls(const QObject* window)
        : PushButtOk(child<QPushButton>(window, "PushButtOk"))
        , PushButtAnnuler(child<QPushButton>(window, "PushButtAnnuler"))
        , CheckBoxAutoUpdt(child<QCheckBox>(window, "CheckBoxAutoUpdt"))
        , StTextVolume(child<QLabel>(window, "StTextVolume"))
        , SliderVol(child<QSlider>(window, "SliderVol"))
    {
    }
    QPushButton* PushButtOk;
    QPushButton* PushButtAnnuler;
    QCheckBox* CheckBoxAutoUpdt;
    QLabel* StTextVolume;
    QSlider* SliderVol;
};

inline WinPrefsControls prefsForm(const QObject* window)
{
    return WinPrefsControls(window);
}

} // namespace TestSupport
