#pragma once
// A stand-in for the main window: a plain widget holding controls of the
// classes and object names that App looks up, in their design state (popups
// filled as the window's opening fills them). Like the real window it takes its
// fixed size of 550 x 594 from a layout that Qt sets up only when asked to.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "radio_group.h"
#include "segmented_button.h"

inline std::unique_ptr<QWidget> makeFakeMainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("WinMain"));
    window->setProperty("NbreNbPparLigne", 0);
    QWidget* w = window.get();
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new QWidget(w);
    content->setFixedSize(550, 594);
    layout->addWidget(content);
    const auto named = [](QWidget* control, const char* name) {
        control->setObjectName(QLatin1String(name));
        return control;
    };
    for (const char* name : {"EditFieldNbre", "EditFieldBaseOrg", "EditFieldBaseDest", "EditFieldMonnaie",
                             "EditFieldMonnaies", "EditFieldCentime", "EditFieldCentimes"})
        named(new QLineEdit(w), name);
    for (const char* name : {"TxtAreaDecomp1er", "TxtAreaLettres"})
        named(new QTextEdit(w), name);
    for (const char* name : {"CheckBoxFormatAuto", "CheckBoxMajusc", "CheckBoxTrUnion"})
        named(new QCheckBox(w), name);
    for (const char* name : {"PushButtDecomposer", "PushButtonPressPapBOrg", "PushButtonPressPapBDest",
                             "PushButtonPressPapPrem", "PushButtonPressPapLettr"})
        named(new QPushButton(w), name);
    for (const char* name : {"PopupMenuBaseOrg", "PopupMenuBaseDest"}) {
        auto* popup = static_cast<QComboBox*>(named(new QComboBox(w), name));
        for (int base = 2; base <= 36; ++base)
            popup->addItem(QStringLiteral("en base %1").arg(base));
    }
    auto* language = static_cast<QComboBox*>(named(new QComboBox(w), "PopupMenuLg"));
    language->addItems({QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ch be")});
    named(new RadioGroup({QStringLiteral("01…89AB…YZ"), QStringLiteral("AB…YZ01…89")}, w), "RadGrp09AZ");
    auto* list = static_cast<SegmentedButton*>(named(new SegmentedButton(w), "SegButtListNb1ers"));
    list->addSegment(QStringLiteral("Liste Nb 1ers"), 100);
    return window;
}
