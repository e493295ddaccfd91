/*
 * Checks the lookup and creation of the preferences folder and the removal of files and folder
 * trees, on real entries below a temporary directory. Before each test init() points
 * XDG_CONFIG_HOME at an empty folder and resets Fncts::DossierPref and Fncts::ArretUrg, the
 * globals shared with the tested functions. The folder tests lay out older or conflicting entries,
 * call DefDossAppDataPref and then look at its result and at the disk. Where order or failure
 * matters, the removal tests pass a callback that logs each path it is asked to remove.
 */
#include <QtTest>

#include <filesystem>
#include <memory>

#include "fakes.h"
#include "fncts_flags.h"
#include "fncts_paths.h"

namespace {

const QString kPrefsName = QStringLiteral("fr.Pellowin.Zorvane Datas");

// Makes the missing parent folders too. A failed QVERIFY here marks the test as failed but returns
// only from this helper, so the caller still runs on.
void makeFile(const QString& path, const QByteArray& content = "x")
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// exists() follows links and is false for one whose target is gone; isSymLink() makes such a
// dangling link count as present.
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

class TestPrefFolder : public QObject {
    Q_OBJECT

private:
    // Replacing the pointer in init() deletes the previous test's directory with all it holds.
    std::unique_ptr<QTemporaryDir> dir_;
    QString base_;
    QString config_;

private slots:
    void init()
    {
        // A fresh config folder of our own for each test, reached through XDG.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Links within the temporary path are resolved once here, so base_ is a fixed prefix that
        // the removal tests can cut off by length.
        base_ = QDir(dir_->path()).canonicalPath();
        config_ = base_ + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(config_));
        // The variable lasts for the whole process, so setting it here also undoes the change made
        // by a test that pointed it elsewhere.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_));
        // Some tests end with ArretUrg true, and a removal that honours it would then fail in the
        // next test without removing anything.
        Fncts::DossierPref = FolderItem();
        Fncts::ArretUrg = false;
    }

    void createsFolderOnFirstRun()
    {
        TestSupport::SeamFakes fakes;
        QVERIFY(Fncts::DefDossAppDataPref());
        QCOMPARE(Fncts::DossierPref, FolderItem(config_ + QLatin1Char('/') + kPrefsName));
        QVERIFY(QFileInfo(Fncts::DossierPref.path()).isDir());
        QCOMPARE(fakes.beeper.count(), 0);
        QVERIFY(fakes.dialogs.messageBoxes.isEmpty());
    }

