#include "presentation/views/auth/auth_background_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/window_sizes.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Full height, width in the source's proportions.
QSize fittedSize(const QImage& source, int height) {
    // A picture that failed to load gives an empty size, which ends in an empty pictureRect and no
    // picture drawn.
    if (source.isNull() || source.height() == 0)
        return {};
    return {qRound(qreal(source.width()) * height / source.height()), height};
}

// Runs on the worker thread and so stays with QImage; the QPixmap is made later, in source.
std::pair<QImage, QImage> decodePicture() {
    QImage source(QStringLiteral(":/res/assets/images/employee.png"));
    // The sign-in window has a fixed height, so this is almost always the size drawn.
    QImage fitted = source.scaled(fittedSize(source, WindowSizes::signIn.height()), Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
    return {std::move(source), std::move(fitted)};
}
} // namespace

const QColor AuthBackgroundWidget::panelColor = AppColors::brandYellow;

// A future from std::async waits in its destructor, so destroying the widget before the result is
// taken waits for the worker.
AuthBackgroundWidget::AuthBackgroundWidget(QWidget* child, QWidget* parent)
    : QWidget(parent),
      m_decoding(std::async(std::launch::async, decodePicture)) {
    setObjectName(QStringLiteral("authBackground"));
    setChild(child);
}

void AuthBackgroundWidget::setChild(QWidget* child) {
    // Without this, passing the current child again would hide it and schedule its deletion.
    if (m_child == child)
        return;
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->setGeometry(panelRect());
        // setParent hides a widget, so it has to be shown explicitly.
        m_child->show();
    }
}

QRect AuthBackgroundWidget::panelRect() const {
    // For a widget of 1000 x 700 the panel starts at x 515 and is 665 high; the height never goes
    // below 0.
    return {width() - panelInset - panelWidth, 0, panelWidth, std::max(0, height() - panelInset)};
}

const QImage& AuthBackgroundWidget::source() const {
    // get may be called only once and leaves the future invalid, so later calls skip this block.
    if (m_decoding.valid()) {
        auto [source, fitted] = m_decoding.get();
        m_source = std::move(source);
        m_fitted = QPixmap::fromImage(std::move(fitted));
    }
    return m_source;
}

QRect AuthBackgroundWidget::pictureRect() const {
    const QSize size = fittedSize(source(), height());
    return size.isEmpty() ? QRect() : QRect(QPoint(0, 0), size);
}

const QPixmap& AuthBackgroundWidget::fittedPicture() const {
    // Has to come first: pictureRect calls source, which fills the m_source and m_fitted used
    // below.
    const QSize logical = pictureRect().size();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(logical) * ratio).toSize();
    if (logical.isEmpty()) {
        m_fitted = QPixmap();
    } else if (m_fitted.size() != pixels) {
        // Scales from the full source, not from the last pixmap, so repeated resizing does not add
        // up losses.
        m_fitted = QPixmap::fromImage(m_source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    m_fitted.setDevicePixelRatio(ratio);
    return m_fitted;
}

QPainterPath AuthBackgroundWidget::panelPath() const {
    const QRectF box(panelRect());
    // Radii too large for the box shrink together until they fit, as in CSS: here the two
    // bottom radii share the panel's width.
    const qreal scale = std::min({1.0, box.width() / (2 * bottomRadius), box.height() / bottomRadius});
    // A panel of 450 x 665 gives the factors 1, 0.5 and about 1.48; the smallest makes the radius
    // 225.
    const qreal radius = bottomRadius * scale;
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.bottom() - radius);
    // Angles start at three o'clock and negative sweeps run clockwise, so this arc goes from the
    // right edge to the bottom, and the next from the bottom to the left edge.
    path.arcTo(QRectF(box.right() - 2 * radius, box.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    path.lineTo(box.left() + radius, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    path.closeSubpath();
    return path;
}

void AuthBackgroundWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(panelRect());
}

void AuthBackgroundWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(panelPath(), panelColor);
    const QPixmap& picture = fittedPicture();
    if (!picture.isNull())
        painter.drawPixmap(QPoint(0, 0), picture);
}
