#include "data/core/record_store/user_hive_dto_adapter.h"

namespace {
constexpr const char* recordName = "UserHiveDto";
}

RecordFields UserHiveDtoAdapter::write(const UserHiveDto& record) const {
    RecordFields fields;
    fields.setText(0, record.id);
    fields.setText(1, record.username);
    fields.setOptionalText(2, record.email);
    fields.setOptionalText(3, record.role);
    fields.setOptionalText(4, record.profilePicture);
    return fields;
}

UserHiveDto UserHiveDtoAdapter::read(const RecordFields& fields) const {
    return UserHiveDto{fields.requiredText(0, recordName), fields.requiredText(1, recordName),
                       fields.optionalText(2, recordName), fields.optionalText(3, recordName),
                       fields.optionalText(4, recordName)};
}
