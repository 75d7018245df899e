#pragma once

#include "core/stream.h"
#include "models/modules/user/user_hive_dto.h"

#include <QCoroTask>
#include <optional>

// Keeps the user box, which holds the signed-in user's record and nothing else, and
// publishes that record to the most recently opened stream. A failure of the record store
// is thrown to the caller. Virtual so that tests can stand in for the store.
class UserLocalDataSource {
public:
    virtual ~UserLocalDataSource() = default;

    // A stream of the stored user: first the current record (or null), then one event
    // per save or delete. Opening a new stream ends the previous one.
    virtual Stream<std::optional<UserHiveDto>> streamUser();
    // The current user: the last record of the box, or absent when the box is empty.
    virtual QCoro::Task<std::optional<UserHiveDto>> lastUser();
    // Clears the box and adds the record under a new integer key, as one step; then
    // publishes it.
    virtual QCoro::Task<> saveUser(UserHiveDto user);
    // Clears the box, then publishes null.
    virtual QCoro::Task<> deleteUser();

private:
    std::optional<UserHiveDto> storedUser() const;
    void pushUserToStream();

    std::optional<StreamController<std::optional<UserHiveDto>>> m_userStreamController;
};
