// The service's results reach the interface thread through its event loop,
// by value, after the worker has let go of the list.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <optional>

#include "calculation_service.h"
#include "give_up.h"

using calculation::CalculationService;
using calculation::JobKind;
using calculation::JobResult;

class TstCalculationService : public QObject {
    Q_OBJECT

private slots:
    void resultsArriveOnTheInterfaceThreadAfterTheJob()
    {
        std::atomic<bool> stop{false};
        CalculationService service(stop, std::uint64_t{64} << 20);
        QThread* const interfaceThread = QThread::currentThread();
        QList<JobResult> received;
        bool idleOnArrival = true;
        bool onInterfaceThread = true;
        connect(&service, &CalculationService::finished, this, [&](const JobResult& result) {
            received.append(result);
            idleOnArrival = idleOnArrival && !service.running();
            onInterfaceThread = onInterfaceThread && QThread::currentThread() == interfaceThread;
        });

        const std::uint64_t ticket = service.startFactorization(1'234'567);
        service.waitUntilIdle();
        // Ended on the worker, but only the event loop hands it over.
        QVERIFY(received.isEmpty());
        // The worker posts the result once idle: it may not have been scheduled yet.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, TestSupport::giveUpMs);
        QCOMPARE(received.first().ticket, ticket);
        QCOMPARE(received.first().kind, JobKind::Factorize);
        QCOMPARE(received.first().factors, (std::vector<std::uint64_t>{127, 9721}));
        QVERIFY(idleOnArrival);
        QVERIFY(onInterfaceThread);
        QCOMPARE(service.last(), std::uint64_t{9721});
    }

    // Busy guards that overlap, nested or not: the calculation stays in
    // course until the last one has gone.
    void overlappingBusyGuardsKeepTheCalculationInCourse_data()
    {
        QTest::addColumn<bool>("firstGoesFirst");
        QTest::newRow("nested: the second goes first") << false;
        QTest::newRow("overlapping: the first goes first") << true;
    }

    void overlappingBusyGuardsKeepTheCalculationInCourse()
    {
        QFETCH(bool, firstGoesFirst);
        std::atomic<bool> stop{false};
        CalculationService service(stop);
        std::optional<CalculationService::Busy> first(std::in_place, service);
        std::optional<CalculationService::Busy> second(std::in_place, service);
        (firstGoesFirst ? first : second).reset();
        QVERIFY(service.CalculEnCours());
        (firstGoesFirst ? second : first).reset();
        QVERIFY(!service.CalculEnCours());
    }

    // A job counts as a calculation in course while it runs, whoever started it.
    void aRunningJobIsACalculationInCourse()
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> release{false};
        CalculationService service(stop);
        // Held until released, or until a failed check lets the service go.
        service.setStartHook([&release, &stop](JobKind) {
            while (!release && !stop)
                QThread::msleep(1);
        });
        QVERIFY(!service.CalculEnCours());
        QVERIFY(service.startGrowth(0) != 0);
        QVERIFY(service.CalculEnCours());
        release = true;
        service.waitUntilIdle();
        QVERIFY(!service.CalculEnCours());
        service.setStartHook({});
    }

    void aResultStillOnItsWayIsDroppedWithTheService()
    {
        std::atomic<bool> stop{false};
        int received = 0;
        {
            CalculationService service(stop);
            connect(&service, &CalculationService::finished, this, [&received] { ++received; });
            service.startGrowth(0);
            service.waitUntilIdle();
        }
        // The service joined its worker, so any post is made; none is delivered.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(received, 0);
    }
};

QTEST_GUILESS_MAIN(TstCalculationService)
#include "tst_calculation_service.moc"
