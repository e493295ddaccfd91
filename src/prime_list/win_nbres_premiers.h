#pragma once
// The prime list window: the user extends the shared prime list up to a bound,
// looks at a range of it, and chooses, saves or opens the prime file. At most
// one is open; a new one is made at each opening and goes when it closes.
//
// What it needs, and from whom: main() makes it, when App asks for it, with
// the application object (the prime file FichNbPrems, its place WinNBP, the
// primes per line NbreNbPparLigne, the largest number NbreMax, the quit flags,
// and through MainWindow the main window's Format Auto, list segment, quit
// timer and stop-and-quit question) and the calculation service (the list,
// the growth job and its hand-over, the busy flag CalculEnCours, ThrPn1). It
// opens the progress window for its file button. App reaches it through
// PrimeListWindow.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "calculation_service.h"
#include "folder_item.h"
#include "prime_list_window.h"

class App;
class MainWindow;
class QLabel;
namespace Ui {
class WinNbresPremiersForm;
}

class WinNbresPremiers final : public QWidget, public PrimeListWindow {
    Q_OBJECT

public:
    // Makes a window and runs its opening, which shows it.
    static WinNbresPremiers* open(App& app, calculation::CalculationService& calculation);

    WinNbresPremiers(App& app, calculation::CalculationService& calculation);
    ~WinNbresPremiers() override;

    // A member of the UI-blocker label set, or nullptr.
    QLabel* LabBlockUI(int index) const;

    void FaireListe(bool force, bool keepStart) override;
    void Btn_Fich(bool present, bool alt, bool shift) override;
    void setNumberFormat(bool grouped) override;
    QWidget* widget() override { return this; }
    void setControlsFree(bool free) override;

    void Event_Opening();
    // True cancels the close. appQuitting: the application as a whole quits.
    bool Event_CancelClosing(bool appQuitting);
    // True: the key was handled.
    bool Event_KeyDown(int key);
    void Event_Activated();

    bool EditFieldFin_KeyDown(int key);
    bool EditFieldAffDu_KeyDown(int key);
    bool EditFieldAffAu_KeyDown(int key);
    void PushButtonCalcPrems_Pressed();
    // Ends the window's calculation on the interface thread (completion code 4).
    void ButtCalcPremsFin();
    void PushButtonFichier_Pressed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void CreateControls();
    // Sets the list's columns for primes of up to digits digits.
    void alignListColumns(int digits);
    void DefNbreNbPparLigne();
    void labelFileButton();
    // Through the progress window: the prime file replaces the list; the list
    // is written to target, which becomes the prime file once it is there whole.
    void loadPrimeFile();
    void savePrimeFile(const FolderItem& target);
    void startCalculation(std::uint64_t bound);
    void Calculation_HandedOver(const calculation::JobResult& result);
    void allowedClose();
    void forget();
    MainWindow& mainWindow() const;

    App& app_;
    calculation::CalculationService& calculation_;
    std::unique_ptr<Ui::WinNbresPremiersForm> ui_;
    // Held from the start of the window's calculation until its end.
    std::optional<calculation::CalculationService::Busy> calculating_;
    std::int64_t Ind_DerPrem = 0;
    // The growth job this window waits for; 0 when none.
    std::uint64_t calcTicket_ = 0;
    bool memoryFull_ = false;
    bool closingAllowed_ = false;
};
