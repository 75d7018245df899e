#include "presentation/views/bundles/picture_carousel.h"

#include "presentation/views/bundles/preview_picture_view.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

PictureCarousel::PictureCarousel(QList<PictureEntity> pictures, int position, QMargins pageInsets, QWidget* parent)
    : QWidget(parent), m_pictures(std::move(pictures)), m_pageInsets(pageInsets),
      m_slide(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pictureCarousel"));
    m_slide->setEasingCurve(QEasingCurve::Linear);
    m_slide->setDuration(slideMillis);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toReal()); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        setOffset(m_current);
        prune();
    });
    m_current = m_pictures.isEmpty() ? 0 : std::clamp(position, 0, int(m_pictures.size()) - 1);
    m_offset = m_current;
    setOffset(m_current);
    prune();
}

QList<int> PictureCarousel::livePages() const {
    QList<int> positions = m_pages.keys();
    std::sort(positions.begin(), positions.end());
    return positions;
}

bool PictureCarousel::isSliding() const {
    return m_slide->state() == QAbstractAnimation::Running;
}

void PictureCarousel::showPage(int position, bool animated) {
    if (m_pictures.isEmpty())
        return;
    position = std::clamp(position, 0, int(m_pictures.size()) - 1);
    if (position == m_current)
        return;
    m_current = position;
    m_slide->stop();
    if (animated && isVisible()) {
        m_slide->setStartValue(m_offset);
        m_slide->setEndValue(qreal(m_current));
        m_slide->start();
    } else {
        setOffset(m_current);
        prune();
    }
    Q_EMIT currentChanged(m_current);
}

void PictureCarousel::setQuarterTurns(int quarterTurns) {
    m_quarterTurns = quarterTurns;
    for (PreviewPictureView* page : std::as_const(m_pages))
        page->setQuarterTurns(quarterTurns);
}

void PictureCarousel::setOffset(qreal offset) {
    m_offset = offset;
    // The pages on screen now, and the current one's neighbours ready to slide in.
    for (int position : {int(std::floor(offset)), int(std::ceil(offset)), m_current - 1, m_current, m_current + 1})
        ensurePage(position);
    placePages();
}

void PictureCarousel::ensurePage(int position) {
    if (position < 0 || position >= m_pictures.size() || m_pages.contains(position))
        return;
    auto* page = new PreviewPictureView(m_pictures.at(position), m_pageInsets, this);
    page->setQuarterTurns(m_quarterTurns);
    m_pages.insert(position, page);
    page->show();
}

void PictureCarousel::prune() {
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (std::abs(it.key() - m_current) > 1) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureCarousel::placePages() {
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        it.value()->setGeometry(qRound((it.key() - m_offset) * width()), 0, width(), height());
}

void PictureCarousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePages();
}
