#include "presentation/common_widgets/authorized_image.h"

#include "core/logging.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/picture_placeholder.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
const QColor signGrey = AppColors::midGrey;
constexpr int spinnerDiameter = 20;
// A resize is followed by more while the user drags; decode once it has settled.
constexpr int redecodeDelayMs = 150;

} // namespace

AuthorizedImage::AuthorizedImage(QString url, ImageFit fit, ImageQuality quality, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_fit(fit), m_quality(quality) {
    setObjectName(QStringLiteral("authorizedImage"));
    m_spinner = new ProgressSpinnerWidget(signGrey, spinnerDiameter, this);
    m_spinner->hide();
    m_redecode.setSingleShot(true);
    m_redecode.setInterval(redecodeDelayMs);
    connect(&m_redecode, &QTimer::timeout, this, &AuthorizedImage::decode);
}

QString AuthorizedImage::address() const {
    return AuthorizedImageLoader::addressOf(m_url, m_quality);
}

void AuthorizedImage::setUrl(QString url) {
    if (url == m_url)
        return;
    m_url = std::move(url);
    restart();
}

void AuthorizedImage::setQuality(ImageQuality quality) {
    if (quality == m_quality)
        return;
    m_quality = quality;
    restart();
}

void AuthorizedImage::setFit(ImageFit fit) {
    if (fit == m_fit)
        return;
    m_fit = fit;
    decode(); // a covering picture is decoded larger than a contained one
    update();
}

void AuthorizedImage::setCircular(bool circular) {
    if (circular == m_circular)
        return;
    m_circular = circular;
    update();
}

void AuthorizedImage::reload() {
    restart();
}

void AuthorizedImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_state == State::idle)
        restart();
}

void AuthorizedImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpinner();
    if (m_bytes.isEmpty())
        return;
    if (m_image.isNull()) {
        decode(); // the bytes waited for a size
        return;
    }
    const QSize target = targetPixels();
    if (target.width() > m_decodedFor.width() || target.height() > m_decodedFor.height())
        m_redecode.start();
}

void AuthorizedImage::restart() {
    ++m_ticket;
    ++m_decodeTicket;
    disconnect(m_sessionWait);
    m_redecode.stop();
    m_bytes.clear();
    m_image = QImage();
    m_decodedFor = QSize();
    update();
    if (m_url.isEmpty()) {
        setState(State::failed);
        return;
    }
    if (!isVisible()) {
        setState(State::idle);
        return;
    }
    if (!m_loader) {
        try {
            auto& services = ServiceRegistry::instance();
            if (services.isRegistered<AuthorizedImageLoader>())
                m_loader = services.get<AuthorizedImageLoader>();
        } catch (const std::exception& error) {
            qCWarning(lcApp) << "pictures: no image loader:" << error.what();
        }
        if (!m_loader) {
            setState(State::failed);
            return;
        }
    }
    setState(State::loading);
    fetchInto(QPointer<AuthorizedImage>(this), m_ticket, m_loader, address());
}

QCoro::Task<> AuthorizedImage::fetchInto(QPointer<AuthorizedImage> self, quint64 ticket,
                                         std::shared_ptr<AuthorizedImageLoader> loader, QString address) {
    QCoro::Task<AuthorizedImageLoader::Fetched> fetching = loader->fetch(std::move(address));
    AuthorizedImageLoader::Fetched fetched = co_await fetching;
    if (!self)
        co_return;
    self->onFetched(ticket, std::move(fetched));
}

void AuthorizedImage::onFetched(quint64 ticket, AuthorizedImageLoader::Fetched fetched) {
    if (ticket != m_ticket)
        return; // the picture changed meanwhile
    switch (fetched.outcome) {
    case AuthorizedImageLoader::Outcome::noSession:
        // Stays loading until some picture finds a session.
        m_sessionWait = connect(m_loader.get(), &AuthorizedImageLoader::sessionAvailable, this,
                                &AuthorizedImage::restart, Qt::SingleShotConnection);
        return;
    case AuthorizedImageLoader::Outcome::failed:
        setState(State::failed);
        return;
    case AuthorizedImageLoader::Outcome::loaded:
        m_bytes = std::move(fetched.bytes);
        decode();
        return;
    }
}

void AuthorizedImage::decode() {
    m_redecode.stop();
    const QSize target = targetPixels();
    if (m_bytes.isEmpty() || !m_loader || target.isEmpty())
        return;
    const quint64 ticket = m_ticket;
    const quint64 decodeTicket = ++m_decodeTicket;
    // Called only while this widget lives.
    auto onDecoded = [this, ticket, decodeTicket, target](QImage image) {
        this->onDecoded(ticket, decodeTicket, target, std::move(image));
    };
    m_loader->decode(m_bytes, target, m_fit, this, std::move(onDecoded));
}

void AuthorizedImage::onDecoded(quint64 ticket, quint64 decodeTicket, QSize target, QImage image) {
    if (ticket != m_ticket || decodeTicket != m_decodeTicket)
        return;
    if (image.isNull()) {
        qCWarning(lcApp) << "pictures: the bytes of a picture are no picture we accept";
        m_loader->evict(address()); // useless bytes take no room, and a later look asks again
        m_bytes.clear();
        setState(State::failed);
        return;
    }
    m_image = std::move(image);
    m_decodedFor = target;
    setState(State::loaded);
    update();
}

void AuthorizedImage::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    placeSpinner();
    update();
    Q_EMIT stateChanged(state);
}

QSize AuthorizedImage::targetPixels() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(width() * ratio), qCeil(height() * ratio));
}

void AuthorizedImage::placeSpinner() {
    // A box too small for the spinner is just grey while it loads.
    const bool room = width() >= spinnerDiameter + 4 && height() >= spinnerDiameter + 4;
    m_spinner->move((width() - spinnerDiameter) / 2, (height() - spinnerDiameter) / 2);
    m_spinner->setVisible(m_state == State::loading && room);
}

void AuthorizedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    if (m_circular) {
        QPainterPath circle;
        circle.addEllipse(box);
        painter.setClipPath(circle);
    }
    if (m_state == State::loaded && !m_image.isNull()) {
        const QSizeF shown = QSizeF(m_image.size())
                                 .scaled(box.size(), m_fit == ImageFit::cover ? Qt::KeepAspectRatioByExpanding
                                                                              : Qt::KeepAspectRatio);
        QRectF target(QPointF(), shown);
        target.moveCenter(box.center());
        painter.drawImage(target, m_image);
        return;
    }
    painter.fillRect(box, PicturePlaceholder::ground);
    if (m_state == State::failed)
        PicturePlaceholder::paintMissingSign(painter, box);
}
