#include "presentation/views/users/custom_slider_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>

const QColor CustomSliderWidget::markedLabelColor = Qt::black;
const QColor CustomSliderWidget::lastLabelColor = AppColors::lightGrey;
const QColor CustomSliderWidget::hiddenLabelColor = AppColors::groundGrey;
const QColor CustomSliderWidget::trackColor = AppColors::lightGrey;

namespace {
constexpr double kWholeStepSlack = 1e-9;
} // namespace

CustomSliderWidget::CustomSliderWidget(QStringList labelKeys, std::function<void(double, double)> onChanged,
                                       QWidget* parent)
    : QWidget(parent), m_keys(std::move(labelKeys)), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("activitySlider"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int step = 0; step < m_keys.size(); ++step) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("sliderLabel%1").arg(step));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labels << label;
    }
    m_end = maximum();
    retranslate();
    restyleLabels();
}

void CustomSliderWidget::setValues(double start, double end) {
    m_end = std::clamp(end, 0.0, maximum());
    m_start = std::clamp(start, 0.0, m_end);
    restyleLabels();
    update();
}

QColor CustomSliderWidget::labelColor(int step) const {
    if (step == int(m_start) || step == int(m_end))
        return markedLabelColor;
    if (step == int(maximum()))
        return lastLabelColor;
    return hiddenLabelColor;
}

QPointF CustomSliderWidget::pointOf(double value) const {
    const qreal top = thumbRadius + 2;
    const qreal length = std::max<qreal>(1, height() - 2 * top);
    const qreal fraction = maximum() > 0 ? value / maximum() : 0;
    return {trackColumnWidth / 2.0, top + fraction * length};
}

double CustomSliderWidget::valueAt(qreal y) const {
    const qreal top = pointOf(0).y();
    const qreal bottom = pointOf(maximum()).y();
    if (bottom <= top)
        return 0;
    return std::clamp((y - top) / (bottom - top) * maximum(), 0.0, maximum());
}

void CustomSliderWidget::moveThumb(Thumb thumb, double value) {
    value = std::clamp(value, 0.0, maximum());
    const double before = valueOf(thumb);
    if (thumb == Thumb::start)
        m_start = std::min(value, m_end);
    else
        m_end = std::max(value, m_start);
    if (valueOf(thumb) == before)
        return;
    restyleLabels();
    update();
    if (m_onChanged)
        m_onChanged(m_start, m_end);
}

QSize CustomSliderWidget::sizeHint() const {
    int labelWidth = 0;
    for (const QLabel* label : m_labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    return {trackColumnWidth + labelGap + labelWidth, preferredHeight};
}

QSize CustomSliderWidget::minimumSizeHint() const {
    return {trackColumnWidth + labelGap, preferredHeight};
}

void CustomSliderWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLabels();
}

void CustomSliderWidget::placeLabels() {
    const int left = trackColumnWidth + labelGap;
    for (int step = 0; step < m_labels.size(); ++step) {
        QLabel* label = m_labels[step];
        const int labelHeight = label->sizeHint().height();
        const int centre = qRound(pointOf(step).y());
        label->setGeometry(left, centre - labelHeight / 2, std::max(0, width() - left), labelHeight);
    }
}

void CustomSliderWidget::restyleLabels() {
    const TextStyle style = TextStyles::avenir12().bold();
    for (int step = 0; step < m_labels.size(); ++step)
        TextStyles::apply(m_labels[step], style.withColor(labelColor(step)));
}

void CustomSliderWidget::retranslate() {
    for (int step = 0; step < m_labels.size(); ++step)
        m_labels[step]->setText(translate(m_keys[step]).toUpper());
    updateGeometry();
    placeLabels();
}

void CustomSliderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF top = pointOf(0);
    const QPointF bottom = pointOf(maximum());
    const QPointF start = pointOf(m_start);
    const QPointF end = pointOf(m_end);

    painter.setPen(QPen(trackColor, trackWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(top, bottom);
    painter.setPen(QPen(Qt::black, trackWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(start, end);

    for (const Thumb thumb : {Thumb::start, Thumb::end}) {
        const QPointF centre = thumb == Thumb::start ? start : end;
        if (hasFocus() && thumb == m_focused) {
            painter.setPen(QPen(Qt::black, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, thumbRadius + 1.5, thumbRadius + 1.5);
        }
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, thumbRadius - 1, thumbRadius - 1);
    }
}

void CustomSliderWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const double value = valueAt(event->position().y());
    const double toStart = std::abs(value - m_start);
    const double toEnd = std::abs(value - m_end);
    // Thumbs on top of each other: the one on the side the pointer went to moves.
    if (toStart < toEnd || (toStart == toEnd && value < m_start))
        m_focused = Thumb::start;
    else
        m_focused = Thumb::end;
    m_dragging = true;
    moveThumb(m_focused, value);
    update();
}

void CustomSliderWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    moveThumb(m_focused, valueAt(event->position().y()));
}

void CustomSliderWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CustomSliderWidget::keyPressEvent(QKeyEvent* event) {
    const double value = valueOf(m_focused);
    switch (event->key()) {
    case Qt::Key_Up:
        // To the whole step above (a thumb between steps goes to the one it is past).
        moveThumb(m_focused, std::ceil(value - kWholeStepSlack) - 1);
        return;
    case Qt::Key_Down:
        moveThumb(m_focused, std::floor(value + kWholeStepSlack) + 1);
        return;
    case Qt::Key_Home:
        moveThumb(m_focused, 0);
        return;
    case Qt::Key_End:
        moveThumb(m_focused, maximum());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CustomSliderWidget::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason)
        m_focused = Thumb::start;
    else if (event->reason() == Qt::BacktabFocusReason)
        m_focused = Thumb::end;
    update();
    QWidget::focusInEvent(event);
}

void CustomSliderWidget::focusOutEvent(QFocusEvent* event) {
    m_dragging = false;
    update();
    QWidget::focusOutEvent(event);
}

bool CustomSliderWidget::focusNextPrevChild(bool next) {
    // Tab goes from the start thumb to the end thumb before it leaves the slider.
    if (hasFocus() && next && m_focused == Thumb::start) {
        m_focused = Thumb::end;
        update();
        return true;
    }
    if (hasFocus() && !next && m_focused == Thumb::end) {
        m_focused = Thumb::start;
        update();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void CustomSliderWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
