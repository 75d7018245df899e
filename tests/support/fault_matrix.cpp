#include "support/fault_matrix.h"

#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTest>

using namespace std::chrono_literals;

namespace {
bool onRoute(const QString& path, const QString& route) {
    return route.endsWith(QLatin1Char('*')) ? path.startsWith(route.chopped(1)) : path == route;
}
} // namespace

NetworkTimeouts FaultMatrix::shortLimits() {
    NetworkTimeouts limits;
    limits.requests = {.connect = 1s, .receive = 1s, .send = 1s, .total = 3s, .minBytesPerSecond = 1024,
                       .rateWindow = 2s};
    limits.downloads = {.connect = 1s, .receive = 3s, .send = 3s, .minBytesPerSecond = 1024, .rateWindow = 2s};
    limits.pictures = {.connect = 1s, .receive = 1s, .send = 1s, .total = 3s};
    limits.updates = {.connect = 1s, .receive = 1s, .send = 1s, .total = 3s, .minBytesPerSecond = 1024,
                      .rateWindow = 2s};
    return limits;
}

FaultMatrix::FaultMatrix() = default;

FaultMatrix::~FaultMatrix() {
    m_client.reset();
    m_proxy.reset();
    m_server.reset();
}

bool FaultMatrix::start(std::unique_ptr<ReferenceServer> server, int timeoutMs) {
    m_server = std::move(server);
    if (!m_server->start(timeoutMs)) {
        m_error = m_server->errorString();
        return false;
    }
    m_proxy = std::make_unique<FaultyServer>(m_server->baseUrl());
    if (!m_proxy->listen()) {
        m_error = QStringLiteral("the proxy found no port");
        return false;
    }
    return true;
}

bool FaultMatrix::startClient() {
    m_client.reset();
    m_proxy->clearFault();
    m_client = std::make_unique<SignInClient>(m_proxy->address());
    m_client->setBeforeStart([](ServiceRegistry& services) {
        services.registerInstance(std::make_shared<NetworkTimeouts>(shortLimits()));
    });
    if (!m_client->start())
        return false;
    m_ended.clear();
    m_endedTotal = 0;
    m_clock.start();
    QObject::connect(&m_client->network(), &QNetworkAccessManager::finished, &m_probe, [this](QNetworkReply* reply) {
        m_ended.append({reply->url().path(), m_clock.elapsed()});
        ++m_endedTotal;
    });
    // The fall-back from the company-network server to the public one repeats a request that
    // got no reply, once per run; it has its own tests, and here it would double every wait.
    apiConstants().setLocalServer(false);
    return true;
}

bool FaultMatrix::signIn(const QString& username, const QString& password) {
    m_client->typeCredentials(username, password);
    return QTest::qWaitFor([this] { return m_client->homePage() != nullptr; }, 20000);
}

std::chrono::milliseconds FaultMatrix::limitOf(const FaultedFeature& feature, NetworkFault fault) {
    switch (fault) {
    case NetworkFault::hang:
        return feature.hangLimit;
    case NetworkFault::drip:
        return feature.dripLimit;
    default:
        return 0ms;
    }
}

QString FaultMatrix::endedAfter(const QString& route, qint64 since) const {
    QStringList times;
    for (const auto& [path, at] : m_ended)
        if (onRoute(path, route))
            times << QString::number(at - since);
    return times.join(QStringLiteral(", "));
}

std::optional<QString> FaultMatrix::quietOutcome(const QString& route) const {
    const QString warning = m_client->warning();
    if (!warning.isEmpty())
        return warning;
    for (const auto& [path, at] : m_ended)
        if (onRoute(path, route) && m_clock.elapsed() - at >= 300)
            return QString();
    return std::nullopt;
}

FaultMatrix::Stored FaultMatrix::stored() const {
    Stored state;
    state.sessionFrames = m_client->sessionFrames();
    const QDir folder(m_client->recordFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder.filePath(name));
        state.records.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return state;
}

