#include "presentation/views/checklists/company_widget.h"

#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

const QColor CompanyWidget::focusColor = AppColors::darkGrey;

namespace {
constexpr int kRing = 4;
const QColor kVeil = QColor::fromRgba(0x66FFFFFF);
const QColor kMissingPicture = AppColors::paleGrey;
} // namespace

CompanyWidget::CompanyWidget(SerialNumberCompany company, QWidget* parent)
    : QWidget(parent), m_company(std::move(company)), m_picture(m_company.image) {
    setObjectName(QStringLiteral("companyTile"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_company.name);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kRing, kRing, kRing, kRing);
    column->setSpacing(labelGap);
    column->addSpacing(pictureSize);
    m_label = new QLabel(m_company.name, this);
    m_label->setObjectName(QStringLiteral("companyLabel"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setFixedWidth(pictureSize);
    TextStyles::apply(m_label, TextStyles::avenir16().withWeight(QFont::Bold));
    column->addWidget(m_label);
    setFixedWidth(pictureSize + 2 * kRing);

    m_spinner = new ProgressSpinnerWidget(Qt::black, 48, this);
    m_spinner->setObjectName(QStringLiteral("companySpinner"));
    const QRect picture = pictureRect();
    m_spinner->move(picture.center() - QPoint(24, 24));
    m_spinner->hide();
}

QRect CompanyWidget::pictureRect() const { return {kRing, kRing, pictureSize, pictureSize}; }

void CompanyWidget::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    m_spinner->setVisible(loading);
    setCursor(loading ? Qt::BusyCursor : Qt::PointingHandCursor);
    update();
}

void CompanyWidget::tap() {
    // One checklist at a time per product; a second tap while one is on its way does nothing.
    if (!m_loading)
        Q_EMIT tapped();
}

void CompanyWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect picture = pictureRect();
    QPainterPath rounded;
    rounded.addRoundedRect(picture, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(rounded);
    if (m_picture.isNull())
        painter.fillRect(picture, kMissingPicture);
    else
        painter.drawPixmap(picture, m_picture);
    if (m_loading)
        painter.fillRect(picture, kVeil);
    painter.restore();
    if (hasFocus()) {
        painter.setPen(QPen(focusColor, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(picture).adjusted(-2, -2, 2, 2), cornerRadius + 2, cornerRadius + 2);
    }
}

void CompanyWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}

void CompanyWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        tap();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CompanyWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void CompanyWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
