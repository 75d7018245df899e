#include "di/core/storage_di.h"

#include "core/service_registry.h"
#include "core/settings_store.h"
#include "data/core/record_store/hive_boxes.h"
#include "data/core/settings/qsettings_store.h"

void prepareStorage(ServiceRegistry& registry) {
    // Tests and tools may have put their own store in place before start-up.
    if (!registry.isRegistered<SettingsStore>())
        registry.registerLazySingleton<SettingsStore>(
            [](ServiceRegistry&) { return std::make_shared<QSettingsStore>(); });
    // The folder and the record formats; the boxes open on first use.
    HiveBoxes::init();
}