    void createsMissingConfigFolder()
    {
        // Two levels are missing here, "not yet" and "config", so making only the last one would
        // not be enough.
        config_ = base_ + QStringLiteral("/not yet/config");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_));
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(QFileInfo(config_ + QLatin1Char('/') + kPrefsName).isDir());
    }

    // When both folders exist the current one wins: its file is not overwritten, and the older
    // folder stays where it is.
    void keepsExistingFolder()
    {
        makeFile(config_ + '/' + kPrefsName + "/Zorvane Prefs.txt", "kept");
        makeFile(config_ + "/Zorvane/Zorvane Prefs.txt", "older");
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(QFileInfo::exists(config_ + "/Zorvane/Zorvane Prefs.txt"));
        QFile prefs(config_ + '/' + kPrefsName + "/Zorvane Prefs.txt");
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        QCOMPARE(prefs.readAll(), QByteArray("kept"));
    }

    void takesOverOlderFolder_data()
    {
        QTest::addColumn<bool>("olderIsFolder");
        QTest::newRow("folder") << true;
        QTest::newRow("file") << false;
    }

    void takesOverOlderFolder()
    {
        QFETCH(bool, olderIsFolder);
        // The folder row makes Zorvane a folder with a file in it; the file row makes Zorvane
        // itself a plain file.
        makeFile(olderIsFolder ? config_ + "/Zorvane/Zorvane Prefs.txt" : config_ + "/Zorvane", "older");
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(QFileInfo(config_ + '/' + kPrefsName).isDir());
        // A folder is taken over with its contents; a file is left alone.
        QCOMPARE(entryExists(config_ + "/Zorvane"), !olderIsFolder);
        QCOMPARE(QFileInfo::exists(config_ + '/' + kPrefsName + "/Zorvane Prefs.txt"), olderIsFolder);
    }

    void fileInPlaceOfFolderIsNoPreferencesFolder()
    {
        makeFile(config_ + '/' + kPrefsName, "not a folder");
        QVERIFY(!Fncts::DefDossAppDataPref());
    }

    void renamesOlderLinkNotItsTarget()
    {
        const QString outside = base_ + QStringLiteral("/elsewhere/Zorvane");
        makeFile(outside + "/Zorvane Prefs.txt");
        QVERIFY(QFile::link(outside, config_ + "/Zorvane"));

        QVERIFY(Fncts::DefDossAppDataPref());
        // The target must still be at its old place: only the link changes its name, and it goes
        // on pointing to the same folder.
        QVERIFY(QFileInfo(outside).isDir());
        QVERIFY(!entryExists(config_ + "/Zorvane"));
        QCOMPARE(QFileInfo(config_ + '/' + kPrefsName).symLinkTarget(), outside);
    }

    // The first argument is where the preferences folder must end up, the second where an older
    // one is looked for. The older folder is renamed within its own parent, so the one made in
    // appData starts empty.
    void olderFolderOfAnotherPlaceKeepsItsContents()
    {
        const FolderItem appData(base_ + "/appdata");
        const FolderItem prefs(base_ + "/prefs");
        QVERIFY(QDir().mkpath(appData.path()));
        makeFile(prefs.path() + "/Zorvane/Zorvane Prefs.txt");

        QVERIFY(Fncts::DefDossAppDataPref(appData, prefs));
        QVERIFY(QFileInfo::exists(prefs.path() + '/' + kPrefsName + "/Zorvane Prefs.txt"));
        QCOMPARE(Fncts::DossierPref, appData.child(kPrefsName));
        QVERIFY(QDir(Fncts::DossierPref.path()).isEmpty());
    }

    void failsSilentlyWithoutAppDataFolder()
    {
        TestSupport::SeamFakes fakes;
        // Set to a real folder first, so that the nil check below proves that the failed call
        // cleared it.
        Fncts::DossierPref = FolderItem(config_);
        QVERIFY(!Fncts::DefDossAppDataPref(FolderItem(), FolderItem()));
        QVERIFY(Fncts::DossierPref.isNil());
        QVERIFY(!Fncts::DefDossAppDataPref(FolderItem(base_ + "/missing"), FolderItem()));
        QCOMPARE(fakes.beeper.count(), 0);
        QVERIFY(fakes.dialogs.messageBoxes.isEmpty());
    }

    void reportsFolderError()
    {
        TestSupport::SeamFakes fakes;
        TestSupport::ManualTickSource clock;
        // The clock moves one tick at each reading, so the pauses between beeps end without real
        // waiting.
        clock.setAutoAdvance(1);
        // A config "folder" that is a file: the preferences folder cannot be made in it.
        makeFile(base_ + "/config-file");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base_ + "/config-file"));

        QVERIFY(!Fncts::DefDossAppDataPref());
        QCOMPARE(fakes.beeper.count(), 3);
        QCOMPARE(fakes.dialogs.messageBoxes,
                 QStringList("Error ! Please contact the authors.\n"
                             "DefDossAppDataPref, problem while creating Preferences folder!"));
    }

    void givesProgramFolder()
    {
        QCOMPARE(Fncts::RetDossCetApp().path(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    }

    void removesFile()
    {
        makeFile(base_ + "/f.txt");
        // RemoveFileOrFolder returns true on failure, hence the negation. Its second argument
        // tells whether ArretUrg is honoured.
        QVERIFY(!Fncts::RemoveFileOrFolder(FolderItem(base_ + "/f.txt"), false));
        QVERIFY(!entryExists(base_ + "/f.txt"));
    }

    void removesTreeFilesFirstThenSubfoldersThenItself()
    {
        // b.txt is made before a.txt, so the expected order is by name and not by creation. In
        // each folder the files go first, then each subfolder with its contents, and the folder
        // itself last.
        makeFile(base_ + "/t/b.txt");
        makeFile(base_ + "/t/a.txt");
        makeFile(base_ + "/t/s1/x.txt");
        makeFile(base_ + "/t/s1/deep/y.txt");
        makeFile(base_ + "/t/s2/.hidden");
        QStringList order;
        const auto recordingRemover = [&](const std::filesystem::path& entry) {
            // Cuts off base_ and the slash after it: with a base_ of "/tmp/q", 6 characters,
            // mid(7) turns "/tmp/q/t/a.txt" into "t/a.txt".
            order.append(QFile::decodeName(entry.c_str()).mid(base_.size() + 1));
            std::error_code error;
            // This removes a folder only if it is empty, and the error_code form reports a refusal
            // without throwing. A folder asked for too early would therefore stay and fail the
            // last check.
            std::filesystem::remove(entry, error);
        };

        QVERIFY(!Fncts::RemoveFileOrFolder(FolderItem(base_ + "/t"), true, recordingRemover));
        QCOMPARE(order, (QStringList{"t/a.txt", "t/b.txt", "t/s1/x.txt", "t/s1/deep/y.txt", "t/s1/deep",
                                     "t/s1", "t/s2/.hidden", "t/s2", "t"}));
        QVERIFY(!entryExists(base_ + "/t"));
    }

    void leavesWhatLinksStandForUntouched()
    {
        makeFile(base_ + "/outside/keep/precious.txt");
        makeFile(base_ + "/outside/lone.txt");
        makeFile(base_ + "/t/sub/f.txt");
        // The three links cover a folder link deep in the tree, a file link and a link given as
        // the item itself. Following a folder link would delete precious.txt.
        QVERIFY(QFile::link(base_ + "/outside/keep", base_ + "/t/sub/folder-link"));
        QVERIFY(QFile::link(base_ + "/outside/lone.txt", base_ + "/t/file-link"));
        QVERIFY(QFile::link(base_ + "/outside/keep", base_ + "/top-link"));

        QVERIFY(!Fncts::RemoveFileOrFolder(FolderItem(base_ + "/t"), false));
        QVERIFY(!entryExists(base_ + "/t"));
        // A link given as the item is removed as a link too.
        QVERIFY(!Fncts::RemoveFileOrFolder(FolderItem(base_ + "/top-link"), false));
        QVERIFY(!entryExists(base_ + "/top-link"));

        QVERIFY(QFileInfo::exists(base_ + "/outside/keep/precious.txt"));
        QVERIFY(QFileInfo::exists(base_ + "/outside/lone.txt"));
    }

    void stopsDescendingAfterAFailure()
    {
        // t holds the folders m (with the stuck file) and z; m also holds a
        // subfolder that must not be entered once the failure is known.
        makeFile(base_ + "/t/a.txt");
        makeFile(base_ + "/t/m/1.txt");
        makeFile(base_ + "/t/m/2-stuck.txt");
        makeFile(base_ + "/t/m/3.txt");
        makeFile(base_ + "/t/m/sub/inner.txt");
        makeFile(base_ + "/t/z/later.txt");
        QStringList asked;
        const auto stuckRemover = [&](const std::filesystem::path& entry) {
            const QString name = QFile::decodeName(entry.c_str()).mid(base_.size() + 1);
            asked.append(name);
            // The stuck file is skipped without any error, so the failure shows only in the file
            // still being there.
            if (!name.endsWith(QLatin1String("stuck.txt"))) {
                std::error_code error;
                std::filesystem::remove(entry, error);
            }
        };

        QVERIFY(Fncts::RemoveFileOrFolder(FolderItem(base_ + "/t"), false, stuckRemover));
        // After the stuck file its sibling 3.txt is still asked for, but neither m/sub nor z is
        // entered. m and t are asked for all the same and stay, as they are not empty.
        QCOMPARE(asked, (QStringList{"t/a.txt", "t/m/1.txt", "t/m/2-stuck.txt", "t/m/3.txt", "t/m", "t"}));
        QVERIFY(!entryExists(base_ + "/t/a.txt"));
        QVERIFY(!entryExists(base_ + "/t/m/3.txt"));
        QVERIFY(entryExists(base_ + "/t/m/sub/inner.txt"));
        QVERIFY(entryExists(base_ + "/t/z/later.txt"));
    }

    void errorEndsItsLevelAndStopsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("honourStop");
        QTest::newRow("stop check") << true;
        QTest::newRow("no stop check") << false;
    }

    void errorEndsItsLevelAndStopsOnlyWhenAsked()
    {
        QFETCH(bool, honourStop);
        makeFile(base_ + "/t/a.txt");
        makeFile(base_ + "/t/s/bad.txt");
        makeFile(base_ + "/t/s/z.txt");
        QStringList asked;
        const auto failingRemover = [&](const std::filesystem::path& entry) {
            const QString name = QFile::decodeName(entry.c_str()).mid(base_.size() + 1);
            asked.append(name);
            if (name.endsWith(QLatin1String("bad.txt")))
                throw std::filesystem::filesystem_error("remove", entry, std::make_error_code(std::errc::io_error));
            std::error_code error;
            std::filesystem::remove(entry, error);
        };

        // The error ends the removal of t/s at once; t goes on and still asks
        // for its own removal.
        QVERIFY(Fncts::RemoveFileOrFolder(FolderItem(base_ + "/t"), honourStop, failingRemover));
        QCOMPARE(asked, (QStringList{"t/a.txt", "t/s/bad.txt", "t"}));
        QVERIFY(entryExists(base_ + "/t/s/z.txt"));
        // The error raises ArretUrg only if the caller asked for the stop check.
        QCOMPARE(bool(Fncts::ArretUrg), honourStop);
    }

    void honoursStopRequestOnlyWhenAsked()
    {
        makeFile(base_ + "/t/f.txt");
        // With the flag already up, a call that honours it fails before removing anything; one
        // that ignores it removes the tree and leaves the flag up.
        Fncts::ArretUrg = true;
        QVERIFY(Fncts::RemoveFileOrFolder(FolderItem(base_ + "/t"), true));
        QVERIFY(entryExists(base_ + "/t/f.txt"));

        QVERIFY(!Fncts::RemoveFileOrFolder(FolderItem(base_ + "/t"), false));
        QVERIFY(!entryExists(base_ + "/t"));
        QVERIFY(Fncts::ArretUrg);
    }

    void nilItemFailsAndStopsWhenAsked()
    {
        // The order matters: this call must leave ArretUrg down, since nothing resets it before
        // the next one, which raises it.
        QVERIFY(Fncts::RemoveFileOrFolder(FolderItem(), false));
        QVERIFY(!Fncts::ArretUrg);
        QVERIFY(Fncts::RemoveFileOrFolder(FolderItem(), true));
        QVERIFY(Fncts::ArretUrg);
    }
};

// No display is needed, but the application object is, for applicationFilePath() in
// givesProgramFolder().
QTEST_GUILESS_MAIN(TestPrefFolder)
#include "tst_pref_folder.moc"
