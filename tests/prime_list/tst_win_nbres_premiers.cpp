// The prime list window as the user meets it: its form, opening and closing,
// the calculation up to a bound, the display range, the file button, and its
// part in the program's start-up and quit.
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <limits>
#include <optional>
#include <primesieve.hpp>

#include "calculation_service.h"
#include "display_range.h"
#include "file_size_limit.h"
#include "file_types.h"
#include "fncts_paths.h"
#include "fncts_text.h"
#include "give_up.h"
#include "held_calculation.h"
#include "started_program.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "primes.h"
#include "segmented_button.h"
#include "service_list.h"
#include "win_charg_sauv_nb1ers.h"
#include "win_nbres_premiers.h"
#include "window_controls.h"

using TestSupport::giveUpMs;
using TestSupport::mainForm;
using TestSupport::primeListForm;

using namespace MainWindowTests;

// Drives the prime list window inside one started program and checks what the user would see, hear
// and find on disk. A single program serves the whole class: init() starts it anew and clears what
// the fakes for dialogs, keyboard and file opener recorded, and cleanup() drops the window and
// takes the prime list back to its seeds. Most tests open the window, act through its controls or
// handlers, let the event loop run until the calculation is over, then compare fields, messages
// and beeps. The busy flag Fncts::DrapMenu is global, so a test that lowers it has to raise it
// again.
class TstWinNbresPremiers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void keepsItsWidthAndAnchorsItsControls();
    void opensAtTheSavedPlaceAndKeepsItWhenClosed();
    void refusesACloseWhileBusy();
    void listsTheSeedPrimesAndRebuildsOnlyWhenAsked();
    void primesStandInColumnsOneDigitApart_data();
    void primesStandInColumnsOneDigitApart();
    void typingAtOpeningReplacesTheBound_data();
    void typingAtOpeningReplacesTheBound();
    void calculatesUpToABound_data();
    void calculatesUpToABound();
    void refusesABoundAboveTheLimit();
    void stopsTheCalculationWithEscape();
    void reportsTheMemoryCapAndKeepsThePrimes();
    void showsThePrimesThatAFactorizationFound();
    void decomposeIsRefusedWhileTheListGrows_data();
    void decomposeIsRefusedWhileTheListGrows();
    void formatAutoRewritesTheNumbersShown();
    void fileButtonFollowsKeysAndFile_data();
    void fileButtonFollowsKeysAndFile();
    void fileTipsTellTheKeysAndTheFilesPlace_data();
    void fileTipsTellTheKeysAndTheFilesPlace();
    void aFileWithoutAnEditorIsTold();
    void savesFromTheFileButton_data();
    void savesFromTheFileButton();
    void fileMenuItemsOpenTheWindowAndItsDialog_data();
    void fileMenuItemsOpenTheWindowAndItsDialog();
    void refusesZeroPrimesPerLine();
    void refusesAPasteThatDoesNotFitAField_data();
    void refusesAPasteThatDoesNotFitAField();
    void quitClosesTheWindowAndAsksAboutNewPrimesOnce();
    void quitIsRetriedUntilEveryWindowHasClosed();
    void reopensAtStartUpWhenItWasOpen();
    void menuKeysAnswerFromThePrimeListWindow_data();
    void menuKeysAnswerFromThePrimeListWindow();
    void quitKeyAsksTheSameFromEitherWindow_data();
    void quitKeyAsksTheSameFromEitherWindow();
    void quitOffersOnlyPrimesBeyondTheSeeds_data();
    void quitOffersOnlyPrimesBeyondTheSeeds();
    void editingKeysStayWithTheFocusedField();

private:
    // The pointer returned goes stale once the window has been closed and the event loop has run.
    // Call this again for a new one.
    WinNbresPremiers* open();
    // Needs the prime list window to be open already.
    void calculate(const QString& bound);

    // Made once in initTestCase() and shared by the tests, so whatever init() and cleanup() do not
    // put back carries over to the next test.
    std::unique_ptr<StartedProgram> program_;
    // The main window of the latest start. A test that starts the program again has to assign it
    // again.
    WinMain* main_ = nullptr;
    // One folder for the whole run, so a file left here by one test is still there for the next.
    // Tests that count folder entries make a folder of their own.
    QTemporaryDir files_;
};

namespace {

// Refuses to close the first `refusals` times it is asked.
class StubbornWindow final : public QWidget {
public:
    int refusals = 0;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++asked;
        // Counting comes first, so with refusals = 3 the requests 1 to 3 are ignored and the
        // fourth is accepted.
        event->setAccepted(asked > refusals);
    }
};

// Counts messages, not occurrences: a message that holds the text twice still adds one.
int messagesWith(const QList<TestSupport::ShownMessage>& messages, const QString& text)
{
    int count = 0;
    for (const auto& message : messages)
        count += message.text.contains(text) ? 1 : 0;
    return count;
}

// What the File, Help and Preferences items left behind since it was made,
// one word each time: the file dialog of each prime file item, the help
// message, the requests for the preferences and for quitting; any other
// message and every beep count too.
class ReachedItems {
public:
    // The two spies count from zero here, but the fakes keep running totals, so their present
    // sizes are stored as starting points. Make this object after the set-up and before the keys
    // under test. Clearing the fakes' lists afterwards would leave the starting points too high.
    explicit ReachedItems(StartedProgram& program)
        : program_(program)
        , quit_(&program.app, &App::quitRequested)
        , preferences_(&program.app, &App::preferencesDialogRequested)
        , messages_(program.seams.dialogs.messages.size())
        , fileDialogs_(program.seams.dialogs.fileDialogs.size())
        , beeps_(program.seams.beeper.count())
    {
    }

    // The words come grouped by kind, not in the order things happened. A test that expects one
    // item compares with a list of one word, so a second dialog or a stray beep makes it fail.
    QStringList items() const
    {
        QStringList items;
        const auto& dialogs = program_.seams.dialogs;
        for (qsizetype i = fileDialogs_; i < dialogs.fileDialogs.size(); ++i)
            items << (dialogs.fileDialogs.at(i).save ? "FichSauvFichNbP" : "FichChoixFichNbP");
        // A message that starts like this counts as the help item. Another one is listed with its
        // full text, so a failed comparison shows which message came up.
        const QString help = Fncts::FracTexte(Localisation::Txt_AideNonDispo(), 1);
        for (qsizetype i = messages_; i < dialogs.messages.size(); ++i) {
            const QString& text = dialogs.messages.at(i).text;
            items << (text.startsWith(help) ? QStringLiteral("AideAide") : QStringLiteral("message: ") + text);
        }
        for (int i = 0; i < quit_.count(); ++i)
            items << QStringLiteral("FichierQuitter");
        for (int i = 0; i < preferences_.count(); ++i)
            items << QStringLiteral("ApplePrefs");
        for (int i = beeps_; i < program_.seams.beeper.count(); ++i)
            items << QStringLiteral("beep");
        return items;
    }

private:
    // Held by reference: the program has to outlive this object.
    StartedProgram& program_;
    QSignalSpy quit_;
    QSignalSpy preferences_;
    qsizetype messages_;
    qsizetype fileDialogs_;
    int beeps_;
};

// The list text ends with a line end when its last line is full, as with six primes. Skipping
// empty sections then gives that full line rather than the empty piece after it.
QString lastLine(const QPlainTextEdit* area)
{
    const QString text = area->toPlainText();
    return text.section(QLatin1Char('\n'), -1, -1, QString::SectionSkipEmpty);
}

} // namespace

void TstWinNbresPremiers::initTestCase()
{
    FileTypes::_Initialize();   // as early start-up does: the file dialogs' filter
    program_ = std::make_unique<StartedProgram>();
    // The program has to be told how to make the window before a test asks for it through the
    // menu, the segment or open().
    program_->makePrimeListWindowOnRequest();
    // The menu bar's items reach their handlers, as main() binds them.
    program_->app.MenuBar1();
    program_->app.bindMenuHandlers();
}

// Runs before each data row as well as before each plain test. The preferences file goes first,
// because start() is to find none. What the start itself recorded is cleared after it, so that a
// test's counts of messages and dialogs begin at zero.
void TstWinNbresPremiers::init()
{
    QFile::remove(prefsFilePath());
    // Answers the questions for which a test sets no answers of its own.
    program_->seams.dialogs.defaultAnswer = 1;
    main_ = program_->start();
    program_->seams.dialogs.messages.clear();   // the first-run note
    program_->seams.dialogs.fileDialogs.clear();
    program_->seams.urlOpener.opened.clear();
    program_->seams.urlOpener.result = true;
    program_->seams.keyboard.held = Qt::NoModifier;
    program_->app.FichNbPrems = FolderItem();
    // Stands for no saved place: the window then opens at its minimum size near the display's
    // right edge.
    program_->app.WinNBP = {-1, -1, 0, 0};
}

// Runs after a failed test too, when a calculation may still be going. So the window goes first,
// then the calculation is waited for, and after that the cap and the list are put back. Deleting a
// null window is harmless when the test has closed it already.
void TstWinNbresPremiers::cleanup()
{
    delete program_->primeListWindow();
    program_->app.Calculation().waitUntilIdle();
    program_->app.Calculation().setMemoryCap(engines::defaultPrimeListCap());
    program_->app.Calculation().resetToSeed();
}

void TstWinNbresPremiers::cleanupTestCase()
{
    program_.reset();
}

// Goes through the App, as the program's own paths do, then asks the program for the window that
// came of it.
WinNbresPremiers* TstWinNbresPremiers::open()
{
    program_->app.WinNbresPremiers();
    return program_->primeListWindow();
}

