/*
 * Checks on real files, folders and links how a FolderItem becomes a text of names joined by
 * backslashes that starts with a volume name, and how such a text leads back to an item.
 * initTestCase builds the tree in a temporary folder; Qt Test runs it before the other slots,
 * which rely on base_ and on what it made. Some tests pass volumes made from folders of that tree,
 * others leave the list out and work on the root volume. The remaining tests cover links, the
 * start folder of dialogs and file extensions. Only findsTheDocumentsFolder adds to the tree
 * later, and it changes HOME while a row runs.
 */
#include <QtTest>

#include "fncts_paths.h"

namespace {

// Volumes made of folders of the fixture: "name=folder[!hidden][!unreadable]", ";"-separated.
Fncts::VolumeList volumesFrom(const QString& listing, const QString& base)
{
    // "X=v0;X=v1!hidden" gives two volumes, both named X, in that order, the second not visible.
    // Doubled names and the order are kept on purpose, since findsItemOnVolumes depends on both.
    Fncts::VolumeList volumes;
    for (const QString& entry : listing.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('!'));
        // Every entry needs its "=": without one there is no second part for at(1) to read.
        const QStringList nameAndFolder = parts.first().split(QLatin1Char('='));
        // The two flags are true when the word is absent, so a plain entry is visible and
        // readable.
        volumes.append({nameAndFolder.at(0), FolderItem(base + QLatin1Char('/') + nameAndFolder.at(1)),
                        !parts.contains(QStringLiteral("hidden")), !parts.contains(QStringLiteral("unreadable"))});
    }
    return volumes;
}

// Makes the folders above the file as well, so the order of calls in initTestCase is free for
// files. A failing QVERIFY marks the running test as failed but leaves just this helper; the
// caller goes on.
void makeFile(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The target comes first. It is stored as written and need not exist, which allows dangling links
// and cycles; a relative one counts from the link's own folder. That folder must exist already.
void makeLink(const QString& target, const QString& link)
{
    QVERIFY(QFile::link(target, link));
}

} // namespace

