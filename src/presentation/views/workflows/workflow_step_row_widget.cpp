#include "presentation/views/workflows/workflow_step_row_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/views/bundles/picture_widget.h"
#include "presentation/views/workflows/step_indexes_widget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

const QColor WorkflowStepRowWidget::dropLineColor = QColor::fromRgba(0xFFFF8A00);

namespace {
const QColor kPlaceholderBorder = AppColors::midGrey;
constexpr int kGap = 12;
constexpr int kLineWidth = 4;
} // namespace

WorkflowStepRowWidget::WorkflowStepRowWidget(int index, const WorkflowPictureEntity& step, bool selected,
                                             QWidget* parent)
    : QWidget(parent), m_index(index), m_step(step), m_selected(selected) {
    setObjectName(QStringLiteral("workflowStepRow"));
    setAcceptDrops(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kLineWidth, 0, kLineWidth);
    row->setSpacing(kGap);
    m_badge = new StepIndexesWidget(index + 1, selected, this);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_tile = new PictureWidget(QString(), step.imageUrl, {.noProgressRing = true, .hideName = true}, this);
    m_tile->setObjectName(QStringLiteral("stepTile"));
    m_tile->setHighlighted(selected);
    // The row takes the pointer (click and drag); the tile keeps the keyboard focus.
    m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The empty box of a dragged step keeps the tile's place.
    QSizePolicy keepPlace = m_tile->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_tile->setSizePolicy(keepPlace);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QMimeData* WorkflowStepRowWidget::mimeFor(int index) {
    auto* mime = new QMimeData();
    mime->setData(QLatin1String(mimeType), QByteArray::number(index));
    return mime;
}

int WorkflowStepRowWidget::indexOf(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(QLatin1String(mimeType)))
        return -1;
    bool ok = false;
    const int index = mime->data(QLatin1String(mimeType)).toInt(&ok);
    return ok ? index : -1;
}

void WorkflowStepRowWidget::setPlaceholderShown(bool shown) {
    m_placeholder = shown;
    m_tile->setVisible(!shown);
    update();
}

void WorkflowStepRowWidget::setDropHint(DropHint hint) {
    if (hint == m_dropHint)
        return;
    m_dropHint = hint;
    update();
}

void WorkflowStepRowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_placeholder) {
        const QRect box = m_tile->geometry();
        QPainterPath path;
        path.addRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 12, 12);
        painter.setPen(QPen(kPlaceholderBorder, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    if (m_dropHint != DropHint::none) {
        const int y = m_dropHint == DropHint::above ? kLineWidth / 2 : height() - kLineWidth / 2;
        painter.setPen(QPen(dropLineColor, kLineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPoint(2, y), QPoint(width() - 2, y));
    }
}

void WorkflowStepRowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    m_tile->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void WorkflowStepRowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !isDraggable() ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    startDrag();
}

void WorkflowStepRowWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT activated(m_index);
}

void WorkflowStepRowWidget::startDrag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeFor(m_index));
    const QPixmap preview = m_tile->grab();
    drag->setPixmap(preview);
    drag->setHotSpot(QPoint(preview.width() / 2, preview.height() / 2));
    setPlaceholderShown(true);
    QPointer<WorkflowStepRowWidget> self(this);
    drag->exec(Qt::MoveAction);
    // The list is usually rebuilt after a drop, which may already have taken this row; a
    // cancelled drag puts the tile back.
    if (self)
        setPlaceholderShown(false);
}

void WorkflowStepRowWidget::keyPressEvent(QKeyEvent* event) {
    const bool moveKey = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT activated(m_index);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int next = m_index + (event->key() == Qt::Key_Up ? -1 : 1);
        if (moveKey) {
            if (isDraggable() && next >= 0)
                Q_EMIT moveRequested(m_index, next);
        } else {
            Q_EMIT focusStepRequested(next);
        }
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

void WorkflowStepRowWidget::dragEnterEvent(QDragEnterEvent* event) {
    const int from = indexOf(event->mimeData());
    if (from < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The moved step ends at this row's place: after it when coming from above, before it
    // when coming from below.
    setDropHint(from < m_index ? DropHint::below : from > m_index ? DropHint::above : DropHint::none);
}

void WorkflowStepRowWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (indexOf(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void WorkflowStepRowWidget::dragLeaveEvent(QDragLeaveEvent*) {
    setDropHint(DropHint::none);
}

void WorkflowStepRowWidget::dropEvent(QDropEvent* event) {
    setDropHint(DropHint::none);
    const int from = indexOf(event->mimeData());
    if (from < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT moveRequested(from, m_index);
}
