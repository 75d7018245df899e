#include "presentation/views/bundles/day_group_widget.h"

#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/constants/app_utils/date_time_utils.h"
#include "presentation/views/bundles/flow_layout.h"
#include "presentation/views/bundles/folder_widget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DayGroupWidget::DayGroupWidget(QDate date, QWidget* parent) : QWidget(parent), m_date(date) {
    setObjectName(QStringLiteral("dayGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(headingGap);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("dayHeading"));
    TextStyles::apply(m_heading, TextStyles::avenir24());
    column->addWidget(m_heading);
    m_tileArea = new QWidget(this);
    m_flow = new FlowLayout(0, rowGap, m_tileArea);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_tileArea->setSizePolicy(policy);
    column->addWidget(m_tileArea);
    retranslate();
}

void DayGroupWidget::setLeadingTile(QWidget* tile) {
    m_leadingTile = tile;
    tile->setParent(m_tileArea);
    m_flow->addWidget(tile);
    tile->show();
}

void DayGroupWidget::addTile(FolderWidget* tile) {
    tile->setParent(m_tileArea);
    m_flow->addWidget(tile);
    // Shown now, not when the layout gets round to it: the keyboard may move onto it at once.
    tile->show();
    m_tiles.append(tile);
}

void DayGroupWidget::truncate(qsizetype index) {
    while (m_tiles.size() > index) {
        delete m_tiles.takeLast();
    }
}

QList<QWidget*> DayGroupWidget::allTiles() const {
    QList<QWidget*> tiles;
    if (m_leadingTile)
        tiles << m_leadingTile;
    for (FolderWidget* tile : m_tiles)
        tiles << tile;
    return tiles;
}

void DayGroupWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DayGroupWidget::retranslate() {
    m_heading->setText(m_date.isValid() ? DateTimeUtils::formatLongDate(m_date) : QString());
}
