#pragma once

#include "presentation/views/bundles/day_grouped_folder_model.h"

#include <QPointer>

class BundleController;

// The bundles screen's rows over the bundle controller's loaded list: the bundles by day with
// their state tags (the archived-pictures tag for supervisors only) and, while nothing is
// searched or filtered, the create tile first under today.
class BundleFolderModel : public DayGroupedFolderModel {
    Q_OBJECT
public:
    explicit BundleFolderModel(BundleController& bundles, QObject* parent = nullptr);

    void setSuperAdmin(bool superAdmin);

protected:
    qsizetype itemCount() const override;
    QDateTime itemTime(qsizetype item) const override;
    QString itemKey(qsizetype item) const override;
    QString itemName(qsizetype item) const override;
    QString itemPicture(qsizetype item) const override;
    QList<BundleTag> itemTags(qsizetype item) const override;
    QString leadingText() const override;

private:
    const BundleEntity& bundle(qsizetype item) const;

    QPointer<BundleController> m_bundles;
    bool m_superAdmin = false;
};