QStringList FaultMatrix::entriesOf(const QString& folder) {
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QStringList FaultMatrix::privateTempFiles() {
    // Folders of this process only; a folder may stay for the program's life, a file may not.
    const QString mine = QStringLiteral("zelmo-%1-*").arg(QCoreApplication::applicationPid());
    const QDir temp(QDir::tempPath());
    QStringList files;
    for (const QString& folder : temp.entryList({mine}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDirIterator it(temp.filePath(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    return files;
}

void FaultMatrix::run(const FaultedFeature& feature, NetworkFault fault) {
    // What the screen asked for before (thumbnails, pages) is let through first, so the cell
    // measures the feature's own request rather than the queue in front of it.
    const bool idle = QTest::qWaitFor([this] { return m_endedTotal >= m_client->network().paths().size(); }, 20000);
    QVERIFY2(idle, "the program's earlier requests did not end");
    const Stored before = stored();
    const QStringList tempsBefore = privateTempFiles();
    const QStringList filesBefore = entriesOf(feature.downloadFolder);
    const std::chrono::milliseconds budget = limitOf(feature, fault) + slack;

    m_proxy->setFault(fault, feature.method, feature.path);
    // Whatever fails below, the next cell starts without the fault.
    const auto clearFault = qScopeGuard([this] { m_proxy->clearFault(); });
    m_ended.clear();
    m_probe.start();
    QElapsedTimer clock;
    clock.start();
    const qint64 actAt = m_clock.elapsed();
    feature.act();
    std::optional<QString> seen;
    // Waited for well past the budget, so a late outcome is measured rather than missed.
    const bool ended = QTest::qWaitFor([&] { return (seen = feature.seen()).has_value(); }, int(budget.count()) + 20000);
    const qint64 elapsed = clock.elapsed();
    m_probe.stop();
    const qint64 stall = m_probe.longestStall().count();
    const qint64 ownStall = m_probe.longestOwnStall().count();
    qInfo().noquote() << QStringLiteral("cell %1 / %2: outcome after %3 ms (budget %4 ms), longest stall %5 ms "
                                        "(%6 ms of it the program's own), %7; its replies ended after %8 ms")
                             .arg(QString::fromLatin1(QTest::currentTestFunction()), toString(fault))
                             .arg(elapsed)
                             .arg(budget.count())
                             .arg(stall)
                             .arg(ownStall)
                             .arg(seen ? (seen->isEmpty() ? QStringLiteral("quiet") : QStringLiteral("message \"%1\"").arg(*seen))
                                       : QStringLiteral("nothing"))
                             .arg(endedAfter(feature.path, actAt));
    QVERIFY2(ended && seen.has_value(), "the user never heard how it ended");
    QVERIFY2(m_proxy->faultedRequests() > 0 || fault == NetworkFault::refused, "the fault was never met");
    QVERIFY2(elapsed <= budget.count(), qPrintable(QStringLiteral("%1 ms > %2 ms").arg(elapsed).arg(budget.count())));
    // Judged on the program's own part: on a shared machine the wall-clock figure also counts the
    // time the system gave the processor to others (both are in the line above).
    QVERIFY2(ownStall < longestStall.count(),
             qPrintable(QStringLiteral("the event loop stalled for %1 ms (%2 ms by the wall clock)").arg(ownStall).arg(stall)));
    if (feature.quiet || feature.quietOn.contains(fault))
        QVERIFY2(seen->isEmpty(), qPrintable(QStringLiteral("a quiet feature said \"%1\"").arg(*seen)));
    else
        QVERIFY2(!seen->isEmpty(), "the failure went unsaid");

    QCOMPARE(entriesOf(feature.downloadFolder), filesBefore);
    QCOMPARE(privateTempFiles(), tempsBefore);
    const Stored after = stored();
    QCOMPARE(after.sessionFrames, before.sessionFrames);
    for (auto it = before.records.cbegin(); it != before.records.cend(); ++it)
        QVERIFY2(after.records.value(it.key()).startsWith(it.value()), qPrintable(it.key() + QStringLiteral(" lost data")));

    m_proxy->clearFault();
    if (feature.dismiss) {
        feature.dismiss();
    } else {
        for (DialogRoute* dialog : AppDialogs::openDialogs())
            dialog->finish();
    }
    (feature.retry ? feature.retry : feature.act)();
    QVERIFY2(QTest::qWaitFor(feature.succeeded, 20000), "the next try did not work");
}

void FaultMatrix::addFaultRows() {
    QTest::addColumn<NetworkFault>("fault");
    for (NetworkFault fault : {NetworkFault::hang, NetworkFault::refused, NetworkFault::unauthorised,
                               NetworkFault::serverError, NetworkFault::cutBody, NetworkFault::drip,
                               NetworkFault::redirect, NetworkFault::notJson})
        QTest::newRow(qPrintable(toString(fault))) << fault;
}
