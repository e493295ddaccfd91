// Fragments of texts with placeholders, the build label and stamp, encoding
// repair and the small text and date helpers.
#include <QtTest>

#include "cpu_time.h"
#include "fakes.h"
#include "fncts_text.h"
#include "localisation.h"

namespace {

// Builds the exact text of the error box for a bad fragment number: part 2 of "abc" gives "Partie
// = 2", a line with one space, then "abc". The whole source text is quoted, not a piece of it.
QString errorMessage(int part, const QString& text)
{
    return QStringLiteral("Error ! Please contact the authors.\nFracTexte. Partie = ")
        + QString::number(part) + QStringLiteral("\n \n") + text;
}

} // namespace

// QtTest calls init and cleanup around each data row, so the message boxes and beeps counted in a
// row are its own.
class TestFnctsText : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fragmentInRange_data();
    void fragmentInRange();
    void fragmentOutOfRangeShowsInternalError_data();
    void fragmentOutOfRangeShowsInternalError();
    void helpMessageAssemblesFromItsFragments();

    void buildLabelHasFivePieceForm();
    void buildStampIsDateTimeAndZone();

    void repairDropsBadBytes_data();
    void repairDropsBadBytes();
    void repairIsLinearOnLongText();
    void validityTestFollowsUtf8Rules_data();
    void validityTestFollowsUtf8Rules();

    void passThroughHelpersKeepTheirText();
    void withoutBlanksJoinsDigitGroups_data();
    void withoutBlanksJoinsDigitGroups();

private:
    // Held by pointer so that init can build a new set of fakes for each row while the test object
    // itself lives on.
    std::unique_ptr<TestSupport::SeamFakes> fakes_;
    std::unique_ptr<TestSupport::ManualTickSource> clock_;
};

void TestFnctsText::init()
{
    fakes_ = std::make_unique<TestSupport::SeamFakes>();
    // Manual time starting at 1000 that moves forward by itself, so that code waiting on the clock
    // can finish without real waiting.
    clock_ = std::make_unique<TestSupport::ManualTickSource>(1000);
    clock_->setAutoAdvance(1);   // beeps wait on the clock
}

// Releases in the reverse order of init: the clock goes first, while the fakes are still there.
void TestFnctsText::cleanup()
{
    clock_.reset();
    fakes_.reset();
}

void TestFnctsText::fragmentInRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("expected");

    // The separator is two characters, an inverted question mark (C2 BF in UTF-8) directly
    // followed by a percent sign. Either one alone, or the two in reverse order, is ordinary text.
    const QString sep = QString::fromUtf8("\xC2\xBF%");
    QTest::newRow("no separator, whole text") << QStringLiteral(" abc ") << 1 << QStringLiteral(" abc ");
    QTest::newRow("lone signs are not separators")
        << QString::fromUtf8("a\xC2\xBF" "b%c%\xC2\xBF") << 1 << QString::fromUtf8("a\xC2\xBF" "b%c%\xC2\xBF");
    // The pieces are "a", an empty one and "b", so fragment 2 exists and is empty. In the same
    // way, a separator at the end opens a last empty fragment.
    QTest::newRow("adjacent separators enclose empty") << (QStringLiteral("a") + sep + sep + QStringLiteral("b"))
                                                       << 2 << QString();
    QTest::newRow("trailing separator, empty last") << (QStringLiteral("a") + sep) << 2 << QString();
    // Fragments are the fixed text around values filled in at run time: here the number of new
    // primes goes between fragments 1 and 2.
    QTest::newRow("new primes, 1") << Localisation::Txt_IlYaNouvNbPrem() << 1 << QStringLiteral("Il y a ");
    QTest::newRow("new primes, 2") << Localisation::Txt_IlYaNouvNbPrem() << 2
                                   << QStringLiteral(" nouveaux nombres premiers, souhaitez vous les enregistrer ?");
    QTest::newRow("factorization check, 2") << Localisation::Txt_ErrDeDecomp() << 2
                                            << QStringLiteral(" \rNombre Recompos\u00E9 = ");
    QTest::newRow("factorization check, 3") << Localisation::Txt_ErrDeDecomp() << 3 << QStringLiteral(" ");
    QTest::newRow("base check, 2") << Localisation::Txt_ErrTranscBase() << 2
                                   << QStringLiteral(" \rdepuis base 10 = ");
    QTest::newRow("base check, 4") << Localisation::Txt_ErrTranscBase() << 4 << QStringLiteral(" = ");
    QTest::newRow("base check, 5") << Localisation::Txt_ErrTranscBase() << 5 << QStringLiteral(" ");
}

