#include "data/modules/user/local/user_local_data_source.h"

#include "core/logging.h"
#include "data/core/record_store/hive_boxes.h"

std::optional<UserHiveDto> UserLocalDataSource::storedUser() const {
    return HiveBoxes::userBox()->lastValue<UserHiveDto>();
}

void UserLocalDataSource::pushUserToStream() {
    const std::optional<UserHiveDto> user = storedUser();
    if (m_userStreamController)
        m_userStreamController->add(user);
}

Stream<std::optional<UserHiveDto>> UserLocalDataSource::streamUser() {
    if (m_userStreamController)
        m_userStreamController->close();
    m_userStreamController.emplace();
    const auto stream = m_userStreamController->stream();
    // Nobody waits for the first event here, so a failure can only be logged; the stream
    // then stays silent until the next save or delete.
    try {
        pushUserToStream();
    } catch (const std::exception& error) {
        qCWarning(lcStore) << "cannot read the stored user:" << error.what();
    }
    return stream;
}

QCoro::Task<std::optional<UserHiveDto>> UserLocalDataSource::lastUser() {
    co_return storedUser();
}

QCoro::Task<> UserLocalDataSource::saveUser(UserHiveDto user) {
    // Clearing and adding happen as one step, so a crash in between cannot leave the box
    // empty while the previous user was signed in.
    HiveBoxes::userBox()->clearThenAdd(user);
    pushUserToStream();
    co_return;
}

QCoro::Task<> UserLocalDataSource::deleteUser() {
    HiveBoxes::userBox()->clear();
    pushUserToStream();
    co_return;
}
