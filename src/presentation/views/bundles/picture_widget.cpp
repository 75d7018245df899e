#include "presentation/views/bundles/picture_widget.h"

#include "presentation/common_widgets/authorized_image.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/views/bundles/picture_tile_painter.h"
#include "presentation/views/bundles/selection_mark_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kPictureGround = AppColors::paleGrey;
const QColor kHighlight = QColor::fromRgba(0xFFFF8A00);
const QColor kFocusOutline = AppColors::darkGrey;
const QColor kVeil = QColor::fromRgba(0x1A000000);
constexpr int kRingDiameter = 36;
constexpr int kMarkInset = 6;
} // namespace

PictureWidget::PictureWidget(QString name, QString address, Options options, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_options(options) {
    setObjectName(QStringLiteral("pictureTile"));
    setFixedSize(tileSize.width(), m_options.hideName ? hiddenNameHeight : tileSize.height());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_name);
    setAccessibleName(m_name);

    const QRect picture = pictureRect();
    m_image = new AuthorizedImage(std::move(address), ImageFit::cover, ImageQuality::medium, this);
    m_image->setObjectName(QStringLiteral("pictureTileImage"));
    m_image->setGeometry(picture);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setMask(QRegion(PictureTilePainter::pictureArea(QRect(QPoint(), picture.size())).toFillPolygon().toPolygon()));

    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("pictureTileVeil"));
    m_veil->setGeometry(picture);
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_veil->setAutoFillBackground(true);
    QPalette veilPalette = m_veil->palette();
    veilPalette.setColor(QPalette::Window, kVeil);
    m_veil->setPalette(veilPalette);
    m_veil->setMask(m_image->mask());
    m_veil->hide();

    if (m_options.showDelete) {
        m_delete = new CloseButtonWidget(
            deleteButtonSize, [this] { Q_EMIT deleteRequested(); }, this);
        m_delete->setObjectName(QStringLiteral("tileDeleteButton"));
        m_delete->move(picture.right() - deleteButtonSize + 1 - 4, picture.top() + 4);
    }

    m_ring = new ProgressSpinnerWidget(Qt::white, kRingDiameter, this);
    m_ring->setObjectName(QStringLiteral("pictureTileRing"));
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->setGeometry(QRect(picture.center() - QPoint(kRingDiameter / 2, kRingDiameter / 2),
                              QSize(kRingDiameter, kRingDiameter)));
    m_ring->hide();
    m_ringTimer.setSingleShot(true);
    m_ringTimer.setInterval(ringMillis);
    connect(&m_ringTimer, &QTimer::timeout, m_ring, &QWidget::hide);
}

QRect PictureWidget::pictureRect() const {
    return {(tileSize.width() - pictureSize.width()) / 2, highlightWidth, pictureSize.width(), pictureSize.height()};
}

bool PictureWidget::isRingShown() const {
    return m_ring->isVisibleTo(this);
}

void PictureWidget::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void PictureWidget::setTags(const QList<PictureTag>& tags, std::function<void()> onRestore) {
    qDeleteAll(m_tags);
    m_tags.clear();
    const QRect picture = pictureRect();
    for (const PictureTag& tag : tags) {
        const bool restores = tag.kind == PictureTag::Kind::archived;
        // Picture tags unfold to the right, away from the tile's left edge.
        const HoverPlacement placement{Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter, {}};
        auto* widget = new BundleTagWidget(tag.look(), placement, restores ? onRestore : std::function<void()>{}, this);
        widget->move(picture.left() + tag.left, picture.top() + PictureTag::top);
        widget->show();
        m_tags.append(widget);
    }
}

bool PictureWidget::isVeiled() const {
    return m_veil->isVisibleTo(this);
}

void PictureWidget::setVeiled(bool veiled) {
    m_veil->setVisible(veiled);
    // The tags stay above the veil.
    for (BundleTagWidget* tag : m_tags)
        tag->raise();
}

void PictureWidget::setMarked(std::optional<bool> marked) {
    if (!marked) {
        if (m_mark)
            m_mark->hide();
        return;
    }
    if (!m_mark) {
        m_mark = new SelectionMarkWidget(this);
        const QRect picture = pictureRect();
        m_mark->move(picture.right() + 1 - SelectionMarkWidget::diameter - kMarkInset, picture.top() + kMarkInset);
        connect(m_mark, &QAbstractButton::clicked, this, [this] { Q_EMIT markPressed(); });
    }
    m_mark->setMarked(*marked);
    m_mark->show();
    m_mark->raise();
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (!m_options.noProgressRing) {
        m_ring->show();
        m_ring->raise();
        m_ringTimer.start();
    }
    Q_EMIT pressed(event->modifiers());
}

bool PictureWidget::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect picture = pictureRect();
    painter.fillPath(PictureTilePainter::pictureArea(picture), kPictureGround);
    const qreal outset = highlightWidth / 2.0;
    const QRectF around = QRectF(picture).adjusted(-outset, -outset, outset, outset);
    const qreal radius = PictureTilePainter::pictureRadius + outset;
    if (m_highlighted) {
        painter.setPen(QPen(kHighlight, highlightWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(around, radius, radius);
    } else if (hasFocus()) {
        painter.setPen(QPen(kFocusOutline, 1.5, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(around, radius, radius);
    }
    if (!m_options.hideName)
        PictureTilePainter::paintName(painter, m_name, picture.bottom() + 1, width());
}
