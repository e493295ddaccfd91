#pragma once
// The preferences dialog: the automatic update check and the volume of the
// program's sounds. It is modal, placed just below the top of the main window
// and centred on it; OK stores both settings in the application object,
// Cancel drops them. It is built anew at every opening and discarded when it
// closes.
//
// What it needs, and from whom: main() makes it, when App asks for it, with
// the application object (the update check setting AutoCheckUpdt, the sound
// volume, and the main window's place through App's list of windows).
#include <QDialog>
#include <memory>

#include "modal_close_guard.h"

class App;
class QLabel;

namespace Ui {
class WinPrefs;
}

class WinPrefs final : public QDialog {
    Q_OBJECT

public:
    // Builds the dialog and runs its opening.
    explicit WinPrefs(App& app);
    ~WinPrefs() override;

    // Shows the dialog modally; returns once it has closed (and is gone).
    void ShowModal();

    QLabel* LabBlockUI(int index) const;

    // The settings the dialog shows, read from the application object, and
    // written back to it.
    void applySettings();
    void collectSettings();

protected:
    void done(int result) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PushButtOk_Pressed();
    void PushButtAnnuler_Pressed();
    void SliderVol_ValueChanged(int value);

    bool Event_CancelClosing(bool appQuitting);
    void Event_Opening();
    void Event_Activated();

    App& app_;
    std::unique_ptr<Ui::WinPrefs> ui_;
    ModalCloseGuard guard_;
};
