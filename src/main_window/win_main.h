#pragma once
// The converter window: the user types a number and sees it written in another
// base, broken into prime factors and spelled out in words. It lives for the
// whole run; its opening does the program's start-up and its closing check is
// the one road out of the program.
//
// What it needs, and from whom: main() makes it with the application object
// (the menu bar, the preferences, the sounds, the quit flags, the shared
// settings NbreNbPparLigne and NbreMax) and the calculation service (the
// prime list, the factorization jobs, the busy flag CalculEnCours, ThrPn1 and
// the loaded count Nb_NbrePcharg). It opens the progress window for the prime
// file at the start-up and the quit. The information window, the preferences
// dialog and the prime list window it asks App for; it reaches the prime list
// window only through PrimeListWindow, and the other windows reach it only
// through MainWindow.
#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calculation_service.h"
#include "main_window.h"

class App;
class QDateTime;
class QLabel;
class QTimer;
class UrlConnection;
namespace Ui {
class WinMain;
}

class WinMain : public QMainWindow, public MainWindow {
    Q_OBJECT

public:
    // Builds the window; Event_Opening then does the program's start-up.
    WinMain(App& app, calculation::CalculationService& calculation);
    ~WinMain() override;
    // The window in existence, or nullptr: for tests and benchmarks.
    static WinMain* instance();

    // The shared prime list lives in the calculation service; it is read
    // only while no job runs.
    calculation::CalculationService& Calculation() const { return calculation_; }
    const calculation::CalculationCore& Nbres_Premiers() const { return calculation_; }

    // The typing state: which number field has the focus, and whether an
    // edit of a number field arms the typing delay.
    struct TypingState {
        bool FocusNbre = false;
        bool FocusBase = false;
        bool DrapTimerNbre = true;
    };
    TypingState& typing() { return typing_; }
    // Completion code of the last ended job: 3 factorization, 4 prime list.
    std::int16_t ThrNo() const { return ThrNo_; }

    // What App asks of the window: the preferences in and out of the
    // controls, and the controls that follow the busy flag.
    QWidget* widget() override { return this; }
    void applySettings(const PrefsFile::Settings& settings, int languageRow) override;
    void collectSettings(PrefsFile::Settings& settings) const override;
    void setControlsFree(bool free) override;

    // What the other windows ask of this one.
    bool formatAuto() const override;
    bool listSegmentSelected() const override;
    void setListSegmentSelected(bool selected) override;
    void startQuitTimer() override;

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
    void AskStopAndQuit() override;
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

    // The recalculation road: the typing delay runs ChangeNbre, which runs the
    // conversion driver, then the factorization start and the words driver.
    void TimerTempo_Action();
    void ChangeNbre();
    void ConvNbreBaseD();
    void ConvNbreLettresD();

    // Handlers of the number fields, the window and the controls that rerun a driver.
    void EditFieldNbre_TextChanged();
    void EditFieldBaseOrg_TextChanged();
    void EditFieldNbre_FocusReceived();
    void EditFieldBaseOrg_FocusReceived();
    void EditFieldNbre_FocusLost();
    void EditFieldBaseOrg_FocusLost();
    // Escape stops a running calculation once. The fields' handler returns
    // False (the key goes on); the window's returns True except for Tab.
    bool EditFieldNbre_KeyDown(int key);
    bool EditFieldBaseOrg_KeyDown(int key) { return EditFieldNbre_KeyDown(key); }
    bool Event_KeyDown(int key);
    // A currency name, an option or the language changed: the words again.
    void EditFieldMonnaies_TextChanged() { wordsSettingChanged(); }
    void EditFieldMonnaie_TextChanged() { wordsSettingChanged(); }
    void EditFieldCentimes_TextChanged() { wordsSettingChanged(); }
    void EditFieldCentime_TextChanged() { wordsSettingChanged(); }
    void CheckBoxMajusc_ValueChanged() { wordsSettingChanged(); }
    void CheckBoxTrUnion_ValueChanged() { wordsSettingChanged(); }
    void PopupMenuLg_SelectionChanged() { wordsSettingChanged(); }
    // A base or the alphabet changed: the conversion alone again.
    void PopupMenuBaseOrg_SelectionChanged() { baseSettingChanged(); }
    void PopupMenuBaseDest_SelectionChanged() { baseSettingChanged(); }
    void RadGrp09AZ_SelectionChanged() { baseSettingChanged(); }
    // Format Auto toggled: the numbers already shown take the new format.
    void CheckBoxFormatAuto_ValueChanged();
    void Event_Activated();