void TestFnctsText::fragmentInRange()
{
    QFETCH(QString, text);
    QFETCH(int, part);
    QFETCH(QString, expected);
    const QString fragment = Fncts::FracTexte(text, part);
    QCOMPARE(fragment, expected);
    // Checked apart from the text because QString treats a null and an empty string as equal. An
    // empty fragment that exists must not be null.
    QCOMPARE(fragment.isNull(), false);
    QVERIFY(fakes_->dialogs.messageBoxes.isEmpty());
}

void TestFnctsText::fragmentOutOfRangeShowsInternalError_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("part");

    QTest::newRow("2 of a text without separator") << QStringLiteral("abc") << 2;
    // Fragments are numbered from 1, so 0 is as wrong as -1.
    QTest::newRow("0") << Localisation::Txt_IlYaNouvNbPrem() << 0;
    QTest::newRow("-1") << Localisation::Txt_IlYaNouvNbPrem() << -1;
    // The help text has four separators and so five fragments; 6 is the first number past the end.
    QTest::newRow("6 of the help text") << Localisation::Txt_AideNonDispo() << 6;
    // An empty text still counts as one fragment, which is empty.
    QTest::newRow("1 of the empty text works, 2 does not") << QString() << 2;
}

void TestFnctsText::fragmentOutOfRangeShowsInternalError()
{
    QFETCH(QString, text);
    QFETCH(int, part);
    // A bad number does not throw: the caller gets an empty text, and exactly one error box
    // appears.
    QCOMPARE(Fncts::FracTexte(text, part), QString());
    QCOMPARE(fakes_->dialogs.messageBoxes, QStringList{errorMessage(part, text)});
}

void TestFnctsText::helpMessageAssemblesFromItsFragments()
{
    // Four values fill the gaps between the five fragments. Value i is followed by fragment i + 2,
    // so the loop begins with fragment 2 and ends with fragment 5, the closing full stop.
    const QStringList values = {QStringLiteral("Zorvane"), Localisation::Menu_AppleApropos(),
                                Fncts::TypeCompil(), Fncts::BuildStamp()};
    QString message = Fncts::FracTexte(Localisation::Txt_AideNonDispo(), 1);
    for (int i = 0; i < values.size(); ++i)
        message += values.at(i) + Fncts::FracTexte(Localisation::Txt_AideNonDispo(), i + 2);

    // The literal is cut after the last accented letter because the "e" that follows is a
    // hexadecimal digit and would be read as part of the escape.
    const QString expected = QString::fromUtf8("L'aide n'est pas disponible pour Zorvane.\n"
                                               "Veuillez lire \xE2\x80\x9C\xC3\x80 propos de Zorvane\xE2\x80\x9D.\n"
                                               " \n"
                                               "Cette version a \xC3\xA9t\xC3\xA9 compil\xC3\xA9" "e pour ")
        + Fncts::TypeCompil() + QStringLiteral(" le ") + Fncts::BuildStamp() + QStringLiteral(".");
    QCOMPARE(message, expected);
    QVERIFY(fakes_->dialogs.messageBoxes.isEmpty());
}

void TestFnctsText::buildLabelHasFivePieceForm()
{
    const QString label = Fncts::TypeCompil();
    // A second call must give the same label.
    QCOMPARE(Fncts::TypeCompil(), label);
    static const QRegularExpression form(QStringLiteral("^[A-Za-z]+ (32|64)-bit \\(Qt\\d+\\.\\d+\\.\\d+\\)$"));
    QVERIFY2(form.match(label).hasMatch(), qPrintable(label));
    // The word size comes from the pointer size of this build: 8 bytes give 64-bit.
    QVERIFY(label.contains(QStringLiteral(" %1-bit (").arg(int(sizeof(void*)) * 8)));
    QVERIFY(label.endsWith(QStringLiteral("(Qt") + QStringLiteral(QT_VERSION_STR) + QStringLiteral(")")));
}

