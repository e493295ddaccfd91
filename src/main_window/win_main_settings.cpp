// The window's side of the preferences and of the busy flag.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include "copy_button.h"
#include "radio_group.h"
#include "segmented_button.h"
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
    CheckBoxMajusc->setChecked(s.majuscule);
    CheckBoxTrUnion->setChecked(s.traitUnion);
    CheckBoxFormatAuto->setChecked(s.formatAuto);
    SegButtListNb1ers->setSegmentSelected(0, s.listeVisible);
    NbreNbPparLigne = s.nbPparLigne;
    // The defaults first, so that a row out of range leaves them in place.
    setRow(PopupMenuBaseOrg, 14);
    setRow(PopupMenuBaseOrg, s.baseOrg);
    setRow(PopupMenuBaseDest, 0);
    setRow(PopupMenuBaseDest, s.baseDest);
    RadGrp09AZ->setSelectedIndex(s.base09AZ >= 0 && s.base09AZ < RadGrp09AZ->count() ? s.base09AZ : 0);
    EditFieldMonnaie->setText(s.monnaie);
    EditFieldCentime->setText(s.centime);
    EditFieldMonnaies->setText(s.monnaies);
    EditFieldCentimes->setText(s.centimes);
    setRow(PopupMenuLg, languageRow);
}

void WinMain::collectSettings(PrefsFile::Settings& s) const
{
    s.majuscule = CheckBoxMajusc->isChecked();
    s.listeVisible = SegButtListNb1ers->isSegmentSelected(0);
    s.nbPparLigne = NbreNbPparLigne;
    s.baseOrg = PopupMenuBaseOrg->currentIndex();
    s.baseDest = PopupMenuBaseDest->currentIndex();
    s.base09AZ = RadGrp09AZ->selectedIndex();
    s.formatAuto = CheckBoxFormatAuto->isChecked();
    s.traitUnion = CheckBoxTrUnion->isChecked();
    s.langue = PopupMenuLg->currentText();
    s.monnaie = EditFieldMonnaie->text();
    s.centime = EditFieldCentime->text();
    s.monnaies = EditFieldMonnaies->text();
    s.centimes = EditFieldCentimes->text();
}

// The number field, the source-base field and the Decompose button stay out:
// the two fields remain usable during a calculation, and the button belongs to
// the factorization flow.
void WinMain::setControlsFree(bool free)
{
    QWidget* const controls[] = {
        EditFieldBaseDest,       CheckBoxFormatAuto,     PopupMenuBaseOrg,       PopupMenuBaseDest,
        RadGrp09AZ,              TxtAreaDecomp1er,       SegButtListNb1ers,      TxtAreaLettres,
        EditFieldMonnaies,       EditFieldMonnaie,       EditFieldCentimes,      EditFieldCentime,
        CheckBoxMajusc,          CheckBoxTrUnion,        PopupMenuLg,            PushButtonPressPapBOrg,
        PushButtonPressPapBDest, PushButtonPressPapPrem, PushButtonPressPapLettr,
    };
    for (QWidget* control : controls)
        control->setEnabled(free);
}
