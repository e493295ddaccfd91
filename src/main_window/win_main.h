#pragma once
// The converter window: the user types a number and sees it written in another
// base, broken into prime factors and spelled out in words. It lives for the
// whole run; its opening does the program's start-up and its closing check is
// the one road out of the program.
#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <vector>

#include "app_window.h"
#include "prime_list.h"

class CopyButton;
class QDateTime;
class MaskedLineEdit;
class ProgressWheel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QThread;
class QTimer;
class RadioGroup;
class SegmentedButton;
class UrlConnection;

class WinMain : public QMainWindow, public AppWindow {
    Q_OBJECT

public:
    // The window's single instance: the first call builds it and runs its
    // opening, which is the program's start-up.
    static WinMain* instance();
    ~WinMain() override;

    // Size of the content area below the menu bar; the window keeps it.
    static constexpr int contentWidth = 550;
    static constexpr int contentHeight = 594;

    // Shared prime list and calculation state.
    engines::PrimeList Nbres_Premiers;
    std::uint64_t Nb_NbrePcharg = 0;
    bool FocusNbre = false;
    bool FocusBase = false;
    bool CalculEnCours = false;
    std::int16_t NbreNbPparLigne = 0;
    bool DrapTimerNbre = true;
    std::uint64_t NbreMax = 0;
    std::int16_t ThrNo = 0;
    std::uint64_t ThrPn1 = 0;
    std::int64_t TicksFinCalc = 0;

    // Controls, in the order of creation.
    MaskedLineEdit* EditFieldNbre = nullptr;
    QGroupBox* GroupBoxLettre = nullptr;
    CopyButton* PushButtonPressPapLettr = nullptr;
    QLineEdit* EditFieldMonnaies = nullptr;
    QLineEdit* EditFieldMonnaie = nullptr;
    QLineEdit* EditFieldCentimes = nullptr;
    QLineEdit* EditFieldCentime = nullptr;
    QTextEdit* TxtAreaLettres = nullptr;
    QCheckBox* CheckBoxMajusc = nullptr;
    QComboBox* PopupMenuLg = nullptr;
    QCheckBox* CheckBoxTrUnion = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* PopupMenuBaseOrg = nullptr;
    QComboBox* PopupMenuBaseDest = nullptr;
    CopyButton* PushButtonPressPapBOrg = nullptr;
    CopyButton* PushButtonPressPapBDest = nullptr;
    QLineEdit* EditFieldBaseDest = nullptr;
    QLineEdit* EditFieldBaseOrg = nullptr;
    RadioGroup* RadGrp09AZ = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPushButton* PushButtDecomposer = nullptr;
    CopyButton* PushButtonPressPapPrem = nullptr;
    QTextEdit* TxtAreaDecomp1er = nullptr;
    SegmentedButton* SegButtListNb1ers = nullptr;
    QLabel* StaticTextEnBase10 = nullptr;
    QCheckBox* CheckBoxFormatAuto = nullptr;
    QTimer* TimerTempo = nullptr;
    ProgressWheel* ProgressWheel1 = nullptr;
    QTimer* TimerVerMaJ = nullptr;
    QTimer* TimerQuit = nullptr;
    QThread* ThreadDecPrems = nullptr;
    QTimer* TimerThr = nullptr;
    UrlConnection* URLCnctVerMaJ = nullptr;

    // What App asks of the window: the preferences in and out of the
    // controls, and the controls that follow the busy flag.
    Kind windowKind() const override { return Kind::Main; }
    QWidget* widget() override { return this; }
    void applySettings(const PrefsFile::Settings& settings, int languageRow) override;
    void collectSettings(PrefsFile::Settings& settings) const override;
    void setControlsFree(bool free) override;

    // A member of the UI-blocker label set, or nullptr when there is none.
    QLabel* LabBlockUI(int index) const;

    void Event_Opening();
    // True cancels the close. appQuitting: the application as a whole is asked to quit.
    bool Event_CancelClosing(bool appQuitting);
    void TimerQuit_Action();
    // Segment 0 pressed: shows the prime list window, or asks it to close.
    void SegButtListNb1ers_Pressed(int segment);

    // A calculation runs and a close was asked for: after one beep, offers to
    // stop it; "Stopper et quitter" stops it and has the quit timer end the program.
    void AskStopAndQuit();
    // New primes and a prime file at the quit: True to save them; "Ne pas
    // quitter" sets cancel.
    bool AskToSaveNewPrimes(std::int64_t newPrimes, bool& cancel);

    // Fetches the version information; the reply reaches the update parser.
    void SendUpdateRequest();
    void URLCnctVerMaJ_ContentReceived(const QString& url, int httpStatus, const QByteArray& content);
    void URLCnctVerMaJ_Error(int number, const QString& message);
    void TimerVerMaJ_Action();

    // The number engines, fed with this window's state and localised texts.
    // ConvNbreBase: digits of baseOrg rewritten in baseDest with the alphabet,
    // or an engine error text. FormatType / FormatNbre: digits or a decimal
    // number for display, grouped or plain. ConvNbreLettresFr / En: the words
    // of a digit string, followed by one blank.
    QString ConvNbreBase(const QString& digits, int baseOrg, int baseDest, const QString& alphabet) const;
    QString FormatType(const QString& digits, int base, bool grouped) const;
    QString FormatNbre(const QString& text, bool grouped) const;
    QString ConvNbreLettresFr(const QString& digits, bool belgianSwiss) const;
    QString ConvNbreLettresEn(const QString& digits) const;
    // Factors of n into Nbre_Decompose over the shared list; timed runs end at
    // TicksFinCalc. Both read and set the stop request Fncts::ArretUrg.
    void DecompPremCalc(std::uint64_t n, bool timed);
    // Grows the shared list (bound 0: one more prime) and returns its last
    // element; MemoryFull() tells whether the memory cap ended the growth.
    std::uint64_t NbresPremCalc(std::uint64_t bound, bool timed);
    bool MemoryFull() const { return memoryFull_; }
    const std::vector<std::uint64_t>& Factors() const { return Nbre_Decompose; }

    // Whole days of 86 400 seconds since 1 January 1970, universal time.
    static double DayNumber(const QDateTime& date);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinMain();

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void bindEvents();
    void quitApplication();

    std::vector<std::uint64_t> Nbre_Decompose;
    QString MemErrDecomp;
    QString MemErrConv;

    // Set once the program itself quits, so the close that follows is the
    // application's quit rather than a close of the window alone.
    bool appQuitting_ = false;
    bool memoryFull_ = false;
};
