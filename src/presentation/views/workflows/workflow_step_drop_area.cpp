#include "presentation/views/workflows/workflow_step_drop_area.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/utils/media_intake.h"
#include "presentation/views/annotation/image_painter.h"
#include "presentation/views/bundles/media_intake_prompt_widget.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const QColor kReleaseHeading = AppColors::darkGrey;
const QColor kAddHeading = AppColors::midGrey;
const QColor kPanelBorder = AppColors::paleGrey;
constexpr int kCornerRadius = 24;
constexpr int kInset = 12;

void setAppDragOver(bool dragOver) {
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        app->isDragOver.set(dragOver);
}

MediaIntakePromptWidget* prompt(bool release, const QString& label, QWidget* parent) {
    const MediaIntakePromptWidget::Texts texts =
        release
            ? MediaIntakePromptWidget::Texts{"drop_media", "release_files_1", "release_files_step_2",
                                             kReleaseHeading}
            : MediaIntakePromptWidget::Texts{"add_media", "select_files_1", "or_drag_and_drop", kAddHeading};
    auto* widget =
        new MediaIntakePromptWidget(release ? AppSvg::dropMedia() : AppSvg::addMedia(), texts, label, parent);
    widget->setObjectName(release ? QStringLiteral("releaseHint") : QStringLiteral("addHint"));
    return widget;
}
} // namespace

WorkflowStepDropArea::WorkflowStepDropArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workflowStepDropArea"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(kInset, kInset, kInset, kInset);

    m_addHintPage = new QWidget(this);
    auto* addColumn = new QVBoxLayout(m_addHintPage);
    addColumn->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_addHintPage);

    // Always "step1": the released files become the picture of the step being edited, which the
    // hint names the way the first step is named.
    m_releaseHint = prompt(true, QStringLiteral("step1"), this);
    m_stack->addWidget(m_releaseHint);

    m_loadingPage = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(m_loadingPage);
    loadingColumn->addWidget(new ProgressSpinnerWidget(Qt::black, 40, m_loadingPage), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loadingPage);

    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("pictureFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    TextStyles::apply(m_failure, TextStyles::avenir20().withColor(kReleaseHeading));
    m_stack->addWidget(m_failure);
    showAddHint(1);
}

WorkflowStepDropArea::~WorkflowStepDropArea() {
    // A window closed during a drag must not stay dimmed; the frame that watches the flag is
    // being torn down now, so the flag is cleared afterwards.
    if (!m_dragging)
        return;
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        QMetaObject::invokeMethod(
            app, [app] { app->isDragOver.set(false); }, Qt::QueuedConnection);
}

void WorkflowStepDropArea::setAcceptFiles(bool accept) {
    m_acceptFiles = accept;
    setAcceptDrops(accept);
    if (!accept)
        setDragging(false);
}

bool WorkflowStepDropArea::switchTo(const QString& source, bool force) {
    if (!force && source == m_source && m_state != State::addHint)
        return false;
    m_source = source;
    ++m_ticket;
    return true;
}

void WorkflowStepDropArea::showServerPicture(const QString& url, bool force) {
    if (!switchTo(QStringLiteral("url:") + url, force))
        return;
    dropEditor();
    setState(State::loading);
    fetch(this, m_ticket, url);
}

void WorkflowStepDropArea::showLocalFile(const QString& path, bool force) {
    if (switchTo(QStringLiteral("file:") + path, force))
        adopt(ImagePainter::file(path));
}

QCoro::Task<> WorkflowStepDropArea::fetch(QPointer<WorkflowStepDropArea> self, quint64 ticket, QString url) {
    ServiceRegistry& services = ServiceRegistry::instance();
    if (!services.isRegistered<AuthorizedImageLoader>()) {
        self->showFailure(QStringLiteral("something_went_wrong"));
        co_return;
    }
    const std::shared_ptr<AuthorizedImageLoader> loader = services.get<AuthorizedImageLoader>();
    const AuthorizedImageLoader::Fetched fetched = co_await loader->fetchOriginal(url);
    if (!self || self->m_ticket != ticket)
        co_return;
    if (fetched.outcome != AuthorizedImageLoader::Outcome::loaded || fetched.bytes.isEmpty()) {
        self->showFailure(QStringLiteral("step_picture_unreadable"));
        co_return;
    }
    self->adopt(ImagePainter::memory(fetched.bytes));
}

