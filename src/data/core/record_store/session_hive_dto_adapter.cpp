#include "data/core/record_store/session_hive_dto_adapter.h"

RecordFields SessionHiveDtoAdapter::write(const SessionHiveDto& record) const {
    RecordFields fields;
    fields.setText(0, record.accessToken);
    return fields;
}

SessionHiveDto SessionHiveDtoAdapter::read(const RecordFields& fields) const {
    return SessionHiveDto{fields.requiredText(0, "SessionHiveDto")};
}