// Types the bound, clicks the calculate button and lets the event loop run until the service
// reports no calculation. If the time runs out the test is marked as failed, but the macro returns
// from this helper alone and the caller goes on.
void TstWinNbresPremiers::calculate(const QString& bound)
{
    WinNbresPremiers* window = program_->primeListWindow();
    primeListForm(window).EditFieldFin->setText(bound);
    primeListForm(window).PushButtonCalcPrems->click();
    QTRY_VERIFY_WITH_TIMEOUT(!main_->Calculation().CalculEnCours(), giveUpMs);
}

void TstWinNbresPremiers::keepsItsWidthAndAnchorsItsControls()
{
    WinNbresPremiers* window = open();
    // No saved place: the minimum size, 10 points from the display's right edge.
    QCOMPARE(window->geometry(), QRect(1920 - 530, 60, 520, 400));
    QCOMPARE(window->minimumSize(), QSize(520, 400));
    // Minimum and maximum share the width of 520, so the window can be resized in height alone.
    QCOMPARE(window->maximumSize(), QSize(520, 32000));
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->height(), 271);

    // The window grows by 585 - 400 = 185 and the list area takes the whole of it: 271 + 185 =
    // 456.
    window->resize(520, 585);
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->geometry(), QRect(20, 78, 480, 456));
    for (QWidget* bottom : {static_cast<QWidget*>(primeListForm(window).StaticTextNbNbre1ers),
                            static_cast<QWidget*>(primeListForm(window).PushButtonFichier)})
        QCOMPARE(window->height() - bottom->geometry().bottom() - 1, 15);
    QCOMPARE(window->height() - primeListForm(window).EditFieldNbNbresLigne->geometry().bottom() - 1, 14);
    // The bound field hangs from the top, so its place does not depend on the height just given.
    QCOMPARE(primeListForm(window).EditFieldFin->geometry(), QRect(242, 13, 170, 22));

    // The seven controls follow the interface's state; labels and wheel do not.
    Fncts::DrapMenu = false;
    // This call carries the flag over to the controls, so it follows each change of DrapMenu.
    program_->app.EnableMenuBoutons();
    QVERIFY(!primeListForm(window).PushButtonCalcPrems->isEnabled() && !primeListForm(window).EditFieldNbNbresLigne->isEnabled());
    QVERIFY(primeListForm(window).StaticTextNbNbre1ers->isEnabled());
    // Raised again for this check and for the tests that follow, as the flag is global.
    Fncts::DrapMenu = true;
    program_->app.EnableMenuBoutons();
    QVERIFY(primeListForm(window).PushButtonFichier->isEnabled() && primeListForm(window).TxtAreaListeNbres1ers->isEnabled());
}

void TstWinNbresPremiers::opensAtTheSavedPlaceAndKeepsItWhenClosed()
{
    // Left, top, width and height, in that order.
    program_->app.WinNBP = {100, 120, 520, 600};
    WinNbresPremiers* window = open();
    QCOMPARE(window->geometry(), QRect(100, 120, 520, 600));
    QVERIFY(mainForm(main_).SegButtListNb1ers->isSegmentSelected(0));
    QVERIFY(window->LabBlockUI(1) && !window->LabBlockUI(2));

    window->setGeometry(140, 160, 520, 700);
    QVERIFY(window->close());
    // The closed window may still exist until the event loop deletes it, so gone and hidden are
    // both accepted.
    QVERIFY(!program_->primeListWindow() || !program_->primeListWindow()->isVisible());
    QVERIFY(!mainForm(main_).SegButtListNb1ers->isSegmentSelected(0));
    // The place is written at the close and not while the window moves about, and it is what the
    // next opening reads.
    QCOMPARE(program_->app.WinNBP, (std::array<qint16, 4>{140, 160, 520, 700}));

    // The segment closes and opens it again.
    QTRY_VERIFY(!program_->primeListWindow());
    // The state is set and the handler called by hand, in the order a click would give: the
    // handler finds the segment already switched on, and so opens the window.
    mainForm(main_).SegButtListNb1ers->setSegmentSelected(0, true);
    main_->SegButtListNb1ers_Pressed(0);
    QVERIFY(program_->primeListWindow());
    QCOMPARE(program_->primeListWindow()->geometry(), QRect(140, 160, 520, 700));
    // The same handler with the segment switched off closes the window.
    mainForm(main_).SegButtListNb1ers->setSegmentSelected(0, false);
    main_->SegButtListNb1ers_Pressed(0);
    QTRY_VERIFY(!program_->primeListWindow());
}

// The interface is marked busy without a calculation running. The close is then refused with one
// beep and no question, and the segment stays on because the window is still there. With a real
// calculation the close asks instead, as stopsTheCalculationWithEscape() shows.
void TstWinNbresPremiers::refusesACloseWhileBusy()
{
    WinNbresPremiers* window = open();
    Fncts::DrapMenu = false;
    QVERIFY(!window->close());
    QCOMPARE(program_->seams.beeper.count(), 1);
    QVERIFY(window->isVisible());
    QVERIFY(mainForm(main_).SegButtListNb1ers->isSegmentSelected(0));
    // Left down, the flag would make the window refuse its next close too.
    Fncts::DrapMenu = true;
}

// 9973 is the largest prime below 10 000, so it is the last of the list that the test sets, and
// the bound field opens with it.
void TstWinNbresPremiers::typingAtOpeningReplacesTheBound_data()
{
    QTest::addColumn<bool>("formatAuto");
    QTest::addColumn<QString>("shown");   // the bound field before the window is active
    QTest::newRow("Format Auto") << true << "9 973";
    QTest::newRow("plain") << false << "9973";
}

// The text in the bound field has to be selected when the window opens, so that the first key
// typed replaces it. Without the selection, 5 would be added to 9973 instead of standing alone.
void TstWinNbresPremiers::typingAtOpeningReplacesTheBound()
{
    QFETCH(bool, formatAuto);
    QFETCH(QString, shown);
    std::vector<std::uint64_t> primes;
    primesieve::generate_primes(10'000, &primes);
    TestSupport::setList(program_->app.Calculation(), primes);
    mainForm(main_).CheckBoxFormatAuto->setChecked(formatAuto);
    // The main window is active first, so the prime list window has to take the activation over
    // when it opens, as it does for the user.
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));

    // A real click on the segment's button, so that the window opens by the user's own path and
    // not through open().
    QTest::mouseClick(mainForm(main_).SegButtListNb1ers->findChild<QPushButton*>(), Qt::LeftButton);   // "Liste Nb 1ers"
    WinNbresPremiers* window = program_->primeListWindow();
    QVERIFY(window);
    QCOMPARE(primeListForm(window).EditFieldFin->text(), shown);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), primeListForm(window).EditFieldFin);
    QCOMPARE(primeListForm(window).EditFieldFin->selectedText(), primeListForm(window).EditFieldFin->text());

    // Sent to the native window and not to the field, so the key reaches whichever widget has the
    // focus. That is the very point being checked.
    QTest::keyClick(window->windowHandle(), Qt::Key_5);
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("5"));
}

void TstWinNbresPremiers::listsTheSeedPrimesAndRebuildsOnlyWhenAsked()
{
    WinNbresPremiers* window = open();
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->toPlainText(), QStringLiteral("\t2\t3\t5\t7"));
    QCOMPARE(primeListForm(window).EditFieldAffDu->text(), QStringLiteral("1"));
    QCOMPARE(primeListForm(window).EditFieldAffAu->text(), QStringLiteral("4"));
    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->text(), QStringLiteral("4 nombres premiers"));
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("7"));

    // Unapplied text stays until the list grows or Return is pressed.
    primeListForm(window).EditFieldAffDu->setText(QStringLiteral("3"));
    // Nothing is forced and the list has not grown since the last build, so the call leaves both
    // the typed 3 and the list alone.
    window->FaireListe(false, false);
    QCOMPARE(primeListForm(window).EditFieldAffDu->text(), QStringLiteral("3"));
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->toPlainText(), QStringLiteral("\t2\t3\t5\t7"));
    // Return applies the range: positions 3 to 4 are the primes 5 and 7. The handler returns true
    // for a key it has used, and false below for a letter, which is left to the field.
    QVERIFY(window->EditFieldAffDu_KeyDown(Qt::Key_Return));
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->toPlainText(), QStringLiteral("\t5\t7"));
    QVERIFY(!window->EditFieldAffDu_KeyDown(Qt::Key_A));
}

