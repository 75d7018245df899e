#pragma once

#include "data/modules/auth/local/auth_local_data_source.h"
#include "support/gate.h"

// The session box in memory. Counts reads and deletes; a shut gate holds every read back.
class FakeAuthLocalDataSource final : public AuthLocalDataSource {
public:
    std::optional<SessionHiveDto> session;
    int reads = 0;
    int deletes = 0;
    Gate readGate;

    void setToken(const QString& token) { session = SessionHiveDto{token}; }

    QCoro::Task<std::optional<SessionHiveDto>> getSession() override {
        ++reads;
        co_await readGate.pass();
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        co_return std::optional<SessionHiveDto>(session);
    }
    QCoro::Task<> saveSession(SessionHiveDto newSession) override {
        session = std::move(newSession);
        co_return;
    }
    QCoro::Task<> deleteSession() override {
        ++deletes;
        session.reset();
        co_return;
    }
};
