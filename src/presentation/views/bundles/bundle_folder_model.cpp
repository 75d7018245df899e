#include "presentation/views/bundles/bundle_folder_model.h"

#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"

BundleFolderModel::BundleFolderModel(BundleController& bundles, QObject* parent)
    : DayGroupedFolderModel(parent), m_bundles(&bundles) {}

void BundleFolderModel::setSuperAdmin(bool superAdmin) {
    if (superAdmin == m_superAdmin)
        return;
    m_superAdmin = superAdmin;
    allDataChanged();
}

const BundleEntity& BundleFolderModel::bundle(qsizetype item) const {
    return m_bundles->infinitePagination().items.get().at(item);
}

qsizetype BundleFolderModel::itemCount() const {
    return m_bundles ? m_bundles->infinitePagination().items.get().size() : 0;
}

QDateTime BundleFolderModel::itemTime(qsizetype item) const {
    return bundle(item).updatedAt;
}

QString BundleFolderModel::itemKey(qsizetype item) const {
    return bundle(item).id;
}

QString BundleFolderModel::itemName(qsizetype item) const {
    return bundle(item).name;
}

QString BundleFolderModel::itemPicture(qsizetype item) const {
    return bundle(item).thumbnailUrl;
}

QList<BundleTag> BundleFolderModel::itemTags(qsizetype item) const {
    return BundleTag::of(bundle(item), m_superAdmin);
}

QString BundleFolderModel::leadingText() const {
    return translate("create_new_bundle");
}
