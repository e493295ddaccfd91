#pragma once
// The prime list window: the user extends the shared prime list up to a bound,
// looks at a range of it, and chooses, saves or opens the prime file. At most
// one exists; it is made when first referred to and goes when it closes.
#include <QWidget>
#include <cstdint>

#include "folder_item.h"
#include "prime_list_window.h"
#include "ui_win_nbres_premiers.h"

class QLabel;
namespace calculation {
struct JobResult;
}

class WinNbresPremiers final : public QWidget, public PrimeListWindow, public Ui::WinNbresPremiersForm {
    Q_OBJECT

public:
    // The open window, made and opened when there is none.
    static WinNbresPremiers* instance();
    // The open window, or nullptr; never makes one.
    static WinNbresPremiers* openInstance();
    // Answers App's requests for the window by opening it.
    static void registerWithApp();

    ~WinNbresPremiers() override;

    // A member of the UI-blocker label set, or nullptr.
    QLabel* LabBlockUI(int index) const;

    void FaireListe(bool force, bool keepStart) override;
    void Btn_Fich(bool present, bool alt, bool shift) override;
    void ButtCalcPremsFin() override;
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
    void PushButtonFichier_Pressed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WinNbresPremiers();

    void Layout();
    void CreateControls();
    void alignListColumns();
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

    std::int64_t Ind_DerPrem = 0;
    // The growth job this window waits for; 0 when none.
    std::uint64_t calcTicket_ = 0;
    bool memoryFull_ = false;
    bool closingAllowed_ = false;
};