void TestFnctsText::buildStampIsDateTimeAndZone()
{
    const QString stamp = Fncts::BuildStamp();
    QCOMPARE(Fncts::BuildStamp(), stamp);
    // The pieces are joined by no-break spaces, so splitting on an ordinary space would leave the
    // stamp whole.
    const QStringList pieces = stamp.split(QChar(0x00A0));
    QCOMPARE(pieces.size(), 3);
    const QDate date = QDate::fromString(pieces.at(0), QStringLiteral("yyyy-MM-dd"));
    QVERIFY2(date.isValid(), qPrintable(stamp));
    QVERIFY(date > QDate(2024, 1, 1));
    // One day of slack, since a stamp written in a time zone ahead of the local one can already
    // bear tomorrow's date.
    QVERIFY(date <= QDate::currentDate().addDays(1));
    QVERIFY2(QTime::fromString(pieces.at(1), QStringLiteral("HH:mm")).isValid(), qPrintable(stamp));
    QVERIFY(!pieces.at(2).isEmpty());
    QVERIFY(!pieces.at(2).contains(QLatin1Char(' ')));
}

void TestFnctsText::repairDropsBadBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Bytes are written in hexadecimal because many of the inputs are not valid text and could not
    // be typed as such.
    const auto row = [](const char* name, const char* in, const char* out) {
        QTest::newRow(name) << QByteArray::fromHex(in) << QByteArray::fromHex(out);
    };
    row("empty", "", "");
    row("valid text kept", "636166c3a9", "636166c3a9");
    row("bad byte inside", "61ff62", "6162");
    row("bad byte first", "ff61", "61");
    row("bad byte last", "61ff", "61");
    row("two bad bytes last", "61fffe", "61");
    row("bad byte alone", "ff", "");
    // The bad byte comes right after a two-byte letter; dropping it must not take the complete
    // letter with it.
    row("accented letter before bad byte survives", "636166c3a9ff", "636166c3a9");
    row("four-byte character survives", "f09f9880ff41", "f09f988041");
    row("stray continuation byte", "c3a98062", "c3a962");
    // C0 cannot begin a character and AF then stands alone as a continuation, so both go and only
    // the two letters remain.
    row("overlong form dropped", "61c0af62", "6162");
    row("unfinished character at the end dropped", "61c3", "61");
    // A byte that could begin a character but is not continued is dropped
    // alone: what follows it is read afresh.
    row("latin-1 letter inside", "636166e92078", "6361662078");
    row("latin-1 letter before an accented letter", "e9c3a9", "c3a9");
    // The first E2 82 lacks its third byte and is dropped whole, and the next E2 starts a complete
    // character that is kept.
    row("cut character before a whole one", "e282e282ac", "e282ac");
    row("cut three-byte character at the end", "61e282", "61");
    row("cut four-byte character at the end", "61f09f98", "61");
    // ED A0 80 has the shape of a three-byte character but stands for U+D800, half of a surrogate
    // pair, which UTF-8 does not allow. In the next row F4 90 80 80 would be U+110000, one past
    // the last code point.
    row("surrogate", "61eda08062", "6162");
    row("above the last code point", "61f490808062", "6162");
    row("only bad bytes", "80c0fff5", "");
}

void TestFnctsText::repairDropsBadBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const QString repaired = Fncts::NettoiBadEncod(input, QStringLiteral("UTF-8"));
    // Compared as spaced hexadecimal so that a failure shows the bytes that differ.
    QCOMPARE(repaired.toUtf8().toHex(' '), expected.toHex(' '));
    // The repaired text must pass the validity test, which ties the two functions to the same
    // rules.
    QVERIFY(Fncts::IsValidData(repaired.toUtf8(), QStringLiteral("UTF-8")));
    QCOMPARE(fakes_->beeper.count(), 0);
}

void TestFnctsText::repairIsLinearOnLongText()
{
    // A window re-checked from its start at each byte would take hours here.
    QByteArray input(4 * 1024 * 1024, 'a');
    input.append(QByteArray::fromHex("c3a9ff"));
    input.append(QByteArray(4 * 1024 * 1024, 'b'));
    // Many lead bytes that are never continued, and many cut characters.
    for (int i = 0; i < 1024 * 1024; ++i)
        input.append("\xe9 \xe2\x82", 4);
    // Processor time of this thread, not elapsed time, so other work on the machine does not count
    // against the limit.
    const double start = TestSupport::threadCpuMs();
    const QString repaired = Fncts::NettoiBadEncod(input, QStringLiteral("UTF-8"));
    const double took = TestSupport::threadCpuMs() - start;
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    // Each four-byte group leaves only its space, giving 1 Mi characters. With 4 Mi of "a", 4 Mi
    // of "b" and the one accented letter, the total is 9 Mi + 1.
    QCOMPARE(repaired.size(), 9 * 1024 * 1024 + 1);
    QCOMPARE(repaired.at(4 * 1024 * 1024), QChar(0x00E9));
    QCOMPARE(fakes_->beeper.count(), 0);
}

