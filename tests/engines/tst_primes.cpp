/*
 * Checks the growing list of primes and the factorization that draws on it. engines::NbresPremCalc
 * extends a PrimeList up to a bound, and engines::DecompPremCalc divides a number by the primes in
 * the list, growing it when it needs to. Both take a stop flag by reference and may take a
 * deadline and a memory cap, and the tests look at the result, the flag and the list left behind.
 * Two small clocks replace real time, so runs that end on a deadline are repeatable.
 */
#include "primes.h"
#include "ticks.h"

#include <QtTest>

#include <atomic>
#include <cstdint>
#include <vector>

using engines::Deadline;
using engines::GrowthEnd;
using engines::PrimeList;

namespace {

// A clock that stands still, so whether a deadline has passed is settled before the work begins
// and does not depend on the speed of the machine.
class FixedClock final : public platform::TickSource {
public:
    explicit FixedClock(std::int64_t now) : now_(now) {}
    std::int64_t ticks() const override { return now_; }

private:
    std::int64_t now_;
};

// One tick further at every read: a deadline a few ticks ahead passes after
// that many reads, in the middle of the work.
class ReadCountingClock final : public platform::TickSource {
public:
    // Returns the count before raising it, so the first read gives 0.
    std::int64_t ticks() const override { return reads_++; }

private:
    // Mutable because ticks() is const but has to advance the count; atomic so that reads from
    // several threads would each be counted once.
    mutable std::atomic<std::int64_t> reads_{0};
};

// The starting list of the tests: as the tables below show, it holds four primes and ends with 7.
PrimeList seed()
{
    return PrimeList();
}

// Turns factors into text such as "2 x 2 x 3", so that a mismatch is readable and the order of the
// factors is checked as well.
QString joined(const std::vector<std::uint64_t>& numbers)
{
    QStringList parts;
    for (std::uint64_t x : numbers)
        parts << QString::number(x);
    return parts.join(QStringLiteral(" x "));
}

// Every prime from 2 to the list's last element, in order, and nothing else.
bool holdsExactlyThePrimesUpToItsEnd(const PrimeList& list)
{
    if (list.empty())
        return false;
    const std::uint64_t end = list.back();
    // One entry more than the last prime, so that the last prime itself is a valid index.
    std::vector<bool> composite(end + 1, false);
    auto it = list.begin();
    for (std::uint64_t x = 2; x <= end; ++x) {
        if (composite[x])
            continue;
        // Fails both when a prime is missing and when the list holds a number that is not prime:
        // with 2, 3, 4, 5 the check at 5 finds 4.
        if (it == list.end() || *it != x)
            return false;
        ++it;
        // Smaller multiples were marked by smaller primes already: for 5 the marking starts at 25,
        // since 10, 15 and 20 are multiples of 2 or 3.
        for (std::uint64_t m = x * x; m <= end; m += x)
            composite[m] = true;
    }
    // Catches leftovers, such as a last prime that appears twice.
    return it == list.end();
}

} // namespace

class TestPrimes : public QObject {
    Q_OBJECT

private slots:
    void growsFromTheSeed_data();
    void growsFromTheSeed();
    void boundNotAboveTheLastPrimeReadsNoStopRequest();
    void factorizesFromTheSeed_data();
    void factorizesFromTheSeed();
    void endsWithZeroOnceStopped_data();
    void endsWithZeroOnceStopped();
    void timedGrowthPastItsDeadlineAppendsNothing();
    void deadlineInMidGrowthKeepsThePrimesFound_data();
    void deadlineInMidGrowthKeepsThePrimesFound();
    void runBeforeItsDeadlineLeavesStopRequestClear();
    void growthEndsAtTheMemoryCap();
    void factorsStayExactWhenTheCapEndsTheGrowth();
    void largeKnownPrimeEndsTheSearchWithoutGrowing();
    void factorizesAboveDoublePrecisionExactly();
};

