#include "presentation/views/bundles/bundle_quality_figures.h"

BundleQualityFigures BundleQualityFigures::of(const QList<PictureEntity>& pictures, const QDateTime& now) {
    BundleQualityFigures figures;
    std::optional<QDateTime> oldest;
    for (const PictureEntity& picture : pictures) {
        if (picture.isArchived()) {
            ++figures.archived;
        } else if (picture.isBroken()) {
            ++figures.openBroken;
            if (picture.createdAt && picture.createdAt->isValid() && (!oldest || *picture.createdAt < *oldest))
                oldest = picture.createdAt;
        } else if (picture.isSolvedBroken()) {
            ++figures.solved;
        }
    }
    if (oldest)
        figures.oldestOpenDays = std::max<qint64>(0, oldest->daysTo(now));
    return figures;
}
