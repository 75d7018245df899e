#include "data/modules/auth/local/auth_local_data_source.h"

#include "data/core/record_store/hive_boxes.h"

// These hand useBox's task back instead of awaiting it: g++ 12 destroys a lambda's captures
// twice when the lambda is a temporary inside a co_await expression.

namespace {
const BoxKey sessionKey = QStringLiteral("session");
}

QCoro::Task<std::optional<SessionHiveDto>> AuthLocalDataSource::getSession() {
    return HiveBoxes::useBox<SessionHiveDto>([](Box& box) -> QCoro::Task<std::optional<SessionHiveDto>> {
        co_return box.get<SessionHiveDto>(sessionKey);
    });
}

QCoro::Task<> AuthLocalDataSource::saveSession(SessionHiveDto session) {
    // Clearing and storing happen as one step, so a crash in between cannot lose the
    // session that was there before.
    return HiveBoxes::useBox<SessionHiveDto>([session = std::move(session)](Box& box) -> QCoro::Task<> {
        box.clearThenPut(sessionKey, session);
        co_return;
    });
}

QCoro::Task<> AuthLocalDataSource::deleteSession() {
    return HiveBoxes::useBox<SessionHiveDto>([](Box& box) -> QCoro::Task<> {
        box.clear();
        co_return;
    });
}
