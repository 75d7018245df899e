#include "presentation/common_widgets/offline_bar_widget.h"

#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

const QColor OfflineBarWidget::background = AppColors::brokenRed;

namespace {
// The usual ease-out curve: quick start, gentle arrival.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}
} // namespace

OfflineBarWidget::OfflineBarWidget(QWidget* host) : HostOverlay(host, Layer::Snackbar) {
    setObjectName(QStringLiteral("offlineBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(new SvgIconWidget(AppSvg::wifiOff(), QSize(iconSize, iconSize), this));
    layout->addSpacing(iconGap);
    m_label = new QLabel(translate("please_connect"), this);
    m_label->setObjectName(QStringLiteral("offlineBarMessage"));
    m_label->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_label, TextStyles::avenir14().withColor(Qt::white));
    layout->addWidget(m_label);
    layout->addStretch(1);

    m_slide.setDuration(int(slideDuration.count()));
    m_slide.setEasingCurve(easeOut());
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toReal();
        if (this->host())
            placeIn(this->host()->rect());
    });
    connect(&m_slide, &QVariantAnimation::finished, this, [this] {
        if (m_closing)
            deleteLater();
    });

    m_displayTimer.setSingleShot(true);
    connect(&m_displayTimer, &QTimer::timeout, this, &OfflineBarWidget::close);
    m_displayTimer.start(displayTime);

    attach();
    slideTo(1.0);
}

void OfflineBarWidget::close() {
    if (m_closing)
        return;
    m_closing = true;
    m_displayTimer.stop();
    slideTo(0.0);
}

void OfflineBarWidget::slideTo(qreal target) {
    m_slide.stop();
    m_slide.setStartValue(m_shown);
    m_slide.setEndValue(target);
    m_slide.start();
}

void OfflineBarWidget::placeIn(const QRect& hostRect) {
    const int barHeight = sizeHint().height();
    const int offset = qRound((1.0 - m_shown) * barHeight);
    setGeometry(hostRect.left(), hostRect.bottom() + 1 - barHeight + offset, hostRect.width(), barHeight);
}

void OfflineBarWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(translate("please_connect"));
    QWidget::changeEvent(event);
}
