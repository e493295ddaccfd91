// A program the save tests start, so that a real operating-system failure
// meets a real save without touching the test itself:
//
//   zv_limited_save [--fsize BYTES] [--no-privileges] bytes PATH COUNT
//       saves COUNT bytes to PATH in writes of 1000; exits 0 when saved, 1 not
//   zv_limited_save [--fsize BYTES] [--no-privileges] prefs FOLDER
//       the preferences saved into FOLDER by App; prints each beep and each
//       message box on a line of its own
//
// --fsize sets the limit on the size of any file the program writes (writes
// past it fail with EFBIG, the signal being ignored); --no-privileges drops
// every capability, so that even the superuser meets a folder's permissions.
#include <QApplication>
#include <QIODevice>
#include <QTextStream>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app.h"
#include "fakes.h"
#include "fncts_flags.h"
#include "safe_save.h"

namespace {

bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool dropPrivileges()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

int saveBytes(const QString& path, qint64 count)
{
    const bool saved = Fncts::SaveAtomically(path, [count](QIODevice& device) {
        const QByteArray chunk(1000, 'n');
        for (qint64 left = count; left > 0; left -= chunk.size())
            if (device.write(chunk.constData(), std::min<qint64>(left, chunk.size())) < 0)
                return false;
        return true;
    });
    return saved ? 0 : 1;
}

int savePrefs(const QString& folder)
{
    TestSupport::SeamFakes seams;
    Fncts::DossierPref = FolderItem(folder);
    App app;
    app.DateDuJour = QDateTime(QDate(2024, 3, 10), QTime(12, 0));
    app.PrefsSauver(false);
    QTextStream out(stdout);
    for (int i = 0; i < seams.beeper.count(); ++i)
        out << "beep\n";
    for (const QString& text : seams.dialogs.messageBoxes)
        out << "message " << text.split(QLatin1Char('\n')).join(QLatin1Char('|')) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--fsize")) {
        if (!limitFileSize(args.value(1).toULongLong()))
            return 2;
        args = args.mid(2);
    }
    if (args.value(0) == QLatin1String("--no-privileges")) {
        if (!dropPrivileges())
            return 2;
        args = args.mid(1);
    }
    if (args.value(0) == QLatin1String("bytes") && args.size() == 3)
        return saveBytes(args.at(1), args.at(2).toLongLong());
    if (args.value(0) == QLatin1String("prefs") && args.size() == 2)
        return savePrefs(args.at(1));
    return 2;
}
