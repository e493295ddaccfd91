// The window's side of the preferences and of the busy flag.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include "app.h"
#include "copy_button.h"
#include "radio_group.h"
#include "segmented_button.h"
#include "ui_win_main.h"
#include "win_main.h"

namespace {

// Rows come from a file that may have been edited by hand: a row the popup
// does not have leaves the popup as it is.
void setRow(QComboBox* popup, int row)
{
    if (row >= 0 && row < popup->count())
        popup->setCurrentIndex(row);
}

} // namespace

void WinMain::applySettings(const PrefsFile::Settings& s, int languageRow)
{
    form_->CheckBoxMajusc->setChecked(s.majuscule);
    form_->CheckBoxTrUnion->setChecked(s.traitUnion);
    form_->CheckBoxFormatAuto->setChecked(s.formatAuto);
    form_->SegButtListNb1ers->setSegmentSelected(0, s.listeVisible);
    app_.NbreNbPparLigne = s.nbPparLigne;
    // The defaults first, so that a row out of range leaves them in place.
    setRow(form_->PopupMenuBaseOrg, 14);
    setRow(form_->PopupMenuBaseOrg, s.baseOrg);
    setRow(form_->PopupMenuBaseDest, 0);
    setRow(form_->PopupMenuBaseDest, s.baseDest);
    form_->RadGrp09AZ->setSelectedIndex(s.base09AZ >= 0 && s.base09AZ < form_->RadGrp09AZ->count() ? s.base09AZ : 0);
    form_->EditFieldMonnaie->setText(s.monnaie);
    form_->EditFieldCentime->setText(s.centime);
    form_->EditFieldMonnaies->setText(s.monnaies);
    form_->EditFieldCentimes->setText(s.centimes);
    setRow(form_->PopupMenuLg, languageRow);
}

void WinMain::collectSettings(PrefsFile::Settings& s) const
{
    s.majuscule = form_->CheckBoxMajusc->isChecked();
    s.listeVisible = form_->SegButtListNb1ers->isSegmentSelected(0);
    s.nbPparLigne = app_.NbreNbPparLigne;
    s.baseOrg = form_->PopupMenuBaseOrg->currentIndex();
    s.baseDest = form_->PopupMenuBaseDest->currentIndex();
    s.base09AZ = form_->RadGrp09AZ->selectedIndex();
    s.formatAuto = form_->CheckBoxFormatAuto->isChecked();
    s.traitUnion = form_->CheckBoxTrUnion->isChecked();
    s.langue = form_->PopupMenuLg->currentText();
    s.monnaie = form_->EditFieldMonnaie->text();
    s.centime = form_->EditFieldCentime->text();
    s.monnaies = form_->EditFieldMonnaies->text();
    s.centimes = form_->EditFieldCentimes->text();
}

// The number field and the source-base field stay out: they remain usable
// during a calculation. The Decompose button is offered by the factorization
// flow; while the interface is busy it is disabled, and it comes back as that
// flow last left it.
void WinMain::setControlsFree(bool free)
{
    controlsFree_ = free;
    form_->PushButtDecomposer->setEnabled(decomposerOffered_ && controlsFree_);
    QWidget* const controls[] = {
        form_->EditFieldBaseDest,       form_->CheckBoxFormatAuto,     form_->PopupMenuBaseOrg,       form_->PopupMenuBaseDest,
        form_->RadGrp09AZ,              form_->TxtAreaDecomp1er,       form_->SegButtListNb1ers,      form_->TxtAreaLettres,
        form_->EditFieldMonnaies,       form_->EditFieldMonnaie,       form_->EditFieldCentimes,      form_->EditFieldCentime,
        form_->CheckBoxMajusc,          form_->CheckBoxTrUnion,        form_->PopupMenuLg,            form_->PushButtonPressPapBOrg,
        form_->PushButtonPressPapBDest, form_->PushButtonPressPapPrem, form_->PushButtonPressPapLettr,
    };
    for (QWidget* control : controls)
        control->setEnabled(free);
}

void WinMain::offerDecomposer(bool offered)
{
    decomposerOffered_ = offered;
    form_->PushButtDecomposer->setEnabled(decomposerOffered_ && controlsFree_);
}