// The rows go up by the number of digits, since the width of a prime decides whether six columns
// fit in the window. The first row spreads them over the whole width, the others need not.
void TstWinNbresPremiers::primesStandInColumnsOneDigitApart_data()
{
    QTest::addColumn<quint64>("from");
    QTest::addColumn<quint64>("to");
    QTest::addColumn<bool>("spread");   // short primes: six even columns over the whole width
    QTest::newRow("up to five digits") << quint64(0) << quint64(20'000) << true;
    QTest::newRow("nine digits") << quint64(999'980'000) << quint64(999'999'999) << false;
    QTest::newRow("ten digits") << quint64(1'000'000'000) << quint64(1'000'020'000) << false;
    QTest::newRow("twelve digits") << quint64(999'999'980'000) << quint64(999'999'999'999) << false;
}

void TstWinNbresPremiers::primesStandInColumnsOneDigitApart()
{
    QFETCH(quint64, from);
    QFETCH(quint64, to);
    QFETCH(bool, spread);
    // Large primes without the hours it takes to reach them: the list jumps
    // from the seed to them, which is all that the window reads of it.
    std::vector<std::uint64_t> primes;
    // The first row generates the seeds itself. The others get them here, and generate_primes()
    // then adds its primes after them.
    if (from > 7)
        primes = {2, 3, 5, 7};
    primesieve::generate_primes(from, to, &primes);
    TestSupport::setList(program_->app.Calculation(), primes);
    WinNbresPremiers* window = open();
    // Starting at the fifth prime leaves the seeds out, so in the rows of large primes no short
    // number stands in a column.
    primeListForm(window).EditFieldAffDu->setText(QStringLiteral("5"));
    QVERIFY(window->EditFieldAffDu_KeyDown(Qt::Key_Return));

    // The text is as ever: a tab before each prime, six to a line (from the
    // fifth prime to the end of the range the window opened with).
    QPlainTextEdit* area = primeListForm(window).TxtAreaListeNbres1ers;
    // Index 4 is the fifth prime. The first row has more than 2000 primes and is cut at MaxShown.
    // The other rows have fewer and run to the end of their list.
    const std::vector<std::uint64_t> shown(primes.begin() + 4,
                                           primes.begin() + std::min<std::ptrdiff_t>(std::ssize(primes), DisplayRange::MaxShown));
    QCOMPARE(area->toPlainText(), DisplayRange::listText(shown));

    // Digits may differ in width in a proportional font, so the widest of the ten is the gap asked
    // for between two columns.
    const QFontMetricsF metrics(area->font());
    qreal digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    // Every line is one line on screen, its primes stand in right-aligned
    // columns, each at least a digit away from the one before it.
    QList<qreal> columnEnds;   // from the line's start
    qreal firstStart = std::numeric_limits<qreal>::max();   // the least room before a line's first prime
    // A text block is one line of the list's text. Each one is measured as laid out on screen, and
    // the first line found with a given column sets the place that later lines have to match.
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.isEmpty())
            continue;   // after the last line end
        area->document()->documentLayout()->blockBoundingRect(block);   // lays the block out
        // More than one layout line would mean that the row of primes had been wrapped.
        QCOMPARE(block.layout()->lineCount(), 1);
        const QTextLine line = block.layout()->lineAt(0);
        qreal before = 0;
        int column = 0;
        // Walks from tab to tab. In "\t2\t3" the first tab is at 0 and the next at 2, so the prime
        // lies between the cursor places 1 and 2. After the last prime indexOf() gives -1, which
        // makes the end of the text the right edge and then ends the loop.
        for (qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0; ++column) {
            const qsizetype next = text.indexOf(QLatin1Char('\t'), tab + 1);
            const qsizetype end = next < 0 ? text.size() : next;
            const qreal left = line.cursorToX(int(tab + 1));
            const qreal right = line.cursorToX(int(end));
            // The first prime has none before it to keep a distance from. Its room on the left is
            // noted instead and judged after the loop.
            if (column == 0)
                firstStart = std::min(firstStart, left - line.x());
            else if (left - before < digit)
                QFAIL(qPrintable(QStringLiteral("%1 is %2 px after what comes before it, less than a digit (%3 px)")
                                     .arg(text.mid(tab + 1, end - tab - 1))
                                     .arg(left - before)
                                     .arg(digit)));
            // Taken relative to the line's own start, so that lines can be compared. The first
            // line that reaches this column adds its entry, and later ones have to end within half
            // a pixel of it.
            if (columnEnds.size() == column)
                columnEnds.append(right - line.x());
            QVERIFY(qAbs(right - line.x() - columnEnds[column]) < 0.5);
            before = right;
            tab = next;
        }
    }
    // Fewer than six would mean that no full line was measured, more that a line held too many
    // primes.
    QCOMPARE(columnEnds.size(), 6);

    // Columns wider than the window: the area scrolls sideways to the last
    // one, and no further than that needs.
    QScrollBar* sideways = area->horizontalScrollBar();
    const qreal margins = 2 * area->document()->documentMargin();
    // The scroll bar is set up when the event loop runs, so the test waits for one of the two
    // settled states: nothing to scroll, or a visible bar.
    QTRY_VERIFY(sideways->maximum() == 0 || sideways->isVisible());
    // Viewport and scrolling together have to reach the last column and the margins. The 1 allows
    // for rounding to whole pixels.
    QVERIFY(columnEnds[5] + margins <= area->viewport()->width() + sideways->maximum() + 1);
    QVERIFY(firstStart >= 0);
    // An area that scrolls has no room to give away, so its widest line starts right at the left
    // edge. Otherwise the user would scroll over blank space.
    QVERIFY(sideways->maximum() == 0 || firstStart < 0.5);
    if (spread) {
        // The last column ends less than a digit from the usable right edge, so the whole width is
        // in use.
        QVERIFY(columnEnds[5] > area->viewport()->width() - margins - digit);
        // Even columns end at sixths of the last one: the third, column 2, at 3/6 or half of it.
        for (int column = 0; column < 6; ++column)
            QVERIFY(qAbs(columnEnds[column] - columnEnds[5] * (column + 1) / 6) < 1);
        QCOMPARE(sideways->maximum(), 0);
    }
}

// The calculation does not stop exactly at the bound. 20 ends with 19, while 22 goes on to 23, so
// the last prime may lie a little past what was asked. An empty bound reads as 0 and adds one
// prime to the four seeds, 11.
void TstWinNbresPremiers::calculatesUpToABound_data()
{
    QTest::addColumn<QString>("bound");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("largest");
    QTest::addColumn<QString>("range");
    QTest::newRow("20") << "20" << true << "8 nombres premiers" << "19" << "1-8";
    QTest::newRow("22 ends past the bound") << "22" << true << "9 nombres premiers" << "23" << "1-9";
    QTest::newRow("empty: one more prime") << "" << true << "5 nombres premiers" << "11" << "1-5";
    // The range shown is the last 2000 primes: 78 498 - 1999 = 76 499.
    QTest::newRow("a million, grouped") << "1000000" << true << "78 498 nombres premiers" << "999 983"
                                        << "76 499-78 498";
    QTest::newRow("a million, plain") << "1000000" << false << "78498 nombres premiers" << "999983"
                                      << "76499-78498";
}

void TstWinNbresPremiers::calculatesUpToABound()
{
    QFETCH(QString, bound);
    QFETCH(bool, grouped);
    QFETCH(QString, count);
    QFETCH(QString, largest);
    QFETCH(QString, range);
    // Set before the window is made, so that it opens with this format.
    mainForm(main_).CheckBoxFormatAuto->setChecked(grouped);
    WinNbresPremiers* window = open();
    window->setFocus();   // no field being edited: each shows its format
    calculate(bound);

    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->text(), count);
    QCOMPARE(primeListForm(window).EditFieldFin->text(), largest);
    QCOMPARE(primeListForm(window).EditFieldAffDu->text() + QLatin1Char('-') + primeListForm(window).EditFieldAffAu->text(), range);
    // The primes in the list are not grouped, so the blanks come out of the expected text. The tab
    // in front makes sure that the whole prime is compared, not just its last digits.
    QVERIFY(lastLine(primeListForm(window).TxtAreaListeNbres1ers).endsWith(QLatin1Char('\t') + QString(largest).remove(' ')));
    // The interface has to be given back after the calculation: the flag is up and the controls
    // are enabled again.
    QVERIFY(Fncts::DrapMenu && primeListForm(window).PushButtonCalcPrems->isEnabled() && primeListForm(window).EditFieldFin->isEnabled());
    QVERIFY(primeListForm(window).ProgressWheel2->isHidden());
    QCOMPARE(main_->ThrNo(), 4);
}

// The refusal writes the limit into the bound field itself, in the current format, so the text
// there is no longer a number. The test then clicks again on that text to see how it is read.
void TstWinNbresPremiers::refusesABoundAboveTheLimit()
{
    WinNbresPremiers* window = open();
    // Only the program writes a number this long, e.g. from a prime file.
    primeListForm(window).EditFieldFin->setText(QStringLiteral("1000000000000"));
    // 1 000 000 000 000 is one above the largest bound accepted.
    primeListForm(window).PushButtonCalcPrems->click();
    QCOMPARE(program_->seams.beeper.count(), 1);
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("Nb Max = 999 999 999 999"));
    QVERIFY(!main_->Calculation().CalculEnCours() && Fncts::DrapMenu);

    mainForm(main_).CheckBoxFormatAuto->setChecked(false);
    primeListForm(window).EditFieldFin->setText(QStringLiteral("1000000000000"));
    primeListForm(window).PushButtonCalcPrems->click();
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("Nb Max = 999999999999"));

    // The refusal itself reads as 0: one more prime.
    primeListForm(window).PushButtonCalcPrems->click();
    QTRY_VERIFY_WITH_TIMEOUT(!main_->Calculation().CalculEnCours(), giveUpMs);
    // Five primes now, the seeds and 11. The checks after the next click count on that.
    QCOMPARE(main_->Nbres_Premiers().last(), std::uint64_t(11));

    // Another calculation running: one beep, nothing else.
    program_->setCalculEnCours(true);
    primeListForm(window).PushButtonCalcPrems->click();
    // The two refusals gave a beep each and this click gives the third. The short calculation
    // between them made no sound.
    QCOMPARE(program_->seams.beeper.count(), 3);
    QCOMPARE(main_->Nbres_Premiers().count(), std::uint64_t(5));
    // Taken back before the cleanup, which waits for the service to be idle.
    program_->setCalculEnCours(false);
}

