#include "fuzz_registry.h"

#include "data/core/record_store/session_hive_dto_adapter.h"
#include "data/core/record_store/user_hive_dto_adapter.h"

const TypeRegistry& fuzzRegistry() {
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        r.registerAdapter(std::make_shared<SessionHiveDtoAdapter>());
        r.registerAdapter(std::make_shared<UserHiveDtoAdapter>());
        return r;
    }();
    return registry;
}
