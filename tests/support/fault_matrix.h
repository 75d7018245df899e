#pragma once

#include "core/network_timeouts.h"
#include "support/event_loop_probe.h"
#include "support/faulted_feature.h"
#include "support/faulty_server.h"
#include "support/reference_server.h"
#include "support/sign_in_client.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <memory>

// The program against a reference server through a FaultyServer, with short time limits, and
// the checks every cell of the fault matrix makes: the event loop kept answering, the user saw a
// message (or the feature's quiet outcome) in time, no partial file is left, nothing stored was
// lost, and the next try works once the fault is gone.
//
//     FaultMatrix matrix;
//     QVERIFY(matrix.start(ReferenceServer::demoWithSupervisor()));
//     QVERIFY(matrix.startClient() && matrix.signIn());
//     matrix.run(feature, NetworkFault::hang);   // QVERIFY-style checks inside
class FaultMatrix {
public:
    static constexpr auto slack = std::chrono::milliseconds(1000);
    static constexpr auto longestStall = std::chrono::milliseconds(100);

    // Gap limits of a second (three for downloads, which the server may think about), totals of
    // three seconds, a pace window of two.
    static NetworkTimeouts shortLimits();
    // The data rows of a data-driven test: one column "fault", one row per fault.
    static void addFaultRows();

    FaultMatrix();
    ~FaultMatrix();

    bool start(std::unique_ptr<ReferenceServer> server, int timeoutMs = 240000);
    // A fresh program over the proxy: registries, record store, short limits.
    bool startClient();
    bool signIn(const QString& username = QStringLiteral("boss"), const QString& password = QStringLiteral("boss-pass-1"));

    ReferenceServer& server() { return *m_server; }
    FaultyServer& proxy() { return *m_proxy; }
    SignInClient& client() { return *m_client; }
    QString errorString() const { return m_error; }

    // One cell. Failures are reported through QTest (check QTest::currentTestFailed()).
    void run(const FaultedFeature& feature, NetworkFault fault);

    // For a feature whose failure is quiet: nothing until a reply to `route` (exact path, or a
    // prefix ending in '*') has ended and the program had a moment to take it in; then the
    // warning on screen, if any, or an empty text.
    std::optional<QString> quietOutcome(const QString& route) const;

    // The limit a fault can take before the user hears of it (zero: at once).
    static std::chrono::milliseconds limitOf(const FaultedFeature& feature, NetworkFault fault);

private:
    struct Stored {
        QStringList sessionFrames;
        QMap<QString, QByteArray> records;
    };
    Stored stored() const;
    // When the replies to `route` ended, in ms after `since` (on m_clock); for the figures.
    QString endedAfter(const QString& route, qint64 since) const;
    static QStringList entriesOf(const QString& folder);
    static QStringList privateTempFiles();

    std::unique_ptr<ReferenceServer> m_server;
    std::unique_ptr<FaultyServer> m_proxy;
    std::unique_ptr<SignInClient> m_client;
    EventLoopProbe m_probe;
    // When each reply of the current client ended (on m_clock), by path.
    QElapsedTimer m_clock;
    QList<QPair<QString, qint64>> m_ended;
    int m_endedTotal = 0;
    QString m_error;
};