void TstWinNbresPremiers::stopsTheCalculationWithEscape()
{
    WinNbresPremiers* window = open();
    QTest::keyClick(window, Qt::Key_Escape);   // nothing runs: nothing happens
    QVERIFY(!Fncts::ArretUrg);

    // Set up before the click, so the calculation is caught on its way and cannot end while the
    // checks below look at it.
    TestSupport::HeldCalculation held(program_->app.Calculation());
    primeListForm(window).EditFieldFin->setText(QStringLiteral("999999999999"));
    primeListForm(window).PushButtonCalcPrems->click();
    QTRY_VERIFY_WITH_TIMEOUT(held.holding(), giveUpMs);
    QVERIFY(main_->Calculation().CalculEnCours() && !Fncts::DrapMenu && !primeListForm(window).EditFieldFin->isEnabled());

    // Closing meanwhile asks to stop and quit; "Ne pas quitter" keeps both.
    program_->seams.dialogs.answers = {2};
    // A close during a calculation brings up a question instead of the plain beep. Answer 2 keeps
    // the window, the calculation and the stop flag as they are.
    QVERIFY(!window->close());
    QCOMPARE(messagesWith(program_->seams.dialogs.messages, Localisation::Txt_CalculEnCours()), 1);
    QVERIFY(window->isVisible() && main_->Calculation().CalculEnCours() && !Fncts::ArretUrg);

    // Escape has to end the calculation while it is still held: nothing here releases it.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QTRY_VERIFY_WITH_TIMEOUT(!main_->Calculation().CalculEnCours(), giveUpMs);
    // The largest prime found so far; the list and count as they were.
    QCOMPARE(primeListForm(window).EditFieldFin->text().remove(' '), QString::number(main_->Nbres_Premiers().last()));
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->toPlainText(), QStringLiteral("\t2\t3\t5\t7"));
    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->text(), QStringLiteral("4 nombres premiers"));
    QVERIFY(Fncts::DrapMenu && primeListForm(window).EditFieldFin->isEnabled());
    // Later refreshes without force wait for the list to grow again.
    window->FaireListe(false, false);
    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->text(), QStringLiteral("4 nombres premiers"));
}

void TstWinNbresPremiers::reportsTheMemoryCapAndKeepsThePrimes()
{
    // A low cap makes the calculation run out of room long before ten million. cleanup() puts the
    // usual cap back.
    program_->app.Calculation().setMemoryCap(64 * 1024);
    WinNbresPremiers* window = open();
    calculate(QStringLiteral("10000000"));

    QCOMPARE(messagesWith(program_->seams.dialogs.messages, Localisation::Txt_LimiteMemoire()), 1);
    const std::uint64_t kept = main_->Nbres_Premiers().count();
    // There are 664 579 primes below ten million. Fewer than that, yet more than the seeds, shows
    // that the cap cut the run short and that what was found is kept.
    QVERIFY(kept > 4 && kept < 664579);
    QCOMPARE(primeListForm(window).EditFieldFin->text().remove(' '), QString::number(main_->Nbres_Premiers().last()));
    // Blanks are taken out on both sides, because the count is shown grouped and the words after
    // it contain blanks as well.
    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->text().remove(' '),
             QString::number(kept) + Localisation::Txt_NombresPremiers().remove(' '));
    QVERIFY(Fncts::DrapMenu && !main_->Calculation().CalculEnCours());
}

void TstWinNbresPremiers::showsThePrimesThatAFactorizationFound()
{
    WinNbresPremiers* window = open();
    mainForm(main_).EditFieldNbre->setText(QStringLiteral("1000003"));
    // The number is a prime, so the search runs up to its square root, a little over 1000, and has
    // to extend the list on the way. The checks follow without a wait, so the call comes back with
    // the factors in place.
    main_->DecompPremDeb(false);   // grows the list up to the number's square root

    QCOMPARE(mainForm(main_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("1 000 003"));
    const std::uint64_t count = main_->Nbres_Premiers().count();
    QVERIFY(count > 4);
    // The window was opened before the factorization and no refresh is asked for here, so the new
    // count has reached it without the test's help.
    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->text(),
             DisplayRange::countText(count, true) + Localisation::Txt_NombresPremiers());
    QCOMPARE(primeListForm(window).EditFieldFin->text().remove(' '), QString::number(main_->Nbres_Premiers().last()));
}

// 999 999 999 989 is a prime close to the limit, whose quick attempt is made to run out of time,
// which leaves the button offered. 1 234 567 = 127 x 9721 is done at once, which leaves nothing to
// offer.
void TstWinNbresPremiers::decomposeIsRefusedWhileTheListGrows_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("offered");   // the quick attempt ran out of time: "Décomposer" is offered
    QTest::newRow("after a stopped attempt") << "999999999989" << true;
    QTest::newRow("after the factors") << "1234567" << false;
}

void TstWinNbresPremiers::decomposeIsRefusedWhileTheListGrows()
{
    QFETCH(QString, number);
    QFETCH(bool, offered);
    WinNbresPremiers* window = open();
    // Both windows have to be on screen, because the test clicks with the mouse in each of them.
    QVERIFY(QTest::qWaitForWindowExposed(main_) && QTest::qWaitForWindowExposed(window));
    {
        // A clock that moves on by a second at every reading stops the quick
        // attempt at its first look.
        std::optional<TestSupport::ManualTickSource> clock;
        if (offered) {
            // One second is 60 ticks. The clock lives in this block alone, so the calculation
            // started further down does not run on it.
            clock.emplace(1000);
            clock->setAutoAdvance(60);
        }
        Fncts::AinitProg = false;   // no typing delay: the attempt below is the only one
        mainForm(main_).EditFieldNbre->setText(number);
        // Raised again at once, before the attempt, since it is part of the program's normal
        // state.
        Fncts::AinitProg = true;
        main_->DecompPremDeb(false);
    }
    QCOMPARE(mainForm(main_).PushButtDecomposer->isEnabled(), offered);
    const QString factors = mainForm(main_).TxtAreaDecomp1er->toPlainText();
    int factorizations = 0;
    // The connection ends when watcher is destroyed. It is declared after the counter that the
    // lambda writes to, so it goes first and the lambda cannot touch a dead variable.
    QObject watcher;
    connect(&main_->Calculation(), &calculation::CalculationService::finished, &watcher,
            [&factorizations](const calculation::JobResult& result) {
                factorizations += result.kind == calculation::JobKind::Factorize ? 1 : 0;
            });

    TestSupport::HeldCalculation held(program_->app.Calculation());
    primeListForm(window).EditFieldFin->setText(QStringLiteral("1000000"));
    QTest::mouseClick(primeListForm(window).PushButtonCalcPrems, Qt::LeftButton);
    QTRY_VERIFY(held.holding());
    const int beeps = program_->seams.beeper.count();

    // Out of reach while the list grows: the click starts nothing.
    QTest::mouseClick(mainForm(main_).PushButtDecomposer, Qt::LeftButton);
    QVERIFY(!mainForm(main_).PushButtDecomposer->isEnabled());
    QCOMPARE(program_->seams.beeper.count(), beeps);
    // The factorization's own start refuses with one beep and changes nothing.
    main_->PushButtDecomposer_Pressed();
    QCOMPARE(program_->seams.beeper.count(), beeps + 1);
    QCOMPARE(mainForm(main_).TxtAreaDecomp1er->toPlainText(), factors);
    QVERIFY(!mainForm(main_).ProgressWheel1->isVisible());
    QVERIFY(main_->Calculation().CalculEnCours() && !Fncts::DrapMenu);

    held.release();
    QTRY_VERIFY(!main_->Calculation().CalculEnCours());
    // The list calculation has gone through to the largest prime below a million, undisturbed by
    // the two attempts.
    QCOMPARE(main_->Nbres_Premiers().last(), std::uint64_t{999983});
    // A refused factorization must not be queued and run later either.
    QCOMPARE(factorizations, 0);
    QCOMPARE(mainForm(main_).TxtAreaDecomp1er->toPlainText(), factors);
    QVERIFY(!mainForm(main_).ProgressWheel1->isVisible());
    QVERIFY(Fncts::DrapMenu);
    // The button comes back only where it was offered before. A number already factored leaves it
    // disabled.
    QCOMPARE(mainForm(main_).PushButtDecomposer->isEnabled(), offered);
}

// Shows the same values in both formats and checks that the toggle rewrites just the display. The
// words, the list of primes and the typing timer have to stay as they are. Fields being edited and
// error texts are exempt, so the focus flags decide what gets rewritten.
void TstWinNbresPremiers::formatAutoRewritesTheNumbersShown()
{
    mainForm(main_).CheckBoxFormatAuto->setChecked(false);
    // The menu starts at base 2, so the index is the base less 2.
    mainForm(main_).PopupMenuBaseOrg->setCurrentIndex(14);   // base 16
    mainForm(main_).PopupMenuBaseDest->setCurrentIndex(0);   // base 2
    main_->typing().DrapTimerNbre = true;
    mainForm(main_).EditFieldNbre->setText(QStringLiteral("1234567"));
    main_->ChangeNbre();
    // The field has the focus since start-up: the text set arms the typing
    // delay, whose recalculation must be over before the toggle is judged.
    QTRY_VERIFY(!mainForm(main_).TimerTempo->isActive());
    WinNbresPremiers* window = open();
    calculate(QStringLiteral("10000"));
    window->setFocus();   // no field of the window being edited
    // The toggle passes over a field being edited. With these flags still up, the number and base
    // fields would keep their old text.
    main_->typing().FocusNbre = false;
    main_->typing().FocusBase = false;
    // Copies from before the toggle, to be compared after it: the words and the list do not depend
    // on the format.
    const QString words = mainForm(main_).TxtAreaLettres->toPlainText();
    const QString list = primeListForm(window).TxtAreaListeNbres1ers->toPlainText();
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("9973"));
    QCOMPARE(mainForm(main_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("127 x 9721"));

    mainForm(main_).CheckBoxFormatAuto->setChecked(true);
    QCOMPARE(mainForm(main_).EditFieldNbre->text(), QStringLiteral("1 234 567"));
    // 1 234 567 is 12D687 in base 16. Hexadecimal digits are grouped by two and binary ones by
    // four, counted from the right, so the leftmost group may be short.
    QCOMPARE(mainForm(main_).EditFieldBaseOrg->text(), QStringLiteral("12 D6 87"));
    QCOMPARE(mainForm(main_).EditFieldBaseDest->text(), QStringLiteral("1 0010 1101 0110 1000 0111"));
    // The factors are rewritten a little later than the fields, so this comparison waits.
    QTRY_COMPARE(mainForm(main_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("127 x 9 721"));
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("9 973"));
    // There are 1229 primes up to 9973, fewer than 2000, so the range covers the whole list.
    QCOMPARE(primeListForm(window).EditFieldAffDu->text() + QLatin1Char('-') + primeListForm(window).EditFieldAffAu->text(),
             QStringLiteral("1-1 229"));
    QCOMPARE(mainForm(main_).TxtAreaLettres->toPlainText(), words);
    QCOMPARE(primeListForm(window).TxtAreaListeNbres1ers->toPlainText(), list);
    // A running timer would mean that the rewritten number had been taken for typing.
    QVERIFY(!mainForm(main_).TimerTempo->isActive() && Fncts::AinitProg);

    // A field being edited and an error text keep their text.
    main_->typing().FocusBase = true;
    mainForm(main_).EditFieldBaseDest->setText(Localisation::Txt_ErrNbre());
    mainForm(main_).CheckBoxFormatAuto->setChecked(false);
    QCOMPARE(mainForm(main_).EditFieldBaseOrg->text(), QStringLiteral("12 D6 87"));
    QCOMPARE(mainForm(main_).EditFieldBaseDest->text(), Localisation::Txt_ErrNbre());
    QTRY_COMPARE(mainForm(main_).TxtAreaDecomp1er->toPlainText(), QStringLiteral("127 x 9721"));
    QCOMPARE(primeListForm(window).EditFieldFin->text(), QStringLiteral("9973"));
    QCOMPARE(primeListForm(window).EditFieldAffAu->text(), QStringLiteral("1229"));

    // A closed window is not made again by a toggle.
    QVERIFY(window->close());
    QTRY_VERIFY(!program_->primeListWindow());
    // The toggle has to cope with the window being gone: it neither needs one nor makes one.
    mainForm(main_).CheckBoxFormatAuto->setChecked(true);
    QVERIFY(!program_->primeListWindow());
}

