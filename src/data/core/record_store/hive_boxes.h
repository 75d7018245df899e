#pragma once

#include "data/core/record_store/box.h"
#include "data/core/record_store/record_store.h"
#include "models/modules/session/session_hive_dto.h"
#include "models/modules/user/user_hive_dto.h"

#include <QCoroTask>
#include <memory>
#include <type_traits>

// The program's record store: prepared once at start-up, then the two boxes. The session
// box is opened for each operation and closed after it; the user box stays open from its
// first use to the end of the run.
class HiveBoxes {
public:
    // Points the store at the folder (the documents folder unless told otherwise) and
    // registers the record formats. Calling it again starts over with every box closed.
    static void init(const QString& folder = documentsFolder());
    // Throws RecordStoreError when a format's type id is taken or outside 0..223.
    static void initAdapters();
    static QString documentsFolder();

    template <typename T> static QString getBoxNameByType() {
        if constexpr (std::is_same_v<T, SessionHiveDto>)
            return QStringLiteral("session");
        else if constexpr (std::is_same_v<T, UserHiveDto>)
            return QStringLiteral("user");
        else
            throw RecordStoreError("need to define boxname");
    }

    // Opens the box named for T, runs the action on it and waits for it, then lets the box
    // go; the box closes once no other operation holds it. Fails like the action, or with a
    // RecordStoreError when the box cannot be opened.
    // Return this task from a plain function rather than co_awaiting it with a capturing
    // lambda written inline: g++ 12 destroys such a lambda's captures twice.
    template <typename T, typename Action>
    static auto useBox(Action action) -> std::invoke_result_t<Action&, Box&> {
        const std::shared_ptr<Box> box = store().openBox(getBoxNameByType<T>());
        co_return co_await action(*box);
    }

    static std::shared_ptr<Box> userBox();

    static RecordStore& store();
    // Closes every box this class holds and forgets folder and formats (tests, shutdown).
    static void close();

private:
    static std::shared_ptr<Box>& heldUserBox();
};
