#pragma once
// What the information window's and the preferences dialog's tests share: the
// seams faked, the application object with the sounds and pictures made by
// the build, a driver for modal windows, and the interface free.
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "modal_driver.h"

namespace InfoPrefsTests {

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

    TestSupport::SeamFakes seams;
    TestSupport::ModalDriver modals;
    App app;
};

} // namespace InfoPrefsTests