// Alt or Ctrl opens the file in the text editor whether Shift is down or not, and beeps when there
// is no file. Without them the click does what the caption says: choose another file when one is
// set, save when none is. Shift swaps the two. The beep in the dialog rows with a file belongs to
// the question asked after the cancel.
void TstWinNbresPremiers::fileButtonFollowsKeysAndFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<Qt::KeyboardModifiers>("held");
    QTest::addColumn<QString>("dialog");   // "save", "choose" or none
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("opened");
    QTest::newRow("file, Alt: opened") << true << Qt::KeyboardModifiers(Qt::AltModifier) << "" << 0 << true;
    QTest::newRow("file, Alt+Shift: opened") << true << (Qt::AltModifier | Qt::ShiftModifier) << "" << 0 << true;
    QTest::newRow("file, Ctrl: opened") << true << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << 0 << true;
    QTest::newRow("no file, Alt: beep") << false << Qt::KeyboardModifiers(Qt::AltModifier) << "" << 1 << false;
    QTest::newRow("no file, Ctrl+Shift: beep") << false << (Qt::ControlModifier | Qt::ShiftModifier) << "" << 1
                                               << false;
    QTest::newRow("file, click: choose") << true << Qt::KeyboardModifiers() << "choose" << 1 << false;
    QTest::newRow("file, Shift: save") << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << "save" << 1 << false;
    QTest::newRow("no file, click: save") << false << Qt::KeyboardModifiers() << "save" << 0 << false;
    QTest::newRow("no file, Shift: choose") << false << Qt::KeyboardModifiers(Qt::ShiftModifier) << "choose" << 0
                                            << false;
}

void TstWinNbresPremiers::fileButtonFollowsKeysAndFile()
{
    QFETCH(bool, present);
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(QString, dialog);
    QFETCH(int, beeps);
    QFETCH(bool, opened);
    const QString path = files_.filePath(QStringLiteral("primes.txt"));
    // The file is really created, empty, so that the prime file set for the window exists on disk.
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        program_->app.FichNbPrems = FolderItem(path);
    }
    WinNbresPremiers* window = open();
    const QString caption = primeListForm(window).PushButtonFichier->text();
    QCOMPARE(caption, present ? Localisation::Btn_ChangFich() : Localisation::Btn_SauvFich());
    // The button learns the keys from this fake and not from the click, which is why a plain
    // click() is enough below.
    program_->seams.keyboard.held = held;
    program_->seams.dialogs.answers = {1};   // "Garder" to the keep-or-stop question

    primeListForm(window).PushButtonFichier->click();   // every dialog is cancelled

    QCOMPARE(program_->seams.dialogs.fileDialogs.size(), dialog.isEmpty() ? 0 : 1);
    if (!dialog.isEmpty()) {
        const auto& shown = program_->seams.dialogs.fileDialogs.first();
        QCOMPARE(shown.save, dialog == QLatin1String("save"));
        QCOMPARE(shown.filter, QStringLiteral("Fichiers texte (*.txt)"));
        if (shown.save)
            QCOMPARE(shown.suggestedName, QStringLiteral("Liste des Nombres Premiers.txt"));
    }
    QCOMPARE(program_->seams.beeper.count(), beeps);
    // A cancel asks whether to keep the file only while one is set.
    const int asked = messagesWith(program_->seams.dialogs.messages, Localisation::Txt_VoulVsConservFich());
    // Needs both a file that is set and a dialog to cancel. Opening the file in the editor asks
    // nothing.
    QCOMPARE(asked, present && !dialog.isEmpty() ? 1 : 0);
    QCOMPARE(program_->seams.urlOpener.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(program_->seams.urlOpener.opened.first(), QUrl::fromLocalFile(path));
    // A cancelled dialog, a refusal and an opening alike leave caption and prime file as they
    // were.
    QCOMPARE(primeListForm(window).PushButtonFichier->text(), caption);
    QCOMPARE(program_->app.FichNbPrems.isNil(), !present);
    // The folder is shared by the whole class, so the row takes its file away.
    QFile::remove(path);
}

// The expected count tip is a bare name for a file, because the folder it lies in is made when the
// row runs. The test completes the path.
void TstWinNbresPremiers::fileTipsTellTheKeysAndTheFilesPlace_data()
{
    QTest::addColumn<QString>("primeFile");   // a name in the temporary folder, or none
    QTest::addColumn<QString>("buttonTip");
    QTest::addColumn<QString>("countTip");    // a name in the temporary folder, or the text itself

    const QString edit = QStringLiteral(u"Ctrl+clic pour éditer le fichier texte dans l'éditeur de texte");
    QTest::newRow("no file") << QString() << QStringLiteral(u"Maj+clic pour choisir un fichier existant\n") + edit
                             << QStringLiteral(u"Pas de fichier de nombres premiers sélectionné");
    QTest::newRow("a file") << "trois.txt" << QStringLiteral(u"Maj+clic pour sauvegarder ce fichier\n") + edit
                            << "trois.txt";
    // A link stands for the file it leads to: the tip names where that file is.
    QTest::newRow("a link to a file") << "lien.txt" << QStringLiteral(u"Maj+clic pour sauvegarder ce fichier\n") + edit
                                      << "trois.txt";
}

void TstWinNbresPremiers::fileTipsTellTheKeysAndTheFilesPlace()
{
    QFETCH(QString, primeFile);
    QFETCH(QString, countTip);
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("trois.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Nombre de Nombres Premiers : 3\n2\t3\t5\n");
    }
    // Made for each row, but only the last one picks it as the prime file. The tip then has to
    // give the path of trois.txt and not that of the link.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("trois.txt")), dir.filePath(QStringLiteral("lien.txt"))));
    if (!primeFile.isEmpty())
        program_->app.FichNbPrems = FolderItem(dir.filePath(primeFile));

    WinNbresPremiers* window = open();

    // QTEST compares with the row's column of that name, so this column needs no fetch.
    QTEST(primeListForm(window).PushButtonFichier->toolTip(), "buttonTip");
    const QString expected = primeFile.isEmpty() ? countTip : QDir::toNativeSeparators(dir.filePath(countTip));
    QCOMPARE(primeListForm(window).StaticTextNbNbre1ers->toolTip(), expected);
}

