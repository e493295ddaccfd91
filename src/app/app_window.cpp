#include "app_window.h"

#include "app.h"

// A window destroyed while still registered (a test's, or one that never
// closed) leaves no dangling entry behind.
AppWindow::~AppWindow()
{
    if (App* app = App::instance())
        app->unregisterWindow(this);
}