class TestPaths : public QObject {
    Q_OBJECT

private:
    // Removes the folder with all its contents when the test object is destroyed.
    QTemporaryDir dir_;
    QString base_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The temporary folder may itself be reached through a link. The canonical path rules that
        // out, so a resolved link can be compared with a path put together from base_.
        base_ = QDir(dir_.path()).canonicalPath();
        // v0 and v1 both hold the folder A; only v1 holds A/f.txt; v2 holds a link
        // to a folder and links at the end of a path.
        makeFile(base_ + "/v0/A/other.txt");
        makeFile(base_ + "/v1/A/f.txt");
        makeFile(base_ + "/v2/real/f.txt");
        // One file whose name contains a backslash, which Linux allows. It collides with the
        // separator of the path texts.
        makeFile(base_ + "/v2/x\\y.txt");
        makeLink(base_ + "/v2/real", base_ + "/v2/linkdir");
        makeLink(base_ + "/v2/real/f.txt", base_ + "/v2/link.txt");
        // No gone.txt is made, so this link leads nowhere.
        makeLink(base_ + "/v2/gone.txt", base_ + "/v2/dangling.txt");
        makeLink("self.txt", base_ + "/v2/self.txt");
        // Each of the two links leads to the other, so following them never reaches a file.
        makeLink("cycle-b", base_ + "/v2/cycle-a");
        makeLink("cycle-a", base_ + "/v2/cycle-b");
        makeLink("real/f.txt", base_ + "/v2/relative.txt");
        makeFile(base_ + "/names/Été à l'heure.txt");
        makeFile(base_ + "/names/.hidden");
        makeFile(base_ + "/names/no extension");
        QVERIFY(QDir().mkpath(base_ + "/names/a folder.d"));
    }

    void writesAbsolutePathText_data()
    {
        QTest::addColumn<QString>("item");   // inside v2, which is the volume "Vol"
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("expected");

        QTest::newRow("file") << "real/f.txt" << false << "Vol\\real\\f.txt";
        // The flag asks for a separator after a folder or volume; a file's text stays the same.
        QTest::newRow("file never gets the separator") << "real/f.txt" << true << "Vol\\real\\f.txt";
        QTest::newRow("folder") << "real" << false << "Vol\\real";
        QTest::newRow("folder with separator") << "real" << true << "Vol\\real\\";
        QTest::newRow("volume") << "" << false << "Vol";
        QTest::newRow("volume with separator") << "" << true << "Vol\\";
        QTest::newRow("missing item") << "real/new.txt" << false << "Vol\\real\\new.txt";
        // The text would be "Vol\x\y.txt", which reads back as a file y.txt in a folder x. The
        // result is therefore empty.
        QTest::newRow("name holding a backslash") << "x\\y.txt" << false << "";
    }

    void writesAbsolutePathText()
    {
        QFETCH(QString, item);
        QFETCH(bool, separator);
        QFETCH(QString, expected);
        const FolderItem folderItem(base_ + "/v2/" + item);
        // The item's volume is second in the list, so it must be found by its folder and not
        // simply taken from the front.
        QCOMPARE(Fncts::AbsPath_f(folderItem, separator, volumesFrom("Other=v0;Vol=v2", base_)), expected);
    }

    void roundTripsOnTheRootVolume_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("separator");

        QTest::newRow("file") << "v1/A/f.txt" << true;
        QTest::newRow("folder") << "v1/A" << false;
        QTest::newRow("folder with separator") << "v1/A" << true;
        QTest::newRow("accents and blanks") << "names/Été à l'heure.txt" << true;
        QTest::newRow("hidden file") << "names/.hidden" << true;
        QTest::newRow("folder name with a dot") << "names/a folder.d" << true;
        // The link stands in the middle of the path, where it is to be kept as linkdir.
        QTest::newRow("through a linked folder") << "v2/linkdir/f.txt" << true;
        QTest::newRow("missing file of an existing folder") << "v1/A/new.txt" << true;
    }

    // Uses no volume list. With a base of /tmp/x, the first row gives "Root\tmp\x\v1\A\f.txt", and
    // reading that text must lead back to an equal item.
    void roundTripsOnTheRootVolume()
    {
        QFETCH(QString, item);
        QFETCH(bool, separator);
        const FolderItem original(base_ + QLatin1Char('/') + item);

        const QString text = Fncts::AbsPath_f(original, separator);
        QVERIFY(text.startsWith(QStringLiteral("Root\\")));
        QVERIFY(!text.contains(QLatin1Char('/')));
        QCOMPARE(Fncts::GetFitemAbsPath(text), original);
    }

    void rootFolderIsTheVolume()
    {
        QCOMPARE(Fncts::AbsPath_f(FolderItem("/"), false), QStringLiteral("Root"));
        QCOMPARE(Fncts::AbsPath_f(FolderItem("/"), true), QStringLiteral("Root\\"));
        // The volume name is matched in any case, and the separator after it may be left out.
        QCOMPARE(Fncts::GetFitemAbsPath("root"), FolderItem("/"));
        QCOMPARE(Fncts::GetFitemAbsPath("Root\\"), FolderItem("/"));
        QVERIFY(Fncts::AbsPath_f(FolderItem(), false).isEmpty());
        // The two functions chain on failure: the name with a backslash gives an empty text, and
        // an empty text gives Nil.
        QVERIFY(Fncts::GetFitemAbsPath(Fncts::AbsPath_f(FolderItem(base_ + "/v2/x\\y.txt"), false)).isNil());
    }

    void findsItemOnVolumes_data()
    {
        QTest::addColumn<QString>("volumes");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");   // relative to the fixture; empty: Nil

        // Both volumes are named X and hold A, but v0 has no f.txt, so the search has to go on to
        // v1.
        QTest::newRow("only the later volume holds the whole path") << "X=v0;X=v1" << "X\\A\\f.txt"
                                                                    << "v1/A/f.txt";
        // With the folder present and only the last name missing, the first volume that has the
        // folder is used. This lets a path name a file still to be made.
        QTest::newRow("neither holds the last item: the earlier one")
            << "X=v0;X=v1" << "X\\A\\new.txt" << "v0/A/new.txt";
        QTest::newRow("a folder missing everywhere") << "X=v0;X=v1" << "X\\B\\f.txt" << "";
        // The volume name may differ in case, the names after it may not.
        QTest::newRow("name in another case") << "Other=v2;X=v1" << "x\\a\\F.TXT" << "";
        QTest::newRow("volume name in another case") << "X=v1" << "x\\A\\f.txt" << "v1/A/f.txt";
        // The position decides, counted from 0: the same name is accepted at index 0 and at index
        // 2 in the rows below.
        QTest::newRow("vm at index 1 is never used") << "X=v0;vm=v1" << "vm\\A\\f.txt" << "";
        QTest::newRow("VM at index 1 is never used") << "X=v0;VM=v1" << "VM\\A\\f.txt" << "";
        QTest::newRow("vm at index 0 is used") << "vm=v1;X=v0" << "vm\\A\\f.txt" << "v1/A/f.txt";
        QTest::newRow("vm at index 2 is used") << "X=v0;Y=v0;vm=v1" << "vm\\A\\f.txt" << "v1/A/f.txt";
        // Only v1 holds the file, but it is passed over, so the result is the item in v0 that does
        // not exist.
        QTest::newRow("hidden volume") << "X=v0;X=v1!hidden" << "X\\A\\f.txt" << "v0/A/f.txt";
        QTest::newRow("unreadable volume") << "X=v1!unreadable" << "X\\A\\f.txt" << "";
        QTest::newRow("volume alone") << "X=v1" << "X" << "v1";
        QTest::newRow("volume alone with separator") << "X=v1" << "X\\" << "v1";
        QTest::newRow("folder with separator") << "X=v1" << "X\\A\\" << "v1/A";
        // One separator at the end is accepted; the second leaves an empty part, which is no name.
        QTest::newRow("two separators at the end") << "X=v1" << "X\\A\\\\" << "";
        QTest::newRow("empty part") << "X=v1" << "X\\\\A\\f.txt" << "";
        QTest::newRow("begins with the separator") << "X=v1" << "\\A\\f.txt" << "";
        QTest::newRow("empty path") << "X=v1" << "" << "";
        QTest::newRow("unknown volume") << "X=v1" << "Y\\A\\f.txt" << "";
        // The folder v0/A does exist beside v1, so following ".." would find it. The expected
        // result is Nil.
        QTest::newRow("parent part does not leave the volume") << "X=v1" << "X\\..\\v0\\A" << "";
        QTest::newRow("last part .. is no name") << "X=v1" << "X\\A\\.." << "";
        QTest::newRow("a part with a slash is no name") << "X=v1" << "X\\A/f.txt" << "";
    }

    void findsItemOnVolumes()
    {
        QFETCH(QString, volumes);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const FolderItem found = Fncts::GetFitemAbsPath(path, true, volumesFrom(volumes, base_));
        // Nil is written as an empty string in the rows, since the table column holds text.
        QCOMPARE(found, expected.isEmpty() ? FolderItem() : FolderItem(base_ + QLatin1Char('/') + expected));
    }

    void followsOnlyTheLastAlias_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("exists");

        QTest::newRow("link resolved") << "V\\link.txt" << true << "v2/real/f.txt" << true;
        QTest::newRow("link kept") << "V\\link.txt" << false << "v2/link.txt" << true;
        QTest::newRow("relative link resolved") << "V\\relative.txt" << true << "v2/real/f.txt" << true;
        // The target's path comes back although nothing is there, so exists() is false.
        // GetItemMoT_f gives Nil for the same link in testsExistenceAndAliases.
        QTest::newRow("dangling link resolved") << "V\\dangling.txt" << true << "v2/gone.txt" << false;
        // Resolving applies to the last part alone: linkdir stays in the path.
        QTest::newRow("linked folder on the way not followed") << "V\\linkdir\\f.txt" << true
                                                               << "v2/linkdir/f.txt" << true;
    }

    void followsOnlyTheLastAlias()
    {
        QFETCH(QString, path);
        QFETCH(bool, resolve);
        QFETCH(QString, expected);
        QFETCH(bool, exists);
        const FolderItem found = Fncts::GetFitemAbsPath(path, resolve, volumesFrom("V=v2", base_));
        QCOMPARE(found, FolderItem(base_ + QLatin1Char('/') + expected));
        QCOMPARE(found.exists(), exists);
    }

    void testsExistenceAndAliases_data()
    {
        QTest::addColumn<QString>("item");   // empty: Nil
        QTest::addColumn<bool>("existsPlain");
        QTest::addColumn<bool>("existsResolved");
        QTest::addColumn<QString>("freshResolved");   // GetItemMoT_f with resolve; empty: Nil

        QTest::newRow("Nil") << "" << false << false << "";
        QTest::newRow("missing file") << "v2/none.txt" << false << false << "v2/none.txt";
        QTest::newRow("file") << "v2/real/f.txt" << true << true << "v2/real/f.txt";
        QTest::newRow("link") << "v2/link.txt" << true << true << "v2/real/f.txt";
        // Unresolved, the link itself counts as existing; resolved, its missing target does not.
        QTest::newRow("dangling link") << "v2/dangling.txt" << true << false << "";
        // Resolving has to come to an end here and give Nil, as in the cycle below.
        QTest::newRow("link to itself") << "v2/self.txt" << true << false << "";
        QTest::newRow("link cycle") << "v2/cycle-a" << true << false << "";
    }

    void testsExistenceAndAliases()
    {
        QFETCH(QString, item);
        QFETCH(bool, existsPlain);
        QFETCH(bool, existsResolved);
        QFETCH(QString, freshResolved);
        const FolderItem folderItem = item.isEmpty() ? FolderItem() : FolderItem(base_ + QLatin1Char('/') + item);

        QCOMPARE(Fncts::PasNil_Existe_Alias(folderItem, false), existsPlain);
        QCOMPARE(Fncts::PasNil_Existe_Alias(folderItem, true), existsResolved);
        // Without resolving, the item comes back equal in every row, Nil and broken links
        // included.
        QCOMPARE(Fncts::GetItemMoT_f(folderItem, false), folderItem);
        QCOMPARE(Fncts::GetItemMoT_f(folderItem, true),
                 freshResolved.isEmpty() ? FolderItem() : FolderItem(base_ + QLatin1Char('/') + freshResolved));
    }

    // The first folder of the file dialogs when no file tells one.
    void findsTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("homeExists");
        QTest::addColumn<QString>("documents");   // what stands at ~/Documents: "folder", "file" or ""
        QTest::addColumn<QString>("expected");    // under the home; "-": Nil

        QTest::newRow("home with Documents") << true << "folder" << "Documents";
        // Without the folder the home itself is the answer; the same goes for a plain file of that
        // name.
        QTest::newRow("fresh home without Documents") << true << "" << "";
        QTest::newRow("a file named Documents") << true << "file" << "";
        QTest::newRow("no home folder") << false << "" << "-";
    }

    void findsTheDocumentsFolder()
    {
        QFETCH(bool, homeExists);
        QFETCH(QString, documents);
        QFETCH(QString, expected);
        // The row's name serves as folder name, so each row has a home of its own and finds
        // nothing left by another. A row name must not contain a slash.
        const QString home = base_ + "/homes/" + QTest::currentDataTag();
        if (homeExists)
            QVERIFY(QDir().mkpath(home));
        if (documents == "folder")
            QVERIFY(QDir().mkpath(home + "/Documents"));
        else if (documents == "file")
            makeFile(home + "/Documents");
        const QByteArray keptHome = qgetenv("HOME");
        // Set up before HOME changes. It also runs when a failing check leaves the function early,
        // so later tests see the old value.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", keptHome); });
        qputenv("HOME", QFile::encodeName(home));

        const FolderItem found = Fncts::DocumentsFolder();
        if (expected == "-")
            QVERIFY(found.isNil());
        else
            QCOMPARE(found, FolderItem(QDir::cleanPath(home + "/" + expected)));
    }

    void givesExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");

        QTest::newRow("txt") << "primes.txt" << ".txt";
        QTest::newRow("two dots") << "primes.tar.gz" << ".gz";
        QTest::newRow("no dot") << "primes" << "";
        QTest::newRow("only a leading dot") << ".profile" << "";
        // The dot counts as the extension even with nothing after it, while a dot at the very
        // front does not start one.
        QTest::newRow("ends with a dot") << "primes." << ".";
        QTest::newRow("leading dot and another") << ".primes.txt" << ".txt";
    }

    void givesExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        // None of these files is made, so the extension has to come from the name alone.
        QCOMPARE(Fncts::Extension_f(FolderItem(base_ + QLatin1Char('/') + name)), extension);
    }
};

// Creates a QCoreApplication but no graphical one, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
