#include "presentation/common_widgets/window_widget.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/utils/media_intake.h"
#include "presentation/utils/size_adapter.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// What the content area's height leaves of the window besides the scaled bottom margin.
constexpr int kContentHeightReserve = 82 + 50;

QWidget* makeVeil(QWidget* parent, const QColor& color, const char* name) {
    auto* veil = new QLabel(parent);
    veil->setObjectName(QLatin1String(name));
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    veil->setAutoFillBackground(true);
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, color);
    veil->setPalette(palette);
    veil->hide();
    return veil;
}
} // namespace

const QColor WindowWidget::dragOverVeilColor = QColor(0, 0, 0, 64);
const QColor WindowWidget::dropVeilColor = QColor(0, 0, 0, 102);

WindowWidget::WindowWidget(QWidget* content, Args args, QWidget* parent)
    : QWidget(parent), m_content(content), m_args(std::move(args)) {
    setObjectName(QStringLiteral("windowWidget"));
    m_content->setParent(this);
    if (m_args.title) {
        std::function<void()> apply = [run = m_args.onNewNameApply] {
            if (run)
                run();
        };
        m_tab = new WindowTabWidget(*m_args.title, std::move(apply), m_args.textEditingController, this);
    }

    m_dragOverVeil = makeVeil(this, dragOverVeilColor, "dragOverVeil");
    m_dropVeil = static_cast<QLabel*>(makeVeil(this, dropVeilColor, "dropVeil"));
    m_dropVeil->setText(QStringLiteral("Drop here"));
    m_dropVeil->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_dropVeil, TextStyles::avenir40());
    setAcceptDrops(bool(m_args.onAddedFiles));

    if (auto* app = ControllerRegistry::instance().find<AppController>()) {
        // The veil itself is the context: children that clear the flag while the frame is being
        // torn down must not reach into a half-destroyed frame.
        QWidget* veil = m_dragOverVeil;
        app->isDragOver.watch(veil, [veil](bool dragOver) {
            veil->setVisible(dragOver);
            veil->raise();
        });
    }
    connect(&SizeAdapter::instance(), &SizeAdapter::changed, this, &WindowWidget::relayout);
    relayout();
}

bool WindowWidget::isDragOverVeilShown() const {
    return m_dragOverVeil->isVisibleTo(this);
}

QRect WindowWidget::contentArea() const {
    const int padding = m_args.contentPadding.value_or(defaultContentPadding);
    return m_frame.adjusted(padding, 0, -padding, 0);
}

void WindowWidget::relayout() {
    const int bottom = height() - SizeAdapter::scaled(bottomMarginScaled);
    // The frame is as high as the content area, centred between the margins.
    const int frameHeight = std::max(0, bottom - kContentHeightReserve);
    int top = topMargin + std::max(0, (bottom - topMargin - frameHeight) / 2);
    if (m_tab) {
        m_tab->move(tabPosition);
        // The tab stands on the frame, whose top-left corner continues the tab's edge.
        top = tabPosition.y() + m_tab->height();
    }
    m_frame = QRect(sideMargin, top, std::max(0, width() - 2 * sideMargin),
                    std::max(0, std::min(frameHeight, bottom - top)));
    m_content->setGeometry(contentArea());
    m_dragOverVeil->setGeometry(rect());
    m_dropVeil->setGeometry(rect());
    m_dragOverVeil->raise();
    m_dropVeil->raise();
    update();
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void WindowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(m_frame.adjusted(0, 0, 1, 1));
    QPainterPath path;
    path.addRoundedRect(frame, cornerRadius, cornerRadius);
    if (m_tab) {
        // Square off the top-left corner under the tab.
        QPainterPath corner;
        corner.addRect(QRectF(frame.topLeft(), QSizeF(cornerRadius, cornerRadius)));
        path = path.united(corner);
    }
    painter.fillPath(path, Qt::white);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Clicks beside the frame go on to the dialog's barrier, which closes the window.
    if (m_frame.contains(at) || (m_tab && m_tab->geometry().contains(at)))
        event->accept();
    else
        event->ignore();
}

void WindowWidget::setDragging(bool dragging) {
    m_dragging = dragging;
    m_dropVeil->setVisible(dragging);
    m_dropVeil->raise();
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_args.onAddedFiles || MediaIntake::localPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void WindowWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dragging)
        event->acceptProposedAction();
    else
        event->ignore();
}

void WindowWidget::dragLeaveEvent(QDragLeaveEvent* event) {
    setDragging(false);
    event->accept();
}

void WindowWidget::dropEvent(QDropEvent* event) {
    setDragging(false);
    const QStringList files = MediaIntake::localPaths(event->mimeData());
    if (!m_args.onAddedFiles || files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_args.onAddedFiles(files);
}
