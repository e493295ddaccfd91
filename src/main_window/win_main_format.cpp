// The display format toggle: the numbers already on the screen follow "Format
// Auto" at once, as every new result does.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app.h"
#include "fncts.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "number_text.h"
#include "prime_list_window.h"
#include "segmented_button.h"
#include "ui_win_main.h"
#include "win_main.h"

void WinMain::CheckBoxFormatAuto_ValueChanged()
{
    // Start-up sets the box from the preferences before anything is shown.
    if (!Fncts::AinitProg)
        return;
    // The rewrites below are the program's own: they schedule no recalculation.
    Fncts::AinitProg = false;
    const bool grouped = form_->CheckBoxFormatAuto->isChecked();

    // A field being edited keeps its text until the user leaves it; error
    // texts and a decimal field that holds no number stay as they are.
    const QString decimal = form_->EditFieldNbre->text();
    if (!typing_.FocusNbre && platform::IsNumeric(decimal.toStdString()))
        form_->EditFieldNbre->setText(FormatNbre(decimal, grouped));
    const auto isError = [](const QString& text) {
        return text == Localisation::Txt_ErrNbre() || text == Localisation::Txt_ErrBase();
    };
    if (!typing_.FocusBase && !isError(form_->EditFieldBaseOrg->text()))
        form_->EditFieldBaseOrg->setText(FormatType(form_->EditFieldBaseOrg->text(), form_->PopupMenuBaseOrg->currentIndex() + 2, grouped));
    if (!isError(form_->EditFieldBaseDest->text()))
        form_->EditFieldBaseDest->setText(
            FormatType(form_->EditFieldBaseDest->text(), form_->PopupMenuBaseDest->currentIndex() + 2, grouped));

    // The factors are shown again in the new format.
    DecompPremDeb(false);

    // Only a window already open is told: asking App for it would open it.
    if (form_->SegButtListNb1ers->isSegmentSelected(0))
        if (PrimeListWindow* primeList = app_.openPrimeListWindow())
            primeList->setNumberFormat(grouped);

    Fncts::AinitProg = true;
}
