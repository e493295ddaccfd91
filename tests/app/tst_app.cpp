// The application object as created, its opening, the shared volume, the
// sounds and pictures made by the build, and the file type.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app.h"
#include "fakes.h"
#include "file_types.h"
#include "fncts_flags.h"
#include "sound.h"

namespace {

// The build writes the resources beside the program, in bin/; the tests run
// from their own folder next to it.
QString builtResources()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/resources"));
}

} // namespace

// Each test that needs an App makes its own on the stack, so settings held in the object end with
// the test; values kept in Fncts or FileTypes are outside it. A function ending in _data supplies
// the rows for the function of the same name, which Qt Test runs once per row.
class TestApp : public QObject {
    Q_OBJECT

private slots:
    void stateRightAfterCreation();
    void openingSetsEncodingAndClearsLocale();
    void volumeRule_data();
    void volumeRule();
    void volumeReachesBothSounds();
    void resourcesMadeByTheBuild_data();
    void resourcesMadeByTheBuild();
    void resourcesLoadOnceAndAreKept();
    void missingSoundIsNotRetriedButMissingPictureIs();
    void fileTypeIsPlainText();
    void formatStringGroupsFromTheRight_data();
    void formatStringGroupsFromTheRight();

private:
    // Built once with the test object, so the same set of fakes serves every test function and
    // row.
    TestSupport::SeamFakes fakes_;
};

void TestApp::stateRightAfterCreation()
{
    // The inner block below ends the App's life before the last check, which proves that
    // destroying it clears instance() again.
    QVERIFY(App::instance() == nullptr);
    {
        App app;
        QCOMPARE(App::instance(), &app);
        QCOMPARE(app.WinNBP, (std::array<qint16, 4>{0, 0, 0, 0}));
        QVERIFY(app.FichNbPrems.isNil());
        QVERIFY(!app.AutoCheckUpdt);
        QVERIFY(app.DateDuJour.isNull());
        QVERIFY(app.DateDerLaunch.isNull());
        QVERIFY(!app.DejaDonne);
        QVERIFY(!app.DrapOkQuit);
        QVERIFY(app.mainWindow() == nullptr);
        // With false the call only reads: a new App holds 0, not the 80 that an out-of-range
        // volume is stored as.
        QCOMPARE(app.DefVolSon(-1, false), qint16(0));
        QCOMPARE(App::ShortVersion(), QStringLiteral("1.5.7"));
        QVERIFY(App::LongVersion().startsWith(QChar(0x00A9)));
        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!Fncts::AinitProg);
    }
    QVERIFY(App::instance() == nullptr);
}

void TestApp::openingSetsEncodingAndClearsLocale()
{
    App app;
    // A value is put in first, so that finding it empty afterwards proves the opening cleared it.
    Fncts::AlocaleProg = QStringLiteral("fr_FR");
    app.Event_Opening();
    QCOMPARE(Fncts::DefAppEncod, QStringLiteral("UTF-8"));
    QVERIFY(Fncts::AlocaleProg.isEmpty());
}

void TestApp::volumeRule_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("stored");
    QTest::newRow("silence") << 0 << 0;
    QTest::newRow("middle") << 55 << 55;
    QTest::newRow("full") << 100 << 100;
    // A volume outside 0 to 100 is not clamped to the nearest bound but replaced by 80, so 101
    // gives 80 rather than 100.
    QTest::newRow("above") << 101 << 80;
    QTest::newRow("below") << -5 << 80;
    QTest::newRow("unset") << -1 << 80;
}

void TestApp::volumeRule()
{
    QFETCH(int, volume);
    QFETCH(int, stored);
    App app;
    QCOMPARE(app.DefVolSon(volume, true), qint16(stored));
    // With false the first argument is ignored: after 101 was stored as 80, both -1 and 33 return
    // 80.
    QCOMPARE(app.DefVolSon(-1, false), qint16(stored));
    QCOMPARE(app.DefVolSon(33, false), qint16(stored));   // reading sets nothing
}

void TestApp::volumeReachesBothSounds()
{
    App app;
    app.setResourcesFolder(builtResources());
    // The volume is set before this test first asks for either sound, so both must come out
    // already carrying it.
    app.DefVolSon(37, true);
    QVERIFY(app.Bip() && app.Zoum());
    QCOMPARE(app.Bip()->volume(), 37);
    QCOMPARE(app.Zoum()->volume(), 37);
}

