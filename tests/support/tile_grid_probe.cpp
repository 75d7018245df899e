#include "support/tile_grid_probe.h"

#include "presentation/common_widgets/tile_grid/tile_grid_view.h"
#include "presentation/common_widgets/tile_grid/tile_roles.h"

#include <QTest>

namespace test_support {
namespace {
QStringList textsOf(const TileGridView* view, bool headings) {
    QStringList texts;
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(TileRoles::heading).toBool() == headings)
            texts << index.data(Qt::DisplayRole).toString();
    }
    return texts;
}
} // namespace

QStringList tileTexts(const TileGridView* view) { return textsOf(view, false); }

QStringList headingTexts(const TileGridView* view) { return textsOf(view, true); }

QModelIndex tileOfKey(const TileGridView* view, const QString& key) {
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!index.data(TileRoles::heading).toBool() && index.data(TileRoles::key).toString() == key)
            return index;
    }
    return {};
}

QModelIndex tileOfText(const TileGridView* view, const QString& text) {
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!index.data(TileRoles::heading).toBool() && index.data(Qt::DisplayRole).toString() == text)
            return index;
    }
    return {};
}

bool clickTile(TileGridView* view, const QModelIndex& index, QRect part, Qt::KeyboardModifiers modifiers) {
    if (!view || !index.isValid())
        return false;
    view->scrollTo(index);
    const QRect tile = view->visualRect(index);
    if (!tile.isValid() || !view->viewport()->rect().intersects(tile))
        return false;
    const QPoint at = part.isValid() ? part.center() : tile.center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
    return true;
}

} // namespace test_support