void TestFnctsText::validityTestFollowsUtf8Rules_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("valid");

    const auto row = [](const char* name, const char* in, bool valid) {
        QTest::newRow(name) << QByteArray::fromHex(in) << valid;
    };
    row("empty", "", true);
    // One character of each length, from one byte to four.
    row("ascii and accents", "41c3a9e282acf09f9880", true);
    // F4 8F BF BF is U+10FFFF, the last code point; the next row is the one just after it.
    row("highest code point", "f48fbfbf", true);
    row("above U+10FFFF", "f4908080", false);
    row("overlong two bytes", "c0af", false);
    // Three bytes used for the value 0, which fits in one. A longer form than needed is invalid
    // even though its bytes are well shaped.
    row("overlong three bytes", "e08080", false);
    row("surrogate", "eda080", false);
    row("unfinished at end", "41e282", false);
    row("lone continuation", "80", false);
}

void TestFnctsText::validityTestFollowsUtf8Rules()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, valid);
    // The encoding name is in lower case here and in upper case in the repair test, so both
    // spellings have to work.
    QCOMPARE(Fncts::IsValidData(input, QStringLiteral("utf-8")), valid);
}

void TestFnctsText::passThroughHelpersKeepTheirText()
{
    const QString text = QString::fromUtf8(" caf\xC3\xA9 \r\n");
    // Blanks at the ends, the accented letter and the line end must all come back unchanged,
    // whatever the second argument.
    QCOMPARE(Fncts::NrmStgEnc(text, 0x08000100u).toUtf8(), text.toUtf8());
    QVERIFY(Fncts::NrmStgEnc(QString(), 0).isEmpty());

    QVERIFY(Fncts::MemeDate(QDateTime()).isNull());
    const QDateTime date(QDate(2024, 2, 25), QTime(10, 50, 7), QTimeZone(3600));
    const QDateTime copy = Fncts::MemeDate(date);
    QCOMPARE(copy, date);
    // Checked separately because dates compare equal when they are the same instant: a copy
    // converted to UTC would pass the comparison above with a different offset and clock time.
    QCOMPARE(copy.offsetFromUtc(), 3600);
    QCOMPARE(copy.time(), date.time());
}

// The blanks of every grouping go, tabs and the no-break ones of French
// typography included, and so do the line ends around a copied number;
// anything else stays, for the number readers to judge.
void TestFnctsText::withoutBlanksJoinsDigitGroups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("spaces") << "1 234 567" << "1234567";
    QTest::newRow("no-break spaces") << QStringLiteral(u"1\u00A0234\u00A0567") << "1234567";
    QTest::newRow("narrow no-break spaces") << QStringLiteral(u"12\u202F34") << "1234";
    QTest::newRow("tabs") << "1\t234\t567" << "1234567";
    QTest::newRow("line ends and blanks around") << "\r\n \t12 34\t\n\n" << "1234";
    // Only line ends at the outside are removed. The spaces around the inner line feed go, but the
    // feed and the carriage return stay, so separate lines are not joined into one number.
    QTest::newRow("a line end inside stays") << "1 \n 2\r3" << "1\n2\r3";
    QTest::newRow("line ends alone") << " \r\n " << "";
    // The thin space U+2009 is not among the blanks removed, unlike U+00A0 and U+202F above; the
    // ordinary space in the same text is.
    QTest::newRow("other characters stay") << QStringLiteral(u"#Erreur Nbre\u2009!") << QStringLiteral(u"#ErreurNbre\u2009!");
}

void TestFnctsText::withoutBlanksJoinsDigitGroups()
{
    QFETCH(QString, text);
    // QTEST compares the result with the current row's value in the named column, so only the
    // input has to be fetched.
    QTEST(Fncts::withoutBlanks(text), "expected");
}

// No application object is created, so the slots here must not need a window or an event loop.
QTEST_APPLESS_MAIN(TestFnctsText)
#include "tst_fncts_text.moc"
