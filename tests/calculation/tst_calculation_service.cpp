// The service's results reach the interface thread through its event loop,
// by value, after the worker has let go of the list.
#include <QSignalSpy>
#include <QTest>
#include <QThread>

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