void TstWinNbresPremiers::aFileWithoutAnEditorIsTold()
{
    const QString path = files_.filePath(QStringLiteral("primes.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    program_->app.FichNbPrems = FolderItem(path);
    WinNbresPremiers* window = open();
    program_->seams.keyboard.held = Qt::ControlModifier;
    // The opener will report failure, as when no program can take the file.
    program_->seams.urlOpener.result = false;

    QTest::mouseClick(primeListForm(window).PushButtonFichier, Qt::LeftButton, Qt::ControlModifier);

    // One attempt with the right address, and no second try after the failure.
    QCOMPARE(program_->seams.urlOpener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(program_->seams.beeper.count(), 1);
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    const TestSupport::ShownMessage& told = program_->seams.dialogs.messages.first();
    QCOMPARE(told.text, QStringLiteral("Impossible d'ouvrir ce fichier.\n \n") + QDir::toNativeSeparators(path));
    QCOMPARE(told.iconKind, 1);
    // A plain notice: the other two buttons have no text, so there is nothing to decide.
    QCOMPARE((QStringList{told.action, told.cancel, told.alternate}), (QStringList{"Ok", "", ""}));
    // A failed opening says nothing against the file, which remains the prime file.
    QCOMPARE(program_->app.FichNbPrems, FolderItem(path));
    QFile::remove(path);
}

// A failed write gives three beeps and one message. A folder chosen as the target is refused with
// one beep, and if a prime file is set the question whether to keep it adds a second beep and a
// second message. A file becomes the prime file only when the save has succeeded.
void TstWinNbresPremiers::savesFromTheFileButton_data()
{
    QTest::addColumn<bool>("present");       // a prime file is set before
    QTest::addColumn<QString>("target");     // "file" or "folder"
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("becomesPrimeFile");

    const QString writeError = QStringLiteral("Il y a eu une erreur pendant l'écriture du fichier.");
    const QString cannotReplace = QStringLiteral("Remplacement impossible !");
    QTest::newRow("no prime file, saved") << false << "file" << false << 0 << QStringList() << true;
    QTest::newRow("a prime file, saved") << true << "file" << false << 0 << QStringList() << true;
    // A file was chosen: the write error alone tells what went wrong.
    QTest::newRow("no prime file, write fails") << false << "file" << true << 3 << QStringList{writeError} << false;
    QTest::newRow("a prime file, write fails") << true << "file" << true << 3 << QStringList{writeError} << false;
    QTest::newRow("no prime file, a folder") << false << "folder" << false << 1 << QStringList{cannotReplace}
                                             << false;
    QTest::newRow("a prime file, a folder") << true << "folder" << false << 2
                                            << QStringList{cannotReplace, Localisation::Txt_VoulVsConservFich()}
                                            << false;
}

void TstWinNbresPremiers::savesFromTheFileButton()
{
    QFETCH(bool, present);
    QFETCH(QString, target);
    QFETCH(bool, writeFails);
    QFETCH(int, beeps);
    QFETCH(QStringList, messages);
    QFETCH(bool, becomesPrimeFile);

    QTemporaryDir dir;
    // Written in each row, set as prime file or not, so that the end of the test can check that no
    // save has touched it.
    const QString previous = dir.filePath(QStringLiteral("previous.txt"));
    const QByteArray previousText = "Nombre de Nombres Premiers : 4\n2\t3\t5\t7\n";
    {
        QFile file(previous);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(previousText);
    }
    if (present)
        program_->app.FichNbPrems = FolderItem(previous);
    const QString chosen = dir.filePath(target == QLatin1String("folder") ? QStringLiteral("a folder")
                                                                           : QStringLiteral("saved.txt"));
    if (target == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(chosen));
    std::vector<std::uint64_t> primes;
    // Large enough to run well past the limit of 64 KiB below, so the write fails part of the way
    // through and not at its start.
    primesieve::generate_primes(1'000'000, &primes);   // about 600 kB of text
    TestSupport::setList(program_->app.Calculation(), primes);
    // Marks four primes as known to the file. A successful save raises this to the whole list, a
    // failed one leaves it at 4.
    main_->Calculation().setNb_NbrePcharg(4);
    WinNbresPremiers* window = open();
    // With a prime file set a plain click would choose a file, so Shift is needed to save. Without
    // one the plain click saves.
    program_->seams.keyboard.held = present ? Qt::ShiftModifier : Qt::NoModifier;
    program_->seams.dialogs.files = {chosen};
    program_->seams.dialogs.answers = {1};   // "Garder" to the keep-or-stop question

    {
        // The limit is lifted at the end of this block, before the test opens files of its own.
        std::optional<TestSupport::FileSizeLimit> limit;
        if (writeFails)
            limit.emplace(64 * 1024);
        primeListForm(window).PushButtonFichier->click();
    }

    QCOMPARE(program_->seams.beeper.count(), beeps);
    QStringList shown;
    for (const auto& message : program_->seams.dialogs.messages)
        shown.append(message.text);
    // Compared as a whole list, so both the order and the absence of further messages are checked.
    QCOMPARE(shown, messages);
    // The keep-or-stop question carries kind 0, the error messages kind 1.
    for (const auto& message : program_->seams.dialogs.messages)
        QCOMPARE(message.iconKind, message.text == Localisation::Txt_VoulVsConservFich() ? 0 : 1);
    // The chosen file after a success, else the one set before, else none.
    const FolderItem expected = becomesPrimeFile ? FolderItem(chosen) : present ? FolderItem(previous) : FolderItem();
    QCOMPARE(program_->app.FichNbPrems, expected);
    QCOMPARE(primeListForm(window).PushButtonFichier->text(),
             expected.isNil() ? Localisation::Btn_SauvFich() : Localisation::Btn_ChangFich());
    QCOMPARE(main_->Calculation().Nb_NbrePcharg(), std::uint64_t{becomesPrimeFile ? primes.size() : 4});
    QFile previousFile(previous);
    QVERIFY(previousFile.open(QIODevice::ReadOnly));
    QCOMPARE(previousFile.readAll(), previousText);
    // Nothing is left of a failed write.
    QStringList entries{QStringLiteral("previous.txt")};
    if (target == QLatin1String("folder"))
        entries.prepend(QStringLiteral("a folder"));
    if (becomesPrimeFile)
        entries.append(QStringLiteral("saved.txt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
}

void TstWinNbresPremiers::fileMenuItemsOpenTheWindowAndItsDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("Choisir Fichier des Nombres Premiers…") << true;
    QTest::newRow("Enregistrer Nombres Premiers sous…") << false;
}

// Either item has to open the window first, since it starts out closed, switch the segment on, and
// then show its own dialog once: a save dialog for one, an open dialog for the other.
void TstWinNbresPremiers::fileMenuItemsOpenTheWindowAndItsDialog()
{
    QFETCH(bool, choose);
    QVERIFY(!program_->primeListWindow());
    choose ? program_->app._FichChoixFichNbP_Action() : program_->app._FichSauvFichNbP_Action();

    WinNbresPremiers* window = program_->primeListWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(mainForm(main_).SegButtListNb1ers->isSegmentSelected(0));
    QCOMPARE(program_->seams.dialogs.fileDialogs.size(), 1);
    QCOMPARE(program_->seams.dialogs.fileDialogs.first().save, !choose);
}

// The value per line is read from the field at the close. A 7 is taken over and shown again by the
// next window. A 0 is replaced by 10, not by the 7 from before, with a beep and a message, and the
// window still closes.
void TstWinNbresPremiers::refusesZeroPrimesPerLine()
{
    WinNbresPremiers* window = open();
    primeListForm(window).EditFieldNbNbresLigne->setText(QStringLiteral("7"));
    QVERIFY(window->close());
    QCOMPARE(App::instance()->NbreNbPparLigne, std::int16_t(7));
    QVERIFY(program_->seams.dialogs.messages.isEmpty());

    // The old window has to be gone before open() is called, so that the field really is filled by
    // a new one.
    QTRY_VERIFY(!program_->primeListWindow());
    window = open();
    QCOMPARE(primeListForm(window).EditFieldNbNbresLigne->text(), QStringLiteral("7"));
    primeListForm(window).EditFieldNbNbresLigne->setText(QStringLiteral("0"));
    QVERIFY(window->close());
    QCOMPARE(App::instance()->NbreNbPparLigne, std::int16_t(10));
    QCOMPARE(program_->seams.beeper.count(), 1);
    QCOMPARE(messagesWith(program_->seams.dialogs.messages, Localisation::Txt_VsPouvPasMettre0()), 1);
}

// Each field takes a paste only whole within its own mask: the blanks of a
// grouped number are passed over, and one digit too many refuses it all with a
// beep.
void TstWinNbresPremiers::refusesAPasteThatDoesNotFitAField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");   // empty: refused
    QTest::addColumn<QString>("shown");      // once the field is left; empty: as before

    // The field holds "4" from the seeds and the paste goes after it, so nine digits make ten and
    // are refused. The eight digits of the next row make nine, 412345678, and fit.
    QTest::newRow("end of the range, ten digits") << "EditFieldAffAu" << "123 456 789" << "" << "";
    QTest::newRow("end of the range, nine digits") << "EditFieldAffAu" << "12 345 678" << "412345678" << "412 345 678";
    QTest::newRow("bound, thirteen digits") << "EditFieldFin" << "1 000 000 000 000" << "" << "";
    QTest::newRow("primes per line, four digits") << "EditFieldNbNbresLigne" << "1 000" << "" << "";
    // What is not a whole number as people write one would become another once dropped.
    QTest::newRow("bound, an exponent") << "EditFieldFin" << "1e6" << "" << "";
    QTest::newRow("primes per line, a sign") << "EditFieldNbNbresLigne" << "-5" << "" << "";
    QTest::newRow("end of the range, a decimal point") << "EditFieldAffAu" << "1.5" << "" << "";
    // The no-break space is passed over like an ordinary blank, so 4 and 12345 give 412345.
    QTest::newRow("end of the range, grouped by no-break spaces")
        << "EditFieldAffAu" << QStringLiteral(u"12\u00A0345") << "412345" << "412 345";
}

void TstWinNbresPremiers::refusesAPasteThatDoesNotFitAField()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    mainForm(main_).CheckBoxFormatAuto->setChecked(true);
    WinNbresPremiers* window = open();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The row names the field, and the window's child of that object name is looked up.
    auto* edit = window->findChild<MaskedLineEdit*>(field);
    QVERIFY(edit);
    // Taken before the focus arrives, since a field may show its number differently while it is
    // edited. The text held during the editing is read separately below.
    const QString shownBefore = edit->text();
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    // Puts the cursor at the end and drops the selection. Otherwise the paste would replace the
    // text instead of adding to it, and the digits would not add up as in the rows.
    edit->end(false);
    const QString held = edit->text();
    const int beeps = program_->seams.beeper.count();
    QApplication::clipboard()->setText(pasted);

    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // A refused paste leaves the text whole: no part of it is taken.
    QCOMPARE(edit->text(), expected.isEmpty() ? held : expected);
    QCOMPARE(program_->seams.beeper.count(), beeps + (expected.isEmpty() ? 1 : 0));
    // Leaving the field brings its display format back, which is what the last check compares.
    primeListForm(window).PushButtonFichier->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), shown.isEmpty() ? shownBefore : shown);
}

