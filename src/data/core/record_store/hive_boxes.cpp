#include "data/core/record_store/hive_boxes.h"

#include "data/core/record_store/session_hive_dto_adapter.h"
#include "data/core/record_store/user_hive_dto_adapter.h"

#include <QStandardPaths>

RecordStore& HiveBoxes::store() {
    static RecordStore store;
    return store;
}

std::shared_ptr<Box>& HiveBoxes::heldUserBox() {
    static std::shared_ptr<Box> box;
    return box;
}

QString HiveBoxes::documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void HiveBoxes::init(const QString& folder) {
    close();
    store().setFolder(folder);
    initAdapters();
}

void HiveBoxes::initAdapters() {
    store().registerAdapter(std::make_shared<SessionHiveDtoAdapter>());
    store().registerAdapter(std::make_shared<UserHiveDtoAdapter>());
}

std::shared_ptr<Box> HiveBoxes::userBox() {
    auto& box = heldUserBox();
    if (!box)
        box = store().openBox(getBoxNameByType<UserHiveDto>());
    return box;
}

void HiveBoxes::close() {
    heldUserBox().reset();
    store() = RecordStore();
}
