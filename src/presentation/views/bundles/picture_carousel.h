#pragma once

#include "models/modules/bundle/picture_entity.h"

#include <QHash>
#include <QList>
#include <QMargins>
#include <QWidget>

class PreviewPictureView;
class QVariantAnimation;

// The preview's pages side by side, one picture each, without wrapping at either end. Only the
// current page and its neighbours exist (plus, while sliding, the pages passed over), so a
// bundle of hundreds of pictures fetches and holds a few of them. Every page shows the same
// number of quarter turns.
class PictureCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int slideMillis = 300;

    PictureCarousel(QList<PictureEntity> pictures, int position, QMargins pageInsets, QWidget* parent = nullptr);

    int count() const { return int(m_pictures.size()); }
    int current() const { return m_current; }
    const PictureEntity& currentPicture() const { return m_pictures.at(m_current); }
    // The page of the current picture.
    PreviewPictureView* currentView() const { return m_pages.value(m_current); }
    // The pages that exist now, by position.
    QList<int> livePages() const;
    bool isSliding() const;

    // Moves to `position` (clamped to the pictures), sliding at constant speed.
    void showPage(int position, bool animated = true);
    void previous() { showPage(m_current - 1); }
    void next() { showPage(m_current + 1); }

    int quarterTurns() const { return m_quarterTurns; }
    void setQuarterTurns(int quarterTurns);

Q_SIGNALS:
    void currentChanged(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setOffset(qreal offset);
    void ensurePage(int position);
    // Drops the pages away from the current one once nothing slides over them.
    void prune();
    void placePages();

    QList<PictureEntity> m_pictures;
    QMargins m_pageInsets;
    QHash<int, PreviewPictureView*> m_pages;
    QVariantAnimation* m_slide;
    int m_current = 0;
    qreal m_offset = 0; // the position shown at the left edge, in pages
    int m_quarterTurns = 0;
};
