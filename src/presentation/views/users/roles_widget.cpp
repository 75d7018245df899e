#include "presentation/views/users/roles_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/users/users_controller.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

const QColor RolesWidget::unmarkedColor = AppColors::lightGrey;

RolesWidget::RolesWidget(std::function<void(int row)> onChoose, QWidget* parent)
    : QWidget(parent), m_onChoose(std::move(onChoose)) {
    setObjectName(QStringLiteral("rolesWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    for (int row = 0; row < UsersController::roleRowCount; ++row) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("roleRow%1").arg(row));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label);
        m_rows << label;
    }
    retranslate();
    restyle();
}

void RolesWidget::setMarkedRow(int row) {
    m_marked = row;
    restyle();
}

QRect RolesWidget::rowRect(int row) const {
    QLabel* label = m_rows.value(row);
    return label ? label->geometry() : QRect();
}

void RolesWidget::choose(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    m_cursor = row;
    update();
    if (m_onChoose)
        m_onChoose(row);
}

void RolesWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    for (int row = 0; row < m_rows.size(); ++row) {
        // The gap below a row belongs to it, so that no click falls between rows.
        const QRect hit = rowRect(row).adjusted(0, 0, 0, rowGap);
        if (hit.contains(event->position().toPoint())) {
            choose(row);
            return;
        }
    }
}

void RolesWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        m_cursor = std::max(0, m_cursor - 1);
        update();
        return;
    case Qt::Key_Down:
        m_cursor = std::min(int(m_rows.size()) - 1, m_cursor + 1);
        update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(m_cursor);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RolesWidget::focusInEvent(QFocusEvent* event) {
    m_cursor = m_marked;
    update();
    QWidget::focusInEvent(event);
}

void RolesWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void RolesWidget::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    // The keyboard's row is underlined.
    const QLabel* label = m_rows.value(m_cursor);
    if (!label)
        return;
    QPainter painter(this);
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    const QRect box = label->geometry();
    painter.fillRect(QRect(box.left(), box.bottom() + 2, width, 2), Qt::black);
}

void RolesWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RolesWidget::retranslate() {
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows[row]->setText(translate(UsersController::roleRowKey(row)).toUpper());
}

void RolesWidget::restyle() {
    for (int row = 0; row < m_rows.size(); ++row)
        TextStyles::apply(m_rows[row], TextStyles::avenir16().withColor(row == m_marked ? QColor(Qt::black)
                                                                                        : unmarkedColor));
}
