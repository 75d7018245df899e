#include "presentation/views/bundles/bundle_tag.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

QList<BundleTag> BundleTag::of(const BundleEntity& bundle, bool isSuperAdmin) {
    QList<BundleTag> tags;
    if (bundle.showsSolved())
        tags.append({Kind::solved, nearRight});
    else if (bundle.showsBroken())
        tags.append({Kind::broken, nearRight});
    if (bundle.hasTrashed && isSuperAdmin)
        tags.append({Kind::deleted, tags.isEmpty() ? nearRight : farRight});
    return tags;
}

QString BundleTag::textKey() const {
    switch (kind) {
    case Kind::solved:
        return QStringLiteral("solved");
    case Kind::broken:
        return QStringLiteral("bundle_has_broken_pictures");
    case Kind::deleted:
        return QStringLiteral("bundle_has_deleted_pictures");
    }
    return {};
}

QColor BundleTag::color() const {
    switch (kind) {
    case Kind::solved:
        return AppColors::solvedGreen;
    case Kind::broken:
        return AppColors::brokenRed;
    case Kind::deleted:
        return AppColors::darkGrey;
    }
    return {};
}

SvgPicture BundleTag::icon() const {
    switch (kind) {
    case Kind::solved:
        return AppSvg::solve();
    case Kind::broken:
        return AppSvg::productDamageIcon();
    case Kind::deleted:
        return AppSvg::deleteIcon(Qt::white);
    }
    return {};
}
