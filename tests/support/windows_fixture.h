#pragma once
// What the information window's and the preferences dialog's tests share: the
// seams faked, the application object with the sounds and pictures made by
// the build, a driver for modal windows, and the interface free.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "modal_driver.h"
#include "win_infos.h"
#include "win_prefs.h"

namespace WindowsTests {

// The build writes the resources beside the program, in bin/; the tests run
// from their own folder next to it.
inline QString builtResources()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/resources"));
}

struct WindowsFixture {
    WindowsFixture()
    {
        app.setResourcesFolder(builtResources());
        Fncts::DrapMenu = true;
    }

    // The window of that class that is open, or nullptr.
    template <class Window>
    static Window* existing()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(top))
                return window;
        return nullptr;
    }

    // The window of that class that is open, or a new one as main() makes it.
    template <class Window>
    Window* open()
    {
        if (Window* window = existing<Window>())
            return window;
        return new Window(app);
    }

    TestSupport::SeamFakes seams;
    TestSupport::ModalDriver modals;
    App app;
};

} // namespace InfoPrefsTests
