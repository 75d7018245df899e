#include "presentation/views/bundles/picture_grid_model.h"

#include "presentation/localization/localization.h"
#include "presentation/views/bundles/picture_selection.h"
#include "presentation/views/bundles/picture_tag.h"
#include "presentation/views/bundles/picture_tile_roles.h"

PictureGridModel::PictureGridModel(Kind kind, const PictureSelection& marks, QObject* parent)
    : TileSectionsModel(parent), m_kind(kind), m_marks(marks) {}

void PictureGridModel::setPictures(QList<PictureEntity> pictures) {
    beginResetModel();
    m_pictures = std::move(pictures);
    m_rowOfName.clear();
    m_rowOfName.reserve(m_pictures.size());
    for (int row = 0; row < m_pictures.size(); ++row) {
        const QString& name = m_pictures.at(row).name;
        // The first of two pictures of one name is the one a mark or a key finds.
        if (!name.isEmpty() && !m_rowOfName.contains(name))
            m_rowOfName.insert(name, row);
    }
    m_rows = int(m_pictures.size());
    m_sections.clear();
    if (m_rows > 0)
        m_sections.append(Section{-1, 0, m_rows});
    endResetModel();
}

void PictureGridModel::marksChanged() {
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0), index(m_rows - 1));
}

QVariant PictureGridModel::tileData(int row, int role) const {
    if (row < 0 || row >= m_pictures.size())
        return {};
    const PictureEntity& picture = m_pictures.at(row);
    const bool named = !picture.name.isEmpty();
    const bool marked = named && m_marks.contains(picture.name);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return picture.name;
    case Qt::AccessibleDescriptionRole: {
        QStringList states;
        if (m_kind == Kind::bundle)
            for (const PictureTag& tag : PictureTag::of(picture))
                states << translate(tag.look().textKey);
        if (marked)
            states << translate("picture_marked");
        return states.join(QStringLiteral(", "));
    }
    case TileRoles::key:
        return picture.name;
    case TileRoles::picture:
        return picture.imageUrl;
    case PictureTileRoles::tags:
        return m_kind == Kind::bundle ? QVariant::fromValue(PictureTag::of(picture)) : QVariant();
    case PictureTileRoles::archived:
        return m_kind == Kind::bundle && picture.isArchived();
    case PictureTileRoles::marked:
        return marked;
    case PictureTileRoles::mayArchive:
        // Only a named picture that is not archived yet can go to the archive.
        return m_kind == Kind::bundle && named && !picture.isArchived();
    case PictureTileRoles::showsMark:
        return m_kind == Kind::archive;
    default:
        return {};
    }
}
