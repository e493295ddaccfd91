#pragma once
// The preferences dialog: the automatic update check and the volume of the
// program's sounds. It is modal, placed just below the top of the main window
// and centred on it; OK stores both settings in the application object,
// Cancel drops them. It is built anew at every opening and discarded when it
// closes.
#include <QDialog>
#include <memory>

#include "modal_close_guard.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace Ui {
class WinPrefs;
}

class WinPrefs final : public QDialog {
    Q_OBJECT

public:
    // The open dialog, or a new one whose opening has run.
    static WinPrefs* instance();
    ~WinPrefs() override;

    // Shows the dialog modally; returns once it has closed (and is gone).
    void ShowModal();

    QPushButton* PushButtOk() const;
    QPushButton* PushButtAnnuler() const;
    QCheckBox* CheckBoxAutoUpdt() const;
    QLabel* LabBlockUI(int index) const;
    QLabel* StTextVolume() const;
    QSlider* SliderVol() const;

    // The settings the dialog shows, read from the application object, and
    // written back to it.
    void applySettings();
    void collectSettings();

protected:
    void done(int result) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WinPrefs();

    void PushButtOk_Pressed();
    void PushButtAnnuler_Pressed();
    void SliderVol_ValueChanged(int value);

    bool Event_CancelClosing(bool appQuitting);
    void Event_Opening();
    void Event_Activated();

    std::unique_ptr<Ui::WinPrefs> ui_;
    ModalCloseGuard guard_;
};