// Two windows close during the quit, but the question about the new primes comes up once. The
// preferences are read afterwards to see that the prime list window counts as having been open,
// although the quit has closed it.
void TstWinNbresPremiers::quitClosesTheWindowAndAsksAboutNewPrimesOnce()
{
    const QString path = files_.filePath(QStringLiteral("kept.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    program_->app.FichNbPrems = FolderItem(path);
    // Four primes count as known to the file, so those found up to 100 are new and the quit has
    // something to ask about.
    main_->Calculation().setNb_NbrePcharg(4);
    program_->app.WinNBP = {100, 120, 520, 600};
    open();
    calculate(QStringLiteral("100"));
    program_->seams.dialogs.answers = {2};   // "Ne pas enregistrer"

    emit program_->app.quitRequested();
    // The signal sets the quit going and the event loop run here carries it through. 0 is the
    // normal exit code.
    QCOMPARE(runUntilQuit(), 0);

    QCOMPARE(messagesWith(program_->seams.dialogs.messages, QStringLiteral("nouveaux nombres premiers")), 1);
    QVERIFY(!program_->primeListWindow() || !program_->primeListWindow()->isVisible());
    QCOMPARE(program_->app.WinNBP, (std::array<qint16, 4>{100, 120, 520, 600}));
    QFile prefs(prefsFilePath());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(prefs.readAll());
    QVERIFY(written.contains(QStringLiteral("Liste Nb1ers Visible :@: True")));
    QVERIFY(written.contains(QStringLiteral("Fenetre WinNbres_1ers :@: 100,120,520,600")));
}

// One window refuses three times, so the quit has to come back to it until the fourth request
// succeeds. The flag quitting is down again at the end, which leaves the program ready for another
// start.
void TstWinNbresPremiers::quitIsRetriedUntilEveryWindowHasClosed()
{
    StubbornWindow stubborn;
    stubborn.refusals = 3;
    stubborn.show();
    open();
    emit program_->app.quitRequested();
    QCOMPARE(runUntilQuit(), 0);
    QCOMPARE(stubborn.asked, 4);
    QVERIFY(!stubborn.isVisible());
    QVERIFY(!program_->app.quitting);
}

void TstWinNbresPremiers::reopensAtStartUpWhenItWasOpen()
{
    writePrefs({QStringLiteral("Liste Nb1ers Visible :@: True"),
                QStringLiteral("Fenetre WinNbres_1ers :@: 200,150,520,640")});
    // A second start, since init() has already made one without preferences. main_ is replaced by
    // what this one returns.
    main_ = program_->start();
    WinNbresPremiers* window = program_->primeListWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->geometry(), QRect(200, 150, 520, 640));
    QVERIFY(mainForm(main_).SegButtListNb1ers->isSegmentSelected(0));
    // The reopened window must not take the typing away: the number field of the main window still
    // counts as the one in use.
    QVERIFY(main_->typing().FocusNbre && !main_->typing().FocusBase);
}

// The menu bar sits in the main window, yet the keys of its File, Help and
// Preferences items answer from the prime list window too, each reaching its
// item once: never while a modal window stands (nor while a list of that
// window is open), nor while a menu is open, nor while the item is disabled.
void TstWinNbresPremiers::menuKeysAnswerFromThePrimeListWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("blocker");   // what stands at the first press and then goes; empty: nothing

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* item;
    } keys[] = {
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, "FichChoixFichNbP"},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, "FichSauvFichNbP"},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, "FichierQuitter"},
        {"F1", Qt::Key_F1, Qt::NoModifier, "AideAide"},
        {"Ctrl+?", Qt::Key_Question, Qt::ControlModifier, "AideAide"},
        {"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, "ApplePrefs"},
    };
    for (const char* blocker : {"", "item disabled", "open menu", "modal dialog", "list of a modal dialog",
                                "preferences", "information", "progress"}) {
        for (const auto& k : keys)
            QTest::addRow("%s%s%s", k.name, *blocker ? ", " : "", blocker)
                << int(k.key) << int(k.modifiers) << QString::fromLatin1(k.item) << QString::fromLatin1(blocker);
    }
}

// Presses the key while something blocks it and expects nothing, then takes the blocker away and
// expects the same key to reach its item once. The second half matters as much as the first:
// without it, a key that did not work at all would pass.
void TstWinNbresPremiers::menuKeysAnswerFromThePrimeListWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, item);
    QFETCH(QString, blocker);
    WinNbresPremiers* window = open();
    // Shortcuts depend on the active window and its focus, so both have to be settled before the
    // first key.
    QVERIFY(QTest::qWaitForWindowActive(window, giveUpMs));
    FormattedField* field = primeListForm(window).EditFieldFin;
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), giveUpMs);
    program_->seams.dialogs.answers = {2};   // "Fermer" to the help message
    const auto press = [key, modifiers](QWidget* target) {
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };
    // Made after the window is up, so that what happens from here on is counted.
    ReachedItems reached(*program_);

    // The keys go to the field, and also where the window system sends them:
    // to an open menu, to a modal window's focus or to its open list.
    if (blocker == QLatin1String("item disabled")) {
        QAction* action = program_->app.menuItem(item);
        action->setEnabled(false);
        press(field);
        action->setEnabled(true);
    } else if (blocker == QLatin1String("open menu")) {
        QMenu menu(window);
        menu.addAction(QStringLiteral("Copier"));
        // popup() returns at once, unlike exec(), so the test can go on and press the key while
        // the menu is open.
        menu.popup(field->mapToGlobal(QPoint(0, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), &menu, giveUpMs);
        press(&menu);
        menu.hide();
    } else if (blocker == QLatin1String("progress")) {
        WinChargSauvNb1ers progress(program_->app, program_->app.Calculation(), window);
        progress.show();
        QVERIFY(QTest::qWaitForWindowActive(&progress, giveUpMs));
        // The key goes both to the progress window and to the field behind it. Neither may let it
        // through.
        press(&progress);
        press(field);
    } else if (!blocker.isEmpty()) {
        // A modal window of the program's, or one with a list.
        QDialog dialog(window);
        auto* list = new QComboBox(&dialog);
        list->addItems({QStringLiteral("un"), QStringLiteral("deux")});
        int shown = 0;
        // exec() and ShowModal() do not return while their window stands, so the keys are pressed
        // from this callback. It has to be set before the window is shown.
        program_->modals.onShown = [&](QDialog* modal) {
            ++shown;
            QVERIFY(QTest::qWaitForWindowActive(modal, giveUpMs));
            if (blocker == QLatin1String("list of a modal dialog")) {
                list->showPopup();
                QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), giveUpMs);
                press(QApplication::activePopupWidget());
                list->hidePopup();
            }
            // A dialog may have no focused widget, in which case the key goes to the dialog
            // itself.
            press(QApplication::focusWidget() ? QApplication::focusWidget() : modal);
            press(field);
            TestSupport::ModalDriver::pressDefaultButton(modal);
            // A dialog without a default button, such as the one made above, is still open here.
            // It has to be closed, or its exec() would not return.
            if (modal->isVisible())
                modal->reject();
        };
        if (blocker == QLatin1String("preferences"))
            (new WinPrefs(program_->app))->ShowModal();
        else if (blocker == QLatin1String("information"))
            (new WinInfos(program_->app))->ShowModal();
        else
            dialog.exec();
        // The callback refers to variables of this block, so it must not outlive them.
        program_->modals.onShown = nullptr;
        // Proves that the callback ran. Otherwise no key would have been pressed and the empty
        // list below would mean nothing.
        QCOMPARE(shown, 1);
    }
    QCOMPARE(reached.items(), QStringList());

    // The blocker may have taken the activation with it, so the window gets it back before the
    // second press.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, giveUpMs));
    press(field);
    QCOMPARE(reached.items(), QStringList{item});
    // The quit asked goes the main window's closing road to its end.
    if (item == QLatin1String("FichierQuitter"))
        QCOMPARE(runUntilQuit(), 0);
}

// Ctrl+Q pressed in either window asks the same question about the new
// primes, and each answer does the same.
void TstWinNbresPremiers::quitKeyAsksTheSameFromEitherWindow_data()
{
    QTest::addColumn<bool>("fromPrimeList");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("saves");
    for (const bool fromPrimeList : {false, true}) {
        const char* window = fromPrimeList ? "prime list window" : "main window";
        QTest::addRow("%s, Enregistrer", window) << fromPrimeList << 1 << true << true;
        QTest::addRow("%s, Ne pas enregistrer", window) << fromPrimeList << 2 << true << false;
        QTest::addRow("%s, Ne pas quitter", window) << fromPrimeList << 3 << false << false;
    }
}

