#include "presentation/views/bundles/date_select_button.h"

#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kGap = 8;
constexpr int kFocusRadius = 6;
const QColor kFocusColor = AppColors::paleGrey;
} // namespace

const QColor DateSelectButton::textColor = AppColors::darkGrey;

DateSelectButton::DateSelectButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("dateSelectButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(kGap);
    m_icon = new SvgIconWidget(AppSvg::calendar(), QSize(iconSize, iconSize), this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("dateSelectText"));
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyles::apply(m_label, TextStyles::avenir14().withColor(textColor));
    // Two lines at most: the height of two lines of the label's font.
    m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * 2);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
}

QSize DateSelectButton::sizeHint() const { return layout()->sizeHint(); }

void DateSelectButton::paintEvent(QPaintEvent*) {
    if (!hasFocus() && !underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shade;
    shade.addRoundedRect(QRectF(rect()), kFocusRadius, kFocusRadius);
    painter.fillPath(shade, kFocusColor);
}

void DateSelectButton::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
