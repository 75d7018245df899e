#include "presentation/views/bundles/picture_tag.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

QList<PictureTag> PictureTag::of(const PictureEntity& picture) {
    QList<PictureTag> tags;
    if (picture.isBroken())
        tags.append({Kind::broken, nearLeft});
    else if (picture.isSolvedBroken())
        tags.append({Kind::solved, nearLeft});
    if (picture.isArchived() && !picture.name.isEmpty()) {
        // Beside a green tag as well as a red one: two tags never overlap.
        tags.append({Kind::archived, tags.isEmpty() ? nearLeft : farLeft});
    }
    return tags;
}

BundleTagWidget::Look PictureTag::look() const {
    switch (kind) {
    case Kind::broken:
        return {AppColors::brokenRed, AppSvg::productDamageIcon(), QStringLiteral("broken")};
    case Kind::solved:
        return {AppColors::solvedGreen, AppSvg::solve(), QStringLiteral("solved")};
    case Kind::archived:
        return {AppColors::darkGrey, AppSvg::restoreTrash(), QStringLiteral("restore_picture")};
    }
    return {};
}
