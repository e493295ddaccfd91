#include "fncts_open.h"

#include <QDir>
#include <QFileInfo>

#include "fncts_dialogs.h"
#include "fncts_sound.h"
#include "localisation.h"
#include "seams.h"

namespace Fncts {

void OpenUrl(const QUrl& url)
{
    // Without a launcher for the address Qt only writes a line on stderr,
    // which a user of the desktop never sees.
    if (Seams::urlOpener().openUrl(url))
        return;

    QString message;
    QString where;
    if (url.scheme() == QLatin1String("mailto")) {
        message = Localisation::Txt_EcrireMailImposs();
        where = url.path(QUrl::FullyDecoded);
    } else if (url.isLocalFile()) {
        where = QDir::toNativeSeparators(url.toLocalFile());
        message = QFileInfo(where).isDir() ? Localisation::Txt_OuvrDossImposs() : Localisation::Txt_OuvrFichImposs();
    } else {
        message = Localisation::Txt_OuvrPageImposs();
        where = url.toDisplayString();
    }
    BeepNbT(1);
    MyDialogBox(message, where, Localisation::Btn_Ok(), QString(), QString(), 1, nullptr);
}

} // namespace Fncts
