#pragma once
// Finds a window's control, timer or connection by its object name, which the
// forms (and the windows, for what they make beside their form) guarantee. A
// name that is not there ends the test run at once, naming it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>

#include "bevel_button.h"
#include "canvas.h"
#include "copy_button.h"
#include "formatted_field.h"
#include "masked_line_edit.h"
#include "progress_wheel.h"
#include "radio_group.h"
#include "result_area.h"
#include "segmented_button.h"
#include "url_connection.h"

namespace TestSupport {

template <class T>
T* child(const QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

} // namespace TestSupport
