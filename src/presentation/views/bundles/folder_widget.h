#pragma once

#include "presentation/utils/text_piece.h"
#include "presentation/views/bundles/bundle_tag.h"
#include "presentation/views/bundles/folder_tile_base.h"

#include <QList>
#include <QTimer>
#include <functional>

class BundleTagWidget;
class CloseButtonWidget;
class FolderThumbnail;
class ProgressSpinnerWidget;
class QLabel;
class SvgIconWidget;

// A folder tile: the folder with its picture, the name under it (search matches in bold), an
// optional delete button at the folder's top left and the state tags over its top right.
// Pressing it (or Enter/Space) opens it and shows a white ring for a second, during which
// further presses are ignored. Delete asks to delete when the tile may be deleted.
class FolderWidget : public FolderTileBase {
    Q_OBJECT
public:
    static constexpr int ringMillis = 1000;
    static constexpr int closeButtonSize = 23;
    static constexpr QPoint thumbnailOffset{6, 18};

    struct Args {
        QString name{};
        QString thumbnailUrl{}; // empty: an empty folder
        QString searchText{};
        bool isSearching = false;
        std::function<void()> onOpen{};
        std::function<void()> onDelete{};
        bool mayDelete = false;
    };

    explicit FolderWidget(Args args, QWidget* parent = nullptr);
    ~FolderWidget() override;

    const QString& name() const { return m_args.name; }
    void setSearch(const QString& searchText, bool isSearching);
    QList<TextPiece> namePieces() const { return m_pieces; }
    void setMayDelete(bool mayDelete);
    bool mayDelete() const { return m_args.mayDelete; }
    void setTags(const QList<BundleTag>& tags);
    QList<BundleTagWidget*> tagWidgets() const { return m_tags; }

    QLabel* nameLabel() const { return m_name; }
    FolderThumbnail* thumbnail() const { return m_thumbnail; }
    CloseButtonWidget* closeButton() const { return m_close; }
    bool isRingShown() const { return m_ringTimer.isActive(); }
    ProgressSpinnerWidget* ring() const { return m_ring; }

    void activate() override;
    // Asks to delete, when the tile may be deleted.
    void requestDelete();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showName();

    Args m_args;
    QList<TextPiece> m_pieces;
    FolderThumbnail* m_thumbnail = nullptr;
    SvgIconWidget* m_front = nullptr;
    CloseButtonWidget* m_close = nullptr;
    QLabel* m_name = nullptr;
    ProgressSpinnerWidget* m_ring = nullptr;
    QList<BundleTagWidget*> m_tags;
    QTimer m_ringTimer;
};
