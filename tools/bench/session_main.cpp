// Signs in through the client's own services and stores the session where the client keeps it,
// so that the client started afterwards with the same environment (HOME, XDG_* folders,
// ZELMO_LOCAL_SERVER / ZELMO_PUBLIC_SERVER) opens on the home page.
//
//     zelmo-bench-session USERNAME < password
//
// The password comes on standard input so that it never shows in a process list.
#include "core/api_failure.h"
#include "core/result.h"
#include "core/service_registry.h"
#include "data/core/record_store/hive_boxes.h"
#include "di/init_di.h"
#include "domain/modules/auth/usecases/login_use_case.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>

namespace {
QCoro::Task<int> signIn(QString username, QString password) {
    auto login = ServiceRegistry::instance().get<LoginUseCase>();
    LoginParams params{username, password};
    const Result<SessionEntity> result = co_await login->call(params);
    if (result.isFailure()) {
        const auto* refusal = dynamic_cast<const ApiFailure*>(result.failure().get());
        std::fprintf(stderr, "sign-in failed: %s\n",
                     refusal ? qPrintable(refusal->messageKey()) : "no answer from the server");
        co_return 1;
    }
    co_return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    // The client's names: its settings and folders are found by them.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmo"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmoDesktop"));
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelmo-bench-session USERNAME < password\n");
        return 2;
    }
    const QString username = QString::fromLocal8Bit(argv[1]);
    const QString password = QTextStream(stdin).readLine();

    // The failure's own record goes to the log categories; one line here is enough.
    QLoggingCategory::setFilterRules(QStringLiteral("zelmo.*=false"));
    initDi([]() -> QCoro::Task<bool> { co_return false; }, ServiceRegistry::instance());
    const int code = QCoro::waitFor(signIn(username, password));
    HiveBoxes::close();
    ServiceRegistry::instance().reset();
    return code;
}
