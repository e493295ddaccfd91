#pragma once
// A stand-in for the main window as App sees it: a plain widget whose
// "controls" are a settings record. applySettings() writes the settings the
// window keeps into it, collectSettings() reads them back, and the busy flag
// is recorded. Like the real window it takes its fixed size of 550 x 594 from
// a layout that Qt sets up only when asked to.
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include "main_window.h"

namespace TestSupport {

class FakeMainWindow final : public QWidget, public MainWindow {
public:
    FakeMainWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* content = new QWidget(this);
        content->setFixedSize(550, 594);
        layout->addWidget(content);
        // The design state of the controls that have no default of their own.
        controls.majuscule = false;
        controls.traitUnion = false;
        controls.listeVisible = false;
        controls.langue = QStringLiteral("en");
    }

    QWidget* widget() override { return this; }
    bool formatAuto() const override { return controls.formatAuto; }
    bool listSegmentSelected() const override { return controls.listeVisible; }
    void setListSegmentSelected(bool selected) override { controls.listeVisible = selected; }
    void AskStopAndQuit() override {}
    void startQuitTimer() override {}

    void applySettings(const PrefsFile::Settings& s, int languageRow) override
    {
        const QString language = controls.langue;
        copyKept(s, controls);
        controls.langue = languageRow >= 0 ? languages.value(languageRow) : language;
        appliedLanguageRow = languageRow;
        ++applied;
    }

    void collectSettings(PrefsFile::Settings& s) const override { copyKept(controls, s); }

    void setControlsFree(bool value) override
    {
        free = value;
        ++freeCalls;
    }

    PrefsFile::Settings controls;   // only the settings the window keeps are used
    int applied = 0;
    int appliedLanguageRow = -2;
    bool free = false;
    int freeCalls = 0;

private:
    static void copyKept(const PrefsFile::Settings& from, PrefsFile::Settings& to)
    {
        to.majuscule = from.majuscule;
        to.listeVisible = from.listeVisible;
        to.nbPparLigne = from.nbPparLigne;
        to.baseOrg = from.baseOrg;
        to.baseDest = from.baseDest;
        to.base09AZ = from.base09AZ;
        to.formatAuto = from.formatAuto;
        to.traitUnion = from.traitUnion;
        to.langue = from.langue;
        to.monnaie = from.monnaie;
        to.centime = from.centime;
        to.monnaies = from.monnaies;
        to.centimes = from.centimes;
    }

    const QStringList languages{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ch be")};
};

} // namespace TestSupport