    // The four copy buttons; Alt or Ctrl held on the words button offers to reset the currency names.
    void PushButtonPressPapBOrg_Pressed();
    void PushButtonPressPapBDest_Pressed();
    void PushButtonPressPapPrem_Pressed();
    void PushButtonPressPapLettr_Pressed();

    // The factorization of the decimal field: the quick attempt on this
    // thread, or (forced, or below the last known prime) a job of the
    // calculation service; while another calculation runs it is refused with
    // one beep. DecompPremFin shows the factors or the invitation
    // to press Decompose. TimerThr_Action hands an ended job over once no
    // dialog of the program is open: code 3 here, code 4 to the prime list
    // window through the service's handedOver.
    void DecompPremDeb(bool force);
    void PushButtDecomposer_Pressed();
    void DecompPremFin(std::uint64_t n);
    void TimerThr_Action();

    // Whole days of 86 400 seconds since 1 January 1970, universal time.
    static double DayNumber(const QDateTime& date);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void bindEvents();
    void quitApplication();
    void bindCalculationEvents();
    void wordsSettingChanged();
    void baseSettingChanged();
    void bindTypingEvents();
    void bindWordsEvents();
    void Calculation_Finished(const calculation::JobResult& result);
    // Offers the Decompose button (a stopped attempt, a reported mismatch) or
    // withdraws it (a new factorization); it shows enabled only while the
    // controls are free.
    void offerDecomposer(bool offered);
    // A job left running when the window goes is stopped and waited for.
    void stopCalculationForGood();
    QString alphabet() const;
    bool isErrorText(const QString& text) const;

    // Size of the content area below the menu bar; the window keeps it.
    static constexpr int contentWidth = 550;
    static constexpr int contentHeight = 594;

    App& app_;
    calculation::CalculationService& calculation_;
    std::unique_ptr<Ui::WinMain> form_;
    // Timers and the update connection, made by the window beside its form.
    QTimer* TimerTempo = nullptr;
    QTimer* TimerVerMaJ = nullptr;
    QTimer* TimerQuit = nullptr;
    QTimer* TimerThr = nullptr;
    UrlConnection* URLCnctVerMaJ = nullptr;
    TypingState typing_;
    std::int16_t ThrNo_ = 0;
    // Deadline of the quick factorization attempt, in ticks.
    std::int64_t TicksFinCalc = 0;
    // Held from the start of a factorization until its result is shown.
    std::optional<calculation::CalculationService::Busy> factoring_;
    // The filter of the number fields' and the window's events: it reads the
    // window, so it goes before the window's controls do.
    QObject* numberFieldEvents_ = nullptr;
    std::vector<std::uint64_t> Nbre_Decompose;
    QString MemErrDecomp;
    QString MemErrConv;

    // Set once the program itself quits, so the close that follows is the
    // application's quit rather than a close of the window alone.
    bool appQuitting_ = false;
    bool memoryFull_ = false;
    // The Decompose button as the factorization flow leaves it (disabled at
    // design), and whether the interface last made the controls free.
    bool decomposerOffered_ = false;
    bool controlsFree_ = true;
    // True while Event_Opening runs: the quit timer waits for its end.
    bool opening_ = false;

    // The last texts seen by the number fields' TextChanged handlers.
    QString memMeTextNbre_;
    QString memMeTextBaseOrg_;
    // The factorization job this window waits for, and the ended job whose
    // hand-off TimerThr is carrying.
    std::uint64_t factorTicket_ = 0;
    calculation::JobResult handedResult_;
};
