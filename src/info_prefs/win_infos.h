#pragma once
// The information window: the program's icon, name, version and copyright,
// its information text, the maker's links, the donation buttons and the
// development tool's logo. It is modal and leaves only through its own
// buttons; it is built anew at every opening and discarded when it closes.
//
// What it needs, and from whom: main() makes it, when App asks for it, with
// the application object (the icon and logos, the donation flag DejaDonne).
#include <QDialog>
#include <memory>

#include "modal_close_guard.h"

class App;
class QLabel;
class QPainter;
class QUrl;

namespace Ui {
class WinInfos;
}

class WinInfos final : public QDialog {
    Q_OBJECT

public:
    // Builds the window and runs its opening.
    explicit WinInfos(App& app);
    ~WinInfos() override;

    // Shows the window modally; returns once it has closed (and is gone).
    void ShowModal();
    // The start-up's appeal for a donation: the appeal in place of the
    // information text, its first line styled, the "already given" button
    // shown; then the window is shown modally.
    void ShowDonationAppeal();

    QLabel* LabBlockUI(int index) const;

    // The subject of the mail link: the program, its version and its build.
    static QString MailSubject();

protected:
    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BoutonOk_Pressed();
    // Shared by the links, the donation button and the logo.
    void Web2_MouseEnter(QWidget* control);
    void Web2_MouseExit(QWidget* control);
    bool Web2_MouseDown();
    void Web2_MouseUp(const QPointF& at);
    bool Web1_MouseDown();
    void Web1_MouseUp(const QPointF& at);
    bool Email2_MouseDown();
    void Email2_MouseUp(const QPointF& at);
    bool Email1_MouseDown();
    void Email1_MouseUp(const QPointF& at);
    bool CanvDevLogo_MouseDown();
    void CanvDevLogo_MouseUp(const QPointF& at);
    void BevButtDon_Pressed();
    void BevButtDejDon_Pressed();
    void CanvDevLogo_Paint(QPainter& g);
    void CanvIcon_Paint(QPainter& g);

    void Event_Opening();
    bool Event_CancelClosing(bool appQuitting);
    void Event_Activated();
    void FermeFentr();

    // The release test of a link: only a release inside the control, edges
    // included, after a press on it, opens the link.
    void releaseOnLink(QWidget* control, bool& pressFlag, const QPointF& at, const QUrl& link);

    App& app_;
    std::unique_ptr<Ui::WinInfos> ui_;
    ModalCloseGuard guard_;
    bool OnWeb2 = false;
    bool OnEmail2 = false;
    bool OnDevLogo = false;
    bool OnWeb1 = false;
    bool OnEmail1 = false;
};
