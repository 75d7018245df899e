#include "presentation/views/bundles/filter_only_broken.h"

#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/users/filter_title_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kFocusRing = 2;
const QColor kFocusColor = QColor::fromRgba(0xFF656565);
} // namespace

FilterOnlyBroken::FilterOnlyBroken(FilterController& filter, BundleController& bundles, QWidget* parent)
    : BundleFilterSection(filter, bundles, QStringLiteral("show_only"), &FilterController::resetOnlyBroken, parent) {
    setObjectName(QStringLiteral("filterOnlyBroken"));

    // The icon keeps to the box's side however wide the row is.
    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(new SvgIconWidget(AppSvg::broken(), QSize(iconSize, iconSize), label));
    labelRow->addStretch(1);
    m_box = new CheckBoxFilter(label, [this] { toggle(); }, filter.onlyBroken.get().value_or(false), this);
    m_box->setObjectName(QStringLiteral("onlyBrokenBox"));
    // The shared box answers the pointer only; the section lends it the keyboard.
    m_box->setFocusPolicy(Qt::StrongFocus);
    m_box->installEventFilter(this);
    // Room for the focus ring around the box.
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(kFocusRing + 1, kFocusRing + 1, 0, kFocusRing + 1);
    boxRow->addWidget(m_box);
    column()->addLayout(boxRow);

    filter.onlyBroken.watch(this, [this](const std::optional<bool>& onlyBroken) {
        const bool ticked = onlyBroken.value_or(false);
        m_box->setChecked(ticked);
        title()->setActive(ticked);
    });
    retranslate();
}

void FilterOnlyBroken::toggle() {
    if (m_filter)
        m_filter->toggleOnlyBroken();
}

bool FilterOnlyBroken::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool presses =
                key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (presses && !key->isAutoRepeat()) {
                toggle();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FilterOnlyBroken::paintEvent(QPaintEvent*) {
    if (!m_box->hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = m_box->boxRect().translated(m_box->pos());
    painter.setPen(QPen(kFocusColor, kFocusRing));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(-kFocusRing, -kFocusRing, kFocusRing, kFocusRing), 9, 9);
}

void FilterOnlyBroken::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FilterOnlyBroken::retranslate() {
    m_box->setToolTip(translate("broken"));
    m_box->setAccessibleName(translate("broken"));
}