void TestPrimes::growsFromTheSeed_data()
{
    QTest::addColumn<quint64>("bound");
    QTest::addColumn<quint64>("last");
    QTest::addColumn<int>("count");

    // A bound of 0 is a request for the next prime whatever the list holds, here 11 after 7. Any
    // other bound up to the last prime leaves the list alone.
    QTest::newRow("0 asks one more prime") << quint64(0) << quint64(11) << 5;
    QTest::newRow("1 changes nothing") << quint64(1) << quint64(7) << 4;
    QTest::newRow("7 changes nothing") << quint64(7) << quint64(7) << 4;
    QTest::newRow("8 tests 9 only") << quint64(8) << quint64(7) << 4;
    // The last candidate is the first odd number not below the bound. For 20 that is 21 = 3 x 7,
    // so the list ends with 19; for 22 it is 23, a prime past the bound, which is kept.
    QTest::newRow("20 stops after 21") << quint64(20) << quint64(19) << 8;
    QTest::newRow("22 takes 23") << quint64(22) << quint64(23) << 9;
    QTest::newRow("98 stops after 99") << quint64(98) << quint64(97) << 25;
    QTest::newRow("99") << quint64(99) << quint64(97) << 25;
    QTest::newRow("100 takes 101") << quint64(100) << quint64(101) << 26;
    QTest::newRow("101") << quint64(101) << quint64(101) << 26;
    QTest::newRow("1 000 000") << quint64(1'000'000) << quint64(999'983) << 78'498;
}

void TestPrimes::growsFromTheSeed()
{
    QFETCH(quint64, bound);
    QFETCH(quint64, last);
    QFETCH(int, count);

    PrimeList primes = seed();
    std::atomic<bool> stop{false};
    const engines::PrimeGrowth result = engines::NbresPremCalc(primes, bound, stop);

    QCOMPARE(result.lastPrime, last);
    QCOMPARE(result.end, GrowthEnd::Finished);
    QCOMPARE(primes.size(), std::size_t(count));
    QVERIFY(holdsExactlyThePrimesUpToItsEnd(primes));
    // A run without a deadline must leave the caller's flag as it was.
    QVERIFY(!stop);
}

void TestPrimes::boundNotAboveTheLastPrimeReadsNoStopRequest()
{
    PrimeList primes = seed();
    // The flag is set before the call, yet the result has to be Finished: with 5 below the last
    // prime 7 there is nothing to do, and the request is not looked at.
    std::atomic<bool> stop{true};

    const engines::PrimeGrowth result = engines::NbresPremCalc(primes, 5, stop);

    QCOMPARE(result.lastPrime, std::uint64_t(7));
    QCOMPARE(result.end, GrowthEnd::Finished);
    QCOMPARE(primes, seed());
}

void TestPrimes::factorizesFromTheSeed_data()
{
    QTest::addColumn<quint64>("n");
    QTest::addColumn<QString>("factors");
    QTest::addColumn<quint64>("listEnd");

    // 0 and 1 have no prime factors and come back as themselves, without growing the list.
    QTest::newRow("0") << quint64(0) << "0" << quint64(7);
    QTest::newRow("1") << quint64(1) << "1" << quint64(7);
    QTest::newRow("2") << quint64(2) << "2" << quint64(7);
    QTest::newRow("7") << quint64(7) << "7" << quint64(7);
    QTest::newRow("12") << quint64(12) << "2 x 2 x 3" << quint64(7);
    QTest::newRow("49") << quint64(49) << "7 x 7" << quint64(7);
    // The seed is enough here: 360 = 8 x 9 x 5, and the division ends at 1 before a prime above 7
    // is needed.
    QTest::newRow("360 leaves the seed") << quint64(360) << "2 x 2 x 2 x 3 x 3 x 5" << quint64(7);
    QTest::newRow("97 grows to 97") << quint64(97) << "97" << quint64(97);
    QTest::newRow("606 grows to 101") << quint64(606) << "2 x 3 x 101" << quint64(101);
    QTest::newRow("143 grows to 13") << quint64(143) << "11 x 13" << quint64(13);
    QTest::newRow("1 234 567") << quint64(1'234'567) << "127 x 9721" << quint64(9721);
    // The list ends exactly at the largest factor, 9901.
    QTest::newRow("999 999 999 999") << quint64(999'999'999'999)
                                     << "3 x 3 x 3 x 7 x 11 x 13 x 37 x 101 x 9901"
                                     << quint64(9901);
    // Two factors just below a million, so the search has to go almost to the square root before
    // the first one is found.
    QTest::newRow("999 962 000 357") << quint64(999'962'000'357) << "999979 x 999983"
                                     << quint64(999'983);
    // Trial division ends at the first prime above the cofactor's square
    // root; the list goes on to the last factor only up to ten million.
    QTest::newRow("97 x 10 000 000 019 ends past the cofactor's root")
        << quint64(970'000'001'843) << "97 x 10000000019" << quint64(100'003);
    QTest::newRow("2 x 9 999 991 grows to the factor") << quint64(19'999'982) << "2 x 9999991"
                                                        << quint64(9'999'991);
    // The factor lies above ten million, so the list stops early: 3162 squared is below 10 000 019
    // and 3163 squared is above it, and 3163 is prime.
    QTest::newRow("2 x 10 000 019 ends past its root") << quint64(20'000'038) << "2 x 10000019"
                                                        << quint64(3'163);
    // From 2^63 on, the result is a single 0 and the list is not touched. The stop flag stays
    // clear, which tells this 0 from the one of a stopped run.
    QTest::newRow("2^63 gives 0") << (quint64(1) << 63) << "0" << quint64(7);
    QTest::newRow("2^64 - 1 gives 0") << ~quint64(0) << "0" << quint64(7);
}

void TestPrimes::factorizesFromTheSeed()
{
    QFETCH(quint64, n);
    QFETCH(QString, factors);
    QFETCH(quint64, listEnd);

    PrimeList primes = seed();
    std::atomic<bool> stop{false};
    QCOMPARE(joined(engines::DecompPremCalc(n, primes, stop)), factors);
    // Checks how far the list was grown as well as the factors, so needless growth makes the row
    // fail.
    QCOMPARE(primes.back(), listEnd);
    QVERIFY(holdsExactlyThePrimesUpToItsEnd(primes));
    QVERIFY(!stop);
}

void TestPrimes::endsWithZeroOnceStopped_data()
{
    QTest::addColumn<bool>("timed");
    QTest::newRow("timed, deadline already passed") << true;
    QTest::newRow("untimed, stop request still set") << false;
}

void TestPrimes::endsWithZeroOnceStopped()
{
    QFETCH(bool, timed);
    const FixedClock clock(100);
    // The two rows reach the same end differently: the timed one starts with a clear flag that the
    // passed deadline must set, the untimed one starts with the flag set and has no deadline.
    std::atomic<bool> stop{!timed};
    std::optional<Deadline> deadline;
    if (timed)
        deadline.emplace(Deadline{99, clock});

    PrimeList primes = seed();
    // 4 is complete after the step that divides it a second time: the stop
    // still wins.
    for (std::uint64_t n : {std::uint64_t(4), std::uint64_t(999'999'999'989)}) {
        QCOMPARE(engines::DecompPremCalc(n, primes, stop, deadline), std::vector<std::uint64_t>{0});
        QVERIFY(stop);
        // A stopped run must leave the list as it found it when no prime was added before the
        // stop.
        QCOMPARE(primes, seed());
    }
    // 1 needs no division, so it is answered even though the flag is still set from the runs
    // above.
    QCOMPARE(engines::DecompPremCalc(1, primes, stop, deadline), std::vector<std::uint64_t>{1});
}

void TestPrimes::timedGrowthPastItsDeadlineAppendsNothing()
{
    const FixedClock clock(31);
    // Both kinds of request are tried, the one for a single further prime and the one for a bound,
    // so that neither adds a prime before looking at the clock.
    for (std::uint64_t bound : {std::uint64_t(0), std::uint64_t(1'000)}) {
        PrimeList primes = seed();
        std::atomic<bool> stop{false};
        const engines::PrimeGrowth result =
            engines::NbresPremCalc(primes, bound, stop, Deadline{30, clock});
        QCOMPARE(result.end, GrowthEnd::Stopped);
        QCOMPARE(result.lastPrime, std::uint64_t(7));
        QCOMPARE(primes, seed());
        // The flag is how the caller learns of the passed deadline, so the call sets it as if a
        // stop had been requested.
        QVERIFY(stop);
    }
}

void TestPrimes::deadlineInMidGrowthKeepsThePrimesFound_data()
{
    QTest::addColumn<bool>("factorize");
    QTest::newRow("growth up to a bound") << false;
    QTest::newRow("factorization of a large prime") << true;
}

void TestPrimes::deadlineInMidGrowthKeepsThePrimesFound()
{
    QFETCH(bool, factorize);
    const ReadCountingClock clock;
    // The clock moves one tick per read, so reads giving 0 to 40 are in time and the one giving 41
    // is late. The run therefore breaks off after some work and not at its start.
    const Deadline deadline{40, clock};
    PrimeList primes = seed();
    std::atomic<bool> stop{false};

    if (factorize) {
        // The single 0 replaces any factors, although the primes found on the way stay in the
        // list.
        QCOMPARE(engines::DecompPremCalc(999'999'999'989, primes, stop, deadline),
                 std::vector<std::uint64_t>{0});
    } else {
        const engines::PrimeGrowth result = engines::NbresPremCalc(primes, 100'000'000, stop, deadline);
        QCOMPARE(result.end, GrowthEnd::Stopped);
        QCOMPARE(result.lastPrime, primes.back());
    }
    QVERIFY(stop);
    // More than the four primes of the seed: the growth had begun before it was stopped.
    QVERIFY(primes.size() > 4);
    QVERIFY(primes.back() < 100'000'000);
    // A list cut short must still have no gaps, because later runs carry on from its last prime.
    QVERIFY(holdsExactlyThePrimesUpToItsEnd(primes));
}

void TestPrimes::runBeforeItsDeadlineLeavesStopRequestClear()
{
    const FixedClock clock(10);
    PrimeList primes = seed();
    std::atomic<bool> stop{false};
    // The clock shows exactly the deadline, 10, and that is still in time; a deadline has passed
    // once the clock shows more.
    QCOMPARE(joined(engines::DecompPremCalc(606, primes, stop, Deadline{10, clock})),
             QStringLiteral("2 x 3 x 101"));
    QVERIFY(!stop);
}

void TestPrimes::growthEndsAtTheMemoryCap()
{
    std::atomic<bool> stop{false};
    PrimeList sized = seed();
    engines::NbresPremCalc(sized, 20'000, stop);
    // The cap is measured on a list grown to 20 000 rather than written as a number, so it follows
    // whatever storage the list uses.
    const std::uint64_t cap = sized.memoryBytes();

    PrimeList primes = seed();
    const engines::PrimeGrowth result = engines::NbresPremCalc(primes, 1'000'000, stop, {}, cap);
    QCOMPARE(result.end, GrowthEnd::MemoryFull);
    // The capped list may hold more primes than the measured one, since spare room in its storage
    // can be filled without passing the cap.
    QVERIFY(primes.size() >= sized.size());
    QVERIFY(primes.memoryBytes() <= cap);
    PrimeList oneMore = primes;
    // One more prime on a copy, without this cap, goes past it. The capped growth therefore did
    // not give up while there was still room.
    engines::NbresPremCalc(oneMore, 0, stop);
    QVERIFY(oneMore.memoryBytes() > cap);
    QVERIFY(holdsExactlyThePrimesUpToItsEnd(primes));
    QVERIFY(!stop);

    const PrimeList full = primes;
    const engines::PrimeGrowth again = engines::NbresPremCalc(primes, 0, stop, {}, cap);
    // Asking for one more prime on a full list reports MemoryFull again and appends nothing.
    QCOMPARE(again.end, GrowthEnd::MemoryFull);
    QCOMPARE(primes, full);
}

void TestPrimes::factorsStayExactWhenTheCapEndsTheGrowth()
{
    std::atomic<bool> stop{false};
    PrimeList primes = seed();
    engines::NbresPremCalc(primes, 1'000, stop);
    const std::uint64_t cap = primes.memoryBytes();

    // 1 000 003 is prime: the list fills its storage on the way to it.
    QCOMPARE(joined(engines::DecompPremCalc(2 * 1'000'003, primes, stop, {}, cap)),
             QStringLiteral("2 x 1000003"));
    // Size equal to capacity shows that the storage was used up completely before the growth
    // ended.
    QCOMPARE(primes.size(), primes.capacity());
    QVERIFY(primes.memoryBytes() <= cap);
    QVERIFY(holdsExactlyThePrimesUpToItsEnd(primes));

    // Past the full list, the divisors come from the sieve alone.
    const PrimeList full = primes;
    // Two close factors with no smaller divisor: the product is 4002 squared less 1, so the search
    // has to reach 4001.
    QCOMPARE(joined(engines::DecompPremCalc(4'001 * 4'003, primes, stop, {}, cap)),
             QStringLiteral("4001 x 4003"));
    // A prime just below 10^12 makes the search try divisors up to about a million with the list
    // unable to grow.
    QCOMPARE(joined(engines::DecompPremCalc(999'999'999'989, primes, stop, {}, cap)),
             QStringLiteral("999999999989"));
    QCOMPARE(primes, full);
    QVERIFY(!stop);
}

void TestPrimes::largeKnownPrimeEndsTheSearchWithoutGrowing()
{
    std::atomic<bool> stop{false};
    PrimeList primes = seed();
    engines::NbresPremCalc(primes, 1'000'000, stop);

    // The list reaches 199: it ends the search and stays as it is.
    PrimeList small = seed();
    engines::NbresPremCalc(small, 200, stop);
    const PrimeList smallBefore = small;
    // Once 2 is divided out, 199 remains, and it is the last prime of the list.
    QCOMPARE(joined(engines::DecompPremCalc(2 * 199, small, stop)), QStringLiteral("2 x 199"));
    QCOMPARE(small, smallBefore);

    // The largest accepted prime: the list gains the one prime past a
    // million that proves it, and would pass the default cap beyond that.
    QCOMPARE(joined(engines::DecompPremCalc(999'999'999'989, primes, stop)),
             QStringLiteral("999999999989"));
    QCOMPARE(primes.back(), std::uint64_t(1'000'003));
    // 78 498 primes up to a million and 1 000 003 after them.
    QCOMPARE(primes.size(), std::size_t(78'499));
}

void TestPrimes::factorizesAboveDoublePrecisionExactly()
{
    std::atomic<bool> stop{false};
    PrimeList primes = seed();
    std::uint64_t n = 1;
    // 3^39 is about 4.05 x 10^18 and its double about 8.1 x 10^18, below 2^63, so the
    // multiplication does not overflow and the number is still accepted.
    for (int k = 0; k < 39; ++k)
        n *= 3;
    n *= 2; // 2 x 3^39, above 2^62
    const std::vector<std::uint64_t> factors = engines::DecompPremCalc(n, primes, stop);
    // One 2 and thirty-nine 3s. A double keeps 53 bits, so a quotient rounded on the way would
    // give other factors or another count.
    QCOMPARE(factors.size(), std::size_t(40));
    // The factors come in ascending order, so the single 2 is in front.
    QCOMPARE(factors.front(), std::uint64_t(2));
    QCOMPARE(std::count(factors.begin(), factors.end(), std::uint64_t(3)), 39);
}

QTEST_APPLESS_MAIN(TestPrimes)
#include "tst_primes.moc"
