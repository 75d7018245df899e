#include "presentation/views/home/main_expanded_button_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/views/home/child_expanded_button_widget.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kPadding = 8;
constexpr int kTitleGap = 14;
const QSize kArrowSize{20, 15};
constexpr int kArrowTop = 14;
constexpr int kArrowRight = 16;
constexpr int kPanelMargin = 5;
constexpr int kChildGap = 10;
const QColor kGrey = AppColors::darkGrey;
} // namespace

MainExpandedButtonWidget::MainExpandedButtonWidget(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("sectionButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("sectionChildren"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    layout->setSpacing(kChildGap);
    m_fade = new QGraphicsOpacityEffect(m_panel);
    m_panel->setGraphicsEffect(m_fade);
    m_fadeAnimation = new QPropertyAnimation(m_fade, "opacity", this);
    m_fadeAnimation->setDuration(fadeDurationMs);
    m_fold = new QVariantAnimation(this);
    m_fold->setDuration(foldDurationMs);
    connect(m_fold, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPanelHeight(value.toInt()); });
    buildChildren();

    // Start in the resting state, without playing the fold.
    m_panelHeight = panelTargetHeight();
    m_fade->setOpacity(m_args.isSelected ? 1.0 : 0.0);
    m_panel->setVisible(m_panelHeight > 0);
    setFixedHeight(rowHeight + m_panelHeight);
    layoutPanel();
}

void MainExpandedButtonWidget::buildChildren() {
    auto* layout = static_cast<QVBoxLayout*>(m_panel->layout());
    for (int i = 0; i < m_args.model.children().size(); ++i) {
        auto* child = new ChildExpandedButtonWidget(m_args.model.children()[i], i == m_selectedChild, m_panel);
        connect(child, &QAbstractButton::clicked, this, [this, i] {
            setSelectedChildIndex(i);
            if (m_args.onChildTap)
                m_args.onChildTap(i);
        });
        layout->addWidget(child);
        m_children.append(child);
    }
    layout->addStretch(1);
}

void MainExpandedButtonWidget::setModel(ExpandableButtonViewModel model) {
    m_args.model = std::move(model);
    const auto& children = m_args.model.children();
    for (int i = 0; i < m_children.size() && i < children.size(); ++i)
        m_children[i]->setModel(children[i]);
    update();
}

void MainExpandedButtonWidget::setSelected(bool selected) {
    if (m_args.isSelected == selected)
        return;
    m_args.isSelected = selected;
    animatePanel();
    update();
}

void MainExpandedButtonWidget::setSelectedChildIndex(int index) {
    m_selectedChild = index;
    for (int i = 0; i < m_children.size(); ++i)
        m_children[i]->setSelected(i == index);
}

int MainExpandedButtonWidget::panelTargetHeight() const {
    const auto count = m_args.model.children().size();
    if (!m_args.isSelected || count == 0)
        return 0;
    return count == 1 ? 60 : int(50 * count);
}

void MainExpandedButtonWidget::animatePanel() {
    m_fold->stop();
    m_fold->setStartValue(m_panelHeight);
    m_fold->setEndValue(panelTargetHeight());
    if (panelTargetHeight() > 0)
        m_panel->setVisible(true);
    m_fold->start();
    m_fadeAnimation->stop();
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(m_args.isSelected ? 1.0 : 0.0);
    m_fadeAnimation->start();
}

void MainExpandedButtonWidget::setPanelHeight(int height) {
    m_panelHeight = height;
    m_panel->setVisible(height > 0);
    setFixedHeight(rowHeight + height);
    layoutPanel();
}

void MainExpandedButtonWidget::layoutPanel() {
    // The entries keep their size while the panel grows; the panel clips them.
    const int full = std::max(panelTargetHeight(), m_panelHeight);
    m_panel->setGeometry(0, rowHeight, width(), m_panelHeight);
    if (auto* layout = m_panel->layout())
        layout->setGeometry(QRect(0, 0, width(), std::max(full, m_panelHeight)));
}

void MainExpandedButtonWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

QRect MainExpandedButtonWidget::arrowRect() const {
    return {width() - kArrowRight - kArrowSize.width(), kArrowTop, kArrowSize.width(), kArrowSize.height()};
}

QSize MainExpandedButtonWidget::sizeHint() const {
    return {260, rowHeight + m_panelHeight};
}

void MainExpandedButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = m_args.isSelected;
    const QColor ground = selected ? m_args.model.selectedColor().value_or(Qt::white)
                                   : m_args.model.unselectedColor().value_or(AppColors::groundGrey);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(box, ground);
    if (hasFocus()) {
        painter.setPen(QPen(kGrey, 1.5, Qt::DotLine));
        painter.drawPath(box);
    }
    if (m_panelHeight > 0) {
        QPainterPath panel;
        panel.addRoundedRect(QRectF(0, rowHeight, width(), m_panelHeight), panelRadius, panelRadius);
        painter.fillPath(panel, m_args.model.selectedColor().value_or(Qt::white));
    }

    int x = kPadding;
    if (m_args.model.icon()) {
        const QRectF circle(x, (rowHeight - circleSize) / 2.0, circleSize, circleSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor(Qt::black) : kGrey);
        painter.drawEllipse(circle);
        SvgPicture icon(m_args.model.icon()->resource(), QColor(Qt::white), m_args.model.icon()->fit());
        icon.paint(painter, circle.adjusted(10, 10, -10, -10));
        x += circleSize + kTitleGap;
    }
    const bool hasChildren = !m_args.model.children().isEmpty();
    const int titleRight = hasChildren ? arrowRect().left() - 8 : width() - kPadding;
    painter.setFont(TextStyles::avenir16().font);
    painter.setPen(m_args.model.accentColor().value_or(selected ? QColor(Qt::black) : kGrey));
    const QRect titleBox(x, 0, std::max(0, titleRight - x), rowHeight);
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(title(), Qt::ElideRight, titleBox.width()));

    if (hasChildren) {
        const QRect arrow = arrowRect();
        painter.save();
        painter.translate(arrow.center());
        if (selected)
            painter.rotate(180);
        AppSvg::upArrow().paint(painter, QRectF(-arrow.width() / 2.0, -arrow.height() / 2.0, arrow.width(), arrow.height()));
        painter.restore();
    }
}

void MainExpandedButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < rowHeight && rect().contains(event->position().toPoint())) {
        if (m_args.onTap)
            m_args.onTap();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MainExpandedButtonWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_args.onTap)
            m_args.onTap();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MainExpandedButtonWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void MainExpandedButtonWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