void WorkflowStepDropArea::adopt(ImagePainter* painter) {
    painter->setObjectName(QStringLiteral("stepPainter"));
    showEditor(painter);
    const quint64 ticket = m_ticket;
    // Queued: the editor that reports the failure is replaced, which it must not see happen.
    connect(
        painter, &ImagePainter::loadFailed, this,
        [this, ticket] {
            if (ticket == m_ticket)
                showFailure(QStringLiteral("step_picture_unreadable"));
        },
        Qt::QueuedConnection);
    Q_EMIT editorShown(painter);
}

void WorkflowStepDropArea::showAddHint(int stepNumber) {
    m_source.clear();
    ++m_ticket;
    dropEditor();
    const QString label = QStringLiteral("step %1").arg(stepNumber);
    if (m_addHint && m_addHint->property("stepLabel").toString() != label) {
        m_addHint->deleteLater();
        m_addHint = nullptr;
    }
    if (!m_addHint) {
        m_addHint = prompt(false, label, m_addHintPage);
        m_addHint->setProperty("stepLabel", label);
        m_addHintPage->layout()->addWidget(m_addHint);
    }
    setState(State::addHint);
}

void WorkflowStepDropArea::showLoading() {
    dropEditor();
    setState(State::loading);
}

void WorkflowStepDropArea::showFailure(const QString& message) {
    dropEditor();
    m_failureMessage = message;
    retranslate();
    setState(State::failed);
}

void WorkflowStepDropArea::showEditor(ImagePainter* painter) {
    if (painter == m_editor) {
        setState(State::editor);
        return;
    }
    dropEditor();
    m_editor = painter;
    painter->setParent(this);
    m_stack->addWidget(painter);
    setState(State::editor);
}

void WorkflowStepDropArea::dropEditor() {
    if (!m_editor)
        return;
    m_stack->removeWidget(m_editor);
    delete m_editor.data();
}

void WorkflowStepDropArea::setState(State state) {
    m_state = state;
    if (m_dragging) {
        m_stack->setCurrentWidget(m_releaseHint);
        return;
    }
    switch (state) {
    case State::addHint:
        m_stack->setCurrentWidget(m_addHintPage);
        break;
    case State::loading:
        m_stack->setCurrentWidget(m_loadingPage);
        break;
    case State::failed:
        m_stack->setCurrentWidget(m_failure);
        break;
    case State::editor:
        if (m_editor)
            m_stack->setCurrentWidget(m_editor);
        break;
    }
}

void WorkflowStepDropArea::setDragging(bool dragging) {
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    setAppDragOver(dragging);
    setState(m_state);
}

void WorkflowStepDropArea::retranslate() {
    m_failure->setText(translateIfKey(m_failureMessage));
}

void WorkflowStepDropArea::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WorkflowStepDropArea::hideEvent(QHideEvent* event) {
    setDragging(false);
    QWidget::hideEvent(event);
}

void WorkflowStepDropArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    painter.fillPath(panel, Qt::white);
    painter.setPen(QPen(kPanelBorder, 2));
    painter.drawPath(panel);
}

void WorkflowStepDropArea::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_acceptFiles || MediaIntake::localPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void WorkflowStepDropArea::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_acceptFiles || MediaIntake::localPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void WorkflowStepDropArea::dragLeaveEvent(QDragLeaveEvent*) {
    setDragging(false);
}

void WorkflowStepDropArea::dropEvent(QDropEvent* event) {
    setDragging(false);
    const QStringList files = MediaIntake::localPaths(event->mimeData());
    if (!m_acceptFiles || files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(files);
}
