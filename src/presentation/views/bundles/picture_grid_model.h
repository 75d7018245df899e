#pragma once

#include "models/modules/bundle/picture_entity.h"
#include "presentation/common_widgets/tile_grid/tile_sections_model.h"

#include <QHash>

class PictureSelection;

// The rows of a picture grid: one section without heading, a tile per picture in list order.
// The pictures are the grid's own copy of the list it was given (shared with the controller's
// until either changes); the rows answer every role from them when asked, so nothing is built
// per picture beyond a name → row table for finding a picture by name.
//
// A bundle window's tile carries the × (a named picture not yet archived) and its state tags;
// an archive's tile carries the selection mark. Marks are read from the grid's selection.
class PictureGridModel : public TileSectionsModel {
    Q_OBJECT
public:
    enum class Kind { bundle, archive };

    PictureGridModel(Kind kind, const PictureSelection& marks, QObject* parent = nullptr);

    void setPictures(QList<PictureEntity> pictures);
    const QList<PictureEntity>& pictures() const { return m_pictures; }
    // The row of the picture named `name`, -1 when none (or the name is empty).
    int rowOfName(const QString& name) const { return name.isEmpty() ? -1 : m_rowOfName.value(name, -1); }
    int rowOfKey(const QString& key, int fromRow = 0) const override {
        const int row = rowOfName(key);
        return row >= fromRow ? row : -1;
    }
    // The marks changed: every row's mark is read again.
    void marksChanged();
    // The language changed: the spoken states are read again.
    void textsChanged() { marksChanged(); }

protected:
    QVariant tileData(int row, int role) const override;
    QVariant headingData(int, int) const override { return {}; }

private:
    Kind m_kind;
    const PictureSelection& m_marks;
    QList<PictureEntity> m_pictures;
    QHash<QString, int> m_rowOfName;
};
