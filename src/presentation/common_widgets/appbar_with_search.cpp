#include "presentation/common_widgets/appbar_with_search.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPropertyAnimation>

namespace {
constexpr QSize kLogoSize{140, 36};
constexpr QSize kFieldSize{262, 36};
constexpr int kSideMargin = 24;
constexpr int kRefreshGap = 10;
constexpr int kSearchIconSize = 16;
const QColor kRefreshCircle = AppColors::darkGrey;
} // namespace

const QColor AppbarWithSearch::background = AppColors::paleGrey;

AppbarWithSearch::AppbarWithSearch(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_filterOpen(m_args.filterOpen),
      m_gap(m_args.filterOpen ? closedGap : openGap) {
    setObjectName(QStringLiteral("appbarWithSearch"));
    setFixedHeight(barHeight);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, background);
    setPalette(ground);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    row->setSpacing(0);
    row->addWidget(new SvgIconWidget(AppSvg::zelmoLogoOriginal(), kLogoSize, this), 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_refresh = new RoundIconWidget({AppSvg::refresh(),
                                     [this] {
                                         if (m_args.onRefresh)
                                             m_args.onRefresh();
                                     },
                                     kRefreshCircle},
                                    kFieldSize.height(), 9, this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);
    row->addSpacing(kRefreshGap);

    m_searchButton = new RoundIconWidget({AppSvg::searchIcon(), [this] { submit(); }, Qt::transparent},
                                         kSearchIconSize, 0);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_field = new TextInputWidget({.controller = m_args.controller,
                                   .hintText = m_args.hintText,
                                   .hintSize = 16,
                                   .trailing = m_searchButton,
                                   .textStyle = TextStyles::avenir16(),
                                   .paddingLeft = 16,
                                   .onEditingComplete = [this] { submit(); }},
                                  this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setFixedSize(kFieldSize);
    row->addWidget(m_field, 0, Qt::AlignVCenter);

    m_gapWidget = new QWidget(this);
    m_gapWidget->setFixedSize(qRound(m_gap), 1);
    row->addWidget(m_gapWidget);
    row->addStretch(1);
}

void AppbarWithSearch::submit() {
    const QString text = m_field->text();
    if (text.isEmpty() || !m_args.onSearch)
        return;
    m_args.onSearch(text);
}

void AppbarWithSearch::setHintText(const QString& hint) {
    m_field->setHintText(hint);
}

void AppbarWithSearch::setTrailingGap(qreal gap) {
    m_gap = gap;
    m_gapWidget->setFixedWidth(qRound(gap));
}

void AppbarWithSearch::setFilterOpen(bool open, bool animated) {
    m_filterOpen = open;
    if (m_gapAnimation)
        m_gapAnimation->stop();
    const qreal target = open ? closedGap : openGap;
    if (!animated) {
        setTrailingGap(target);
        return;
    }
    auto* animation = new QPropertyAnimation(this, "trailingGap", this);
    animation->setDuration(gapMillis);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    m_gapAnimation = animation;
}

void AppbarWithSearch::focusSearch() {
    if (QLineEdit* line = m_field->lineEdit()) {
        line->setFocus(Qt::ShortcutFocusReason);
        line->selectAll();
    }
}
