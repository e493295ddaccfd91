// The window's engine wrappers: the localised error texts, the currency field
// and the shared prime list reach the engines, and the results come back.
#include <QLineEdit>
#include <QTest>

#include "base_conversion.h"
#include "fncts_flags.h"
#include "localisation.h"
#include "started_program.h"
#include "window_controls.h"

using TestSupport::mainForm;

using namespace MainWindowTests;

// Calls WinMain's calculating methods directly on a started window and compares what they return
// with exact texts and lists. The tests share that window, so field texts, the prime list and the
// static flag Fncts::ArretUrg carry over from one to the next; a test sets what it depends on
// before it calls, and the prime test lowers the flag again at its end.
class TstWinMainEngines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        program_ = std::make_unique<StartedProgram>();
        window_ = program_->start();
    }

    void conversionReturnsTheLocalisedErrorTexts()
    {
        const QString digitsFirst = QString::fromLatin1(engines::DigitsFirstAlphabet.data(), 36);
        // F is worth 15 in this alphabet, so FF is 15 x 16 + 15 = 255, eight ones in base 2.
        QCOMPARE(window_->ConvNbreBase(QStringLiteral("FF"), 16, 2, digitsFirst), QStringLiteral("11111111"));
        // G would be worth 16, one more than the highest digit of base 16.
        QCOMPARE(window_->ConvNbreBase(QStringLiteral("1G"), 16, 10, digitsFirst), Localisation::Txt_ErrNbre());
        QCOMPARE(window_->ConvNbreBase(QStringLiteral("1"), 1, 10, digitsFirst), Localisation::Txt_ErrBase());
        // Base 2 is grouped by four digits, the decimal number below by three.
        QCOMPARE(window_->FormatType(QStringLiteral("11111111"), 2, true), QStringLiteral("1111 1111"));
        QCOMPARE(window_->FormatNbre(QStringLiteral("1234567"), true), QStringLiteral("1 234 567"));
    }

    void wordsReadTheCurrencyFieldAndTheLimitText()
    {
        mainForm(window_).EditFieldMonnaies->setText(QStringLiteral("euros"));
        // The field's first letter decides the ending: "d'" before the vowel of euros, "de "
        // before dollars. The currency itself is not part of the result.
        QCOMPARE(window_->ConvNbreLettresFr(QStringLiteral("1000000"), false), QStringLiteral("un million d'"));
        mainForm(window_).EditFieldMonnaies->setText(QStringLiteral("dollars"));
        QCOMPARE(window_->ConvNbreLettresFr(QStringLiteral("1000000"), false), QStringLiteral("un million de "));
        QCOMPARE(window_->ConvNbreLettresFr(QStringLiteral("80"), true), QStringLiteral("huitante "));
        QCOMPARE(window_->ConvNbreLettresEn(QStringLiteral("1234567890")), Localisation::Txt_EntrerNbreAuDessousDe());
    }

    void primeEnginesWorkOnTheSharedList()
    {
        Fncts::ArretUrg = false;
        // Starts from the seed list, so that the last prime checked below comes from this run
        // alone.
        WinMain::instance()->Calculation().resetToSeed();
        // 606 = 2 x 3 x 101. The run leaves 101 as the last prime of the shared list, and the next
        // one calculated is therefore 103.
        window_->DecompPremCalc(606, false);
        QCOMPARE(window_->Factors(), (std::vector<std::uint64_t>{2, 3, 101}));
        QCOMPARE(window_->Nbres_Premiers().last(), std::uint64_t{101});
        QCOMPARE(window_->NbresPremCalc(0, false), std::uint64_t{103});
        QVERIFY(!window_->MemoryFull());

        // A timed run whose deadline has passed stops and says so: the clock
        // is far beyond any deadline the window has set.
        const TestSupport::ManualTickSource clock(std::int64_t{1} << 40);
        window_->DecompPremCalc(999999999989ULL, true);
        // A lone 0, which can be no factor, marks the stopped run.
        QCOMPARE(window_->Factors(), std::vector<std::uint64_t>{0});
        QVERIFY(Fncts::ArretUrg);
        Fncts::ArretUrg = false;
    }

private:
    std::unique_ptr<StartedProgram> program_;
    WinMain* window_ = nullptr;
};

QTEST_MAIN(TstWinMainEngines)
#include "tst_win_main_engines.moc"