void TestApp::resourcesMadeByTheBuild_data()
{
    QTest::addColumn<QString>("file");
    // The sound rows leave this as a default QSize, which is invalid; the test uses that to tell
    // sounds from pictures.
    QTest::addColumn<QSize>("size");   // pictures only
    QTest::newRow("Bip.wav") << "Bip.wav" << QSize();
    QTest::newRow("Zoum.wav") << "Zoum.wav" << QSize();
    const std::pair<const char*, QSize> pictures[] = {
        {"IconApp_128", QSize(128, 128)}, {"Brenvik_Logo_Lm", QSize(148, 22)}, {"Brenvik_Logo_Dm", QSize(148, 22)}};
    for (const auto& [name, size] : pictures) {
        for (int scale = 1; scale <= 3; ++scale) {
            const QString file = QString::fromLatin1(name) + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale))
                                 + QStringLiteral(".png");
            QTest::newRow(qPrintable(file)) << file << size * scale;
        }
    }
}

void TestApp::resourcesMadeByTheBuild()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = QDir(builtResources()).filePath(file);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    if (size.isValid()) {
        // A picture that cannot be read gives a null image of size 0 x 0, so this comparison fails
        // for a damaged file too.
        QCOMPARE(QImage(path).size(), size);
    } else {
        QFile wav(path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QVERIFY(Sound::wavLengthMs(wav.readAll()) > 0);
    }
}

void TestApp::resourcesLoadOnceAndAreKept()
{
    App app;
    app.setResourcesFolder(builtResources());
    Sound* bip = app.Bip();
    QVERIFY(bip != nullptr);
    // Comparing pointers, not contents, shows that the second call returns the object already
    // loaded.
    QCOMPARE(app.Bip(), bip);
    QVERIFY(app.Zoum() != nullptr && app.Zoum() != bip);

    const Picture* icon = app.IconApp_128();
    QVERIFY(icon != nullptr);
    QCOMPARE(app.IconApp_128(), icon);
    QCOMPARE(icon->size(), QSize(128, 128));
    QCOMPARE(icon->pixmapFor(2.0).size(), QSize(256, 256));
    // The pixmap must carry its device pixel ratio: 256 pixels at ratio 2 still cover 128 units,
    // so the icon gets sharper without growing.
    QCOMPARE(icon->pixmapFor(2.0).deviceIndependentSize(), QSizeF(128, 128));
    QCOMPARE(icon->pixmapFor(3.0).size(), QSize(384, 384));
    QVERIFY(app.Brenvik_Logo_Lm() && app.Brenvik_Logo_Dm());
    QVERIFY(app.Brenvik_Logo_Lm()->pixmapFor(1.0).toImage() != app.Brenvik_Logo_Dm()->pixmapFor(1.0).toImage());
}

void TestApp::missingSoundIsNotRetriedButMissingPictureIs()
{
    QTemporaryDir empty;
    App app;
    app.setResourcesFolder(empty.path());
    // These first requests have to fail before the folder changes: they are the failed attempts
    // whose effect the end of the test checks.
    QVERIFY(app.Bip() == nullptr);
    QVERIFY(app.IconApp_128() == nullptr);
    QCOMPARE(app.DefVolSon(60, true), qint16(60));   // no sound to apply it to, no fault

    app.setResourcesFolder(builtResources());
    // The sound's failure is remembered even though the file can now be found, while the picture
    // is looked for again and loads.
    QVERIFY(app.Bip() == nullptr);
    QVERIFY(app.IconApp_128() != nullptr);
}

void TestApp::fileTypeIsPlainText()
{
    // Registers the types before QueText() and all() are read; main() does the same before it
    // creates the App.
    FileTypes::_Initialize();
    const FileType& text = FileTypes::QueText();
    QCOMPARE(text.Name, QStringLiteral("text"));
    QCOMPARE(text.Extensions, QStringLiteral(".txt"));
    QCOMPARE(text.MacCreator, QStringLiteral("????"));
    QVERIFY(text.Imported);
    QCOMPARE(text.ConformsTo, QStringLiteral("public.text"));
    // The dialogs show what the type holds, not the type's own name.
    QCOMPARE(text.filter(), QStringLiteral("Fichiers texte (*.txt)"));
    QCOMPARE(FileTypes::all().size(), 1);
    QCOMPARE(FileTypes::all().first().Name, text.Name);
}

void TestApp::formatStringGroupsFromTheRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("grouped");
    // The incomplete group falls at the left: 7 characters by 3 leave 1 in front, and in the next
    // row 11 by 4 leave 3.
    QTest::newRow("threes") << "1234567" << 3 << "1 234 567";
    QTest::newRow("fours") << "ABCDEFGHIJK" << 4 << "ABC DEFG HIJK";
    QTest::newRow("size 0 keeps the text") << "1 234" << 0 << "1 234";
    QTest::newRow("empty") << "" << 3 << "";
}

void TestApp::formatStringGroupsFromTheRight()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QString, grouped);
    App app;
    QCOMPARE(app.FormatString(text, QStringLiteral(" "), qint16(size)), grouped);
}

// The macro creates the application object before the tests run; builtResources() needs it for the
// program's folder, and pixmaps cannot be made without it.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
