#include "presentation/common_widgets/sorry_placeholder.h"

#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/utils/size_adapter.h"

#include <QLabel>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {
QSize naturalSize(const SvgPicture& picture) {
    const QSize size = QSvgRenderer(picture.resource()).defaultSize();
    return size.isEmpty() ? QSize(200, 160) : size;
}
} // namespace

const QColor SorryPlaceholder::headingColor = AppColors::paleGrey;

SorryPlaceholder::SorryPlaceholder(SvgPicture picture, QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* gap = new QWidget(this);
    gap->setFixedHeight(SizeAdapter::scaled(topGapScaled));
    connect(&SizeAdapter::instance(), &SizeAdapter::changed, gap,
            [gap] { gap->setFixedHeight(SizeAdapter::scaled(topGapScaled)); });
    m_column->addWidget(gap);
    const QSize pictureSize = naturalSize(picture);
    m_column->addWidget(new SvgIconWidget(std::move(picture), pictureSize, this), 0, Qt::AlignHCenter);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("sorryHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_heading, TextStyles::avenir40().withWeight(QFont::ExtraBold).withColor(headingColor));
    m_column->addWidget(m_heading);
    m_column->addStretch(1);
}

QLabel* SorryPlaceholder::addLine(const TextStyle& style, int sideMargin, const QString& objectName) {
    auto* line = new QLabel(this);
    line->setObjectName(objectName);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setContentsMargins(sideMargin, 0, sideMargin, 0);
    TextStyles::apply(line, style);
    // Lines go above the stretch that keeps everything at the top.
    m_column->insertWidget(m_column->count() - 1, line);
    return line;
}

void SorryPlaceholder::setHeadingText(const QString& text) {
    m_heading->setText(text);
}
