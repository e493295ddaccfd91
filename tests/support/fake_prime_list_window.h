#pragma once
// A stand-in for the prime list window as the main window and the menus see
// it: answers App's request for the window by opening one, registers with App
// while it is open, and counts what it is asked to do.
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "app.h"
#include "prime_list_window.h"

namespace TestSupport {

class FakePrimeListWindow final : public QWidget, public PrimeListWindow {
public:
    FakePrimeListWindow() { App::instance()->registerWindow(this); }
    ~FakePrimeListWindow() override { App::instance()->unregisterWindow(this); }

    QWidget* widget() override { return this; }
    void setControlsFree(bool) override {}
    void FaireListe(bool force, bool keepStart) override { lists.push_back({force, keepStart}); }
    void Btn_Fich(bool, bool, bool) override { ++fileButtons; }
    void setNumberFormat(bool grouped) override { formats.push_back(grouped); }

    struct Listing {
        bool force;
        bool keepStart;
        bool operator==(const Listing&) const = default;
    };
    std::vector<Listing> lists;
    std::vector<bool> formats;
    int fileButtons = 0;

    // While it exists, App's requests for the window open a fake one; the
    // last one made is `opened`.
    class Factory {
    public:
        Factory()
        {
            connection_ = QObject::connect(App::instance(), &App::primeListWindowRequested, [this] {
                opened = new FakePrimeListWindow;
                opened->setAttribute(Qt::WA_DeleteOnClose);
                opened->show();
                ++made;
            });
        }
        ~Factory()
        {
            QObject::disconnect(connection_);
            delete opened.data();
        }
        QPointer<FakePrimeListWindow> opened;
        int made = 0;

    private:
        QMetaObject::Connection connection_;
    };

protected:
    void closeEvent(QCloseEvent* event) override
    {
        App::instance()->unregisterWindow(this);
        event->accept();
    }
};

} // namespace TestSupport