void TstWinNbresPremiers::quitKeyAsksTheSameFromEitherWindow()
{
    QFETCH(bool, fromPrimeList);
    QFETCH(int, answer);
    QFETCH(bool, quits);
    QFETCH(bool, saves);
    const QString path = files_.filePath(QStringLiteral("asked.txt"));
    const QByteArray seed = "Nombre de Nombres Premiers : 4\n2\t3\t5\t7\n";
    {
        QFile file(path);
        // The name is the same for all six rows, and an earlier one may have saved 26 primes
        // there, so the file is cut back to the seeds first.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(seed);
    }
    program_->app.FichNbPrems = FolderItem(path);
    main_->Calculation().setNb_NbrePcharg(4);
    WinNbresPremiers* window = open();
    calculate(QStringLiteral("100"));
    QWidget* target = window;
    QWidget* field = primeListForm(window).EditFieldFin;
    if (!fromPrimeList) {
        target = main_;
        field = mainForm(main_).EditFieldNbre;
        main_->activateWindow();
    }
    QVERIFY(QTest::qWaitForWindowActive(target, giveUpMs));
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), giveUpMs);
    program_->seams.dialogs.answers = {answer};
    // The list reaches 26 primes, one past the bound of 100, and four of them count as known to
    // the file: 26 - 4 = 22.
    const QString question = QStringLiteral("22 nouveaux nombres premiers");
    QSignalSpy asked(&program_->app, &App::quitRequested);

    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    // The request is out as soon as the key has been handled, before any event loop runs. A count
    // of 2 would mean that both windows had answered the key.
    QCOMPARE(asked.count(), 1);
    if (quits) {
        QCOMPARE(runUntilQuit(), 0);
        QVERIFY(!program_->primeListWindow() || !program_->primeListWindow()->isVisible());
    } else {
        // Without a quit there is no end of the event loop to wait for, so the test waits for the
        // question instead.
        QTRY_COMPARE_WITH_TIMEOUT(messagesWith(program_->seams.dialogs.messages, question), 1, giveUpMs);
        QVERIFY(window->isVisible() && main_->isVisible());
        QVERIFY(!program_->app.DrapOkQuit);
    }
    QCOMPARE(program_->seams.dialogs.messages.size(), 1);
    QCOMPARE(messagesWith(program_->seams.dialogs.messages, question), 1);
    QCOMPARE(program_->seams.beeper.count(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // A save writes the whole list, seeds included, so the header says 26 and not the 22 of the
    // question.
    if (saves)
        QVERIFY2(written.startsWith("Nombre de Nombres Premiers : 26\n"), written.left(40).constData());
    else
        QCOMPARE(written, seed);
}

// A file chosen that holds no prime list leaves the seed primes in the list.
// One that holds anything but blank lines and a header (a document chosen by
// mistake, primes without their 2) is the user's: one beep and the question
// whether to write the primes there, which Return and Escape both answer
// "Ne pas enregistrer", so the file is no longer the prime file and stays byte
// for byte as it was, however many primes are found since. An empty file or a
// header alone is taken silently and stays chosen: the seeds alone are never
// offered at the quit, primes found since are, and Return writes them there.
void TstWinNbresPremiers::quitOffersOnlyPrimesBeyondTheSeeds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("atStartUp");   // read at start-up, else chosen with Ctrl+O
    QTest::addColumn<QString>("bound");    // the primes calculated before the quit; empty: none
    QTest::addColumn<int>("key");          // the key that answers every question
    QTest::addColumn<bool>("notPrimes");   // the file is taken for a document, not a prime list

    QFile letterFile(QFINDTESTDATA("../prime_file/data/read/a_letter/input.txt"));
    QVERIFY(letterFile.open(QIODevice::ReadOnly));
    const QByteArray letter = letterFile.readAll();
    // Checks that the letter is the one expected, byte for byte in length, before rows are built
    // on it.
    QCOMPARE(letter.size(), 138);
    // Three texts besides the letter: one without numbers, a list of primes that starts at 3, and
    // a header that announces no primes. The first two are taken for something other than a prime
    // list, the last is accepted.
    const QByteArray shopping = "Liste des courses\npain\nlait\n";
    const QByteArray without2 = "Nombre de Nombres Premiers : 9\n3\t5\t7\t11\t13\t17\t19\t23\t29\n";
    const QByteArray header = "Nombre de Nombres Premiers : 0\n\n";
    const QString to100 = QStringLiteral("100");
    // The rows answer with a key and not with a button number, so what counts is the button that
    // Return or Escape leads to.
    constexpr int pressReturn = TestSupport::FakeDialogs::pressReturn;
    constexpr int pressEscape = TestSupport::FakeDialogs::pressEscape;

    QTest::newRow("a letter chosen, Return") << letter << false << QString() << pressReturn << true;
    QTest::newRow("a letter chosen, primes to 100 since, Return") << letter << false << to100 << pressReturn << true;
    QTest::newRow("a letter chosen, primes to 100 since, Escape") << letter << false << to100 << pressEscape << true;
    QTest::newRow("a letter at start-up, primes to 100 since, Return") << letter << true << to100 << pressReturn
                                                                       << true;
    QTest::newRow("a shopping list chosen, primes to 100 since, Return") << shopping << false << to100 << pressReturn
                                                                         << true;
    QTest::newRow("a prime file without its 2 at start-up, Escape") << without2 << true << QString() << pressEscape
                                                                    << true;
    QTest::newRow("a prime file without its 2 at start-up, primes to 100 since, Escape")
        << without2 << true << to100 << pressEscape << true;
    QTest::newRow("a prime file without its 2 chosen, primes to 100 since, Return")
        << without2 << false << to100 << pressReturn << true;
    QTest::newRow("an empty file chosen, Return") << QByteArray() << false << QString() << pressReturn << false;
    QTest::newRow("an empty file chosen, primes to 100 since, Return") << QByteArray() << false << to100
                                                                       << pressReturn << false;
    QTest::newRow("an empty file chosen, primes to 100 since, Escape") << QByteArray() << false << to100
                                                                       << pressEscape << false;
    QTest::newRow("a header alone at start-up, primes to 100 since, Return") << header << true << to100
                                                                             << pressReturn << false;
}

// Runs in two stages. First the file is read, at start-up or through Ctrl+O, and the message, the
// beep and the prime file are checked. Then primes may be calculated, and the quit shows whether
// they are offered for that file. The file's bytes and the preferences are compared last.
void TstWinNbresPremiers::quitOffersOnlyPrimesBeyondTheSeeds()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, atStartUp);
    QFETCH(QString, bound);
    QFETCH(int, key);
    QFETCH(bool, notPrimes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("premiers.txt"));
    writeFile(path, text);
    // A check that fails inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // The line the preferences hold for this file, written before a start and looked for again
    // after the quit.
    const QString chosen = QStringLiteral("Fichier Nbres 1ers :@: ") + Fncts::AbsPath_f(FolderItem(path), true);
    auto& dialogs = program_->seams.dialogs;
    dialogs.defaultAnswer = key;
    // Gives back a bool because QVERIFY can only return from a function without a result. The
    // callers check the value.
    const auto pressInMainWindow = [this](Qt::Key key) {
        main_->activateWindow();
        if (!QTest::qWaitForWindowActive(main_, giveUpMs))
            return false;
        QTest::keyClick(mainForm(main_).EditFieldNbre, key, Qt::ControlModifier);
        return true;
    };
    if (atStartUp) {
        writePrefs({QStringLiteral("Deja Envoye Don 03 :@: True"), chosen});
        main_ = program_->start();
    } else {
        dialogs.files = {path};
        // Leaves out beeps from before the choice, so that the count below belongs to the reading
        // of the file.
        program_->seams.beeper.ticks.clear();
        QVERIFY(pressInMainWindow(Qt::Key_O));
        QCOMPARE(dialogs.fileDialogs.size(), 1);
    }
    const QString invalidFile = QStringLiteral("Ce fichier ne contient pas de nombres premiers.");
    QCOMPARE(messagesWith(dialogs.messages, invalidFile), notPrimes ? 1 : 0);
    QCOMPARE(dialogs.messages.size(), notPrimes ? 1 : 0);
    QCOMPARE(program_->seams.beeper.count(), notPrimes ? 1 : 0);
    QCOMPARE(program_->app.FichNbPrems.isNil(), notPrimes);
    // Not one of these files adds a prime, not even the one that lists nine of them without the 2.
    QCOMPARE(TestSupport::listOf(program_->app.Calculation()), (std::vector<std::uint64_t>{2, 3, 5, 7}));
    if (!bound.isEmpty()) {
        open();
        calculate(bound);
    }

    // Messages about the reading are dropped, so that what is left after the quit was asked by the
    // quit.
    dialogs.messages.clear();
    QVERIFY(pressInMainWindow(Qt::Key_Q));
    QCOMPARE(runUntilQuit(), 0);

    QStringList asked;
    // The constant view keeps the loop from making a deep copy of a shared Qt list.
    for (const auto& message : std::as_const(dialogs.messages))
        asked.append(message.text);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Needs a file that has stayed the prime file and primes found since. One without the other
    // leaves the quit silent.
    const bool offered = !notPrimes && !bound.isEmpty();
    QCOMPARE(asked.join(QLatin1Char('\n')),
             offered ? QStringLiteral("Il y a 26 nouveaux nombres premiers, souhaitez vous les enregistrer ?")
                     : QString());
    // Return saves and Escape does not. In the other rows nothing was asked, and the file has to
    // be just as it was written.
    if (offered && key == TestSupport::FakeDialogs::pressReturn)
        QVERIFY2(written.startsWith("Nombre de Nombres Premiers : 26\n2\t3\t5\t7\t11\t"), written.constData());
    else
        QCOMPARE(written, text);
    QFile prefs(prefsFilePath());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    // The line end is part of the search, so a longer path that merely begins the same does not
    // match. A file that was turned away is not remembered for the next start.
    QCOMPARE(QString::fromUtf8(prefs.readAll()).contains(chosen + QLatin1Char('\n')), !notPrimes);
}

// The Edit items' keys stay with the field that has the focus in the prime
// list window: each acts once there, and nothing in the main window moves.
void TstWinNbresPremiers::editingKeysStayWithTheFocusedField()
{
    mainForm(main_).EditFieldNbre->setText(QStringLiteral("45"));
    WinNbresPremiers* window = open();
    QVERIFY(QTest::qWaitForWindowActive(window, giveUpMs));
    FormattedField* field = primeListForm(window).EditFieldFin;
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), giveUpMs);
    // The bound is selected when the window opens, so the digits replace it instead of being
    // added.
    QTest::keyClicks(field, QStringLiteral("123"));
    QCOMPARE(field->text(), QStringLiteral("123"));
    ReachedItems reached(*program_);

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("123"));
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("123"));
    // One undo takes back the paste and leaves the field empty. A second one would take back the
    // cut as well and show 123 again.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());

    QCOMPARE(mainForm(main_).EditFieldNbre->text(), QStringLiteral("45"));
    // No File, Help or Preferences item answered, and there was neither a message nor a beep.
    QCOMPARE(reached.items(), QStringList());
}

// Makes the full application object, which the widgets, the focus and the clipboard need.
QTEST_MAIN(TstWinNbresPremiers)
#include "tst_win_nbres_premiers.moc"
