// Replacing a file whole or not at all: real failures of the operating system
// (a file-size limit, a folder that cannot be written) are met by a program
// of their own, so that nothing here runs under the limit; a sync to disk
// that fails is met here.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "failing_sync.h"
#include "safe_save.h"

namespace {

// The marker keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check here leaves only this helper: the test is marked as failed, but its caller runs
// on. The file is closed on return, so the bytes are written out before a save starts.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden entries are listed too, so a temporary file left behind shows up even under a name with a
// leading dot.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    void replacesTheFileWhole();
    void givingUpKeepsTheOldFile();
    void failuresKeepTheOldFile_data();
    void failuresKeepTheOldFile();
    void aFailedSyncKeepsTheOldFile_data();
    void aFailedSyncKeepsTheOldFile();
    void aFolderAtThePathIsNotReplaced();
};

void TestSafeSave::replacesTheFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    // The old content is longer than the 13 new bytes, so writing over it in place without
    // truncating would leave a tail of x.
    writeFile(path, QByteArray(5000, 'x'));
    QVERIFY(Fncts::SaveAtomically(path, [](QIODevice& device) {
        return device.write("first, ") == 7 && device.write("second") == 6;
    }));
    QCOMPARE(contents(path), QByteArray("first, second"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("saved.txt")});

    // The path need not exist beforehand: with no old file to replace, the save creates one.
    const QString fresh = dir.filePath(QStringLiteral("new.txt"));
    QVERIFY(Fncts::SaveAtomically(fresh, [](QIODevice& device) { return device.write("x") == 1; }));
    QCOMPARE(contents(fresh), QByteArray("x"));
}

void TestSafeSave::givingUpKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    writeFile(path, "old");
    QVERIFY(!Fncts::SaveAtomically(path, [](QIODevice& device) {
        // The callback gives up after writing, not before, so a save that wrote straight to the
        // path would already have lost the old text.
        device.write(QByteArray(100'000, 'n'));
        return false;
    }));
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("saved.txt")});
}

void TestSafeSave::failuresKeepTheOldFile_data()
{
    QTest::addColumn<QStringList>("limits");   // options of the saving program
    QTest::addColumn<int>("count");             // bytes it writes
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("saved");
    QTest::newRow("within a size limit") << QStringList{"--fsize", "8192"} << 8000 << true << true;
    // A write can be accepted into a buffer and fail only when flushed, so success of the
    // callback's writes is not enough.
    QTest::newRow("past a size limit, in the buffer") << QStringList{"--fsize", "4096"} << 5000 << true << false;
    QTest::newRow("past a size limit, many writes") << QStringList{"--fsize", "4096"} << 200'000 << true << false;
    // Permission bits do not stop root, so this row also has the program run with --no-privileges.
    QTest::newRow("folder not writable") << QStringList{"--no-privileges"} << 10 << false << false;
}

void TestSafeSave::failuresKeepTheOldFile()
{
    QFETCH(QStringList, limits);
    QFETCH(int, count);
    QFETCH(bool, folderWritable);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/saved.txt");
    const QByteArray old = QByteArray("the old file\n").repeated(30);
    writeFile(path, old);
    // Without write permission the folder can still be entered and read, but no file can be
    // created or renamed in it.
    if (!folderWritable)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    // A file-size limit holds for a whole process, so it is set in a child and the test's own
    // files stay free of it.
    QProcess program;
    program.start(QStringLiteral(ZV_LIMITED_SAVE), limits + QStringList{"bytes", path, QString::number(count)});
    QVERIFY(program.waitForFinished(30'000));
    // Restored before the comparisons, because a failing one returns at once and the temporary
    // folder could then not be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Going past the limit raises SIGXFSZ, which kills a process by default. The program must
    // instead meet a failed write and exit with 1.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), saved ? 0 : 1);

    QCOMPARE(contents(path), saved ? QByteArray(count, 'n') : old);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("saved.txt")});
}

void TestSafeSave::aFailedSyncKeepsTheOldFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("failures");   // calls that fail; -1: all
    QTest::addColumn<bool>("saved");
    QTest::newRow("disk error") << EIO << -1 << false;
    // A file system may put off allocating space, so writes succeed and the shortage is reported
    // only by the sync.
    QTest::newRow("disk full, told at the sync") << ENOSPC << -1 << false;
    QTest::newRow("quota, told at the sync") << EDQUOT << -1 << false;
    // An interruption is no disk fault: the first call fails with EINTR, the sync is tried again
    // and the save succeeds.
    QTest::newRow("interrupted once") << EINTR << 1 << true;
}

void TestSafeSave::aFailedSyncKeepsTheOldFile()
{
    QFETCH(int, error);
    QFETCH(int, failures);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.txt"));
    const QByteArray old = QByteArray("the old file\n").repeated(30);
    writeFile(path, old);
    const QByteArray fresh(100'000, 'n');

    // Set up after writeFile, so the old file is in place before any sync is made to fail.
    const TestSupport::FailingSync sync(error, failures);
    QCOMPARE(Fncts::SaveAtomically(path, [&fresh](QIODevice& device) { return device.write(fresh) == fresh.size(); }),
             saved);
    // Shows that the sync was reached. Without this, the interrupted row would also pass if
    // nothing were ever synced.
    QVERIFY(sync.calls() > 0);
    QCOMPARE(contents(path), saved ? fresh : old);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("saved.txt")});
}

// A folder in the way makes the save fail although the callback succeeds, and what the folder
// holds must survive.
void TestSafeSave::aFolderAtThePathIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkdir(path));
    writeFile(path + QStringLiteral("/inside.txt"), "kept");
    QVERIFY(!Fncts::SaveAtomically(path, [](QIODevice& device) { return device.write("x") == 1; }));
    QCOMPARE(contents(path + QStringLiteral("/inside.txt")), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safe_save.moc"
