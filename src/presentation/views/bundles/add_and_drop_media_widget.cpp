#include "presentation/views/bundles/add_and_drop_media_widget.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/utils/file_utils.h"
#include "presentation/utils/media_intake.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/local_picture_tile_widget.h"
#include "presentation/views/bundles/media_file_list_widget.h"
#include "presentation/views/bundles/media_intake_prompt_widget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

const QColor AddAndDropMediaWidget::cancelColor = AppColors::darkGrey;

namespace {
const QColor kReleaseHeading = AppColors::darkGrey;
const QColor kAddHeading = AppColors::midGrey;
const QColor kLeftOutColor = AppColors::brokenRed;
constexpr int kButtonGap = 20;
constexpr int kSectionGap = 16;

void setAppDragOver(bool dragOver) {
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        app->isDragOver.set(dragOver);
}

// Two pill buttons 200 wide, centred side by side.
QHBoxLayout* buttonRow(SimpleButtonWidget* first, SimpleButtonWidget* second) {
    auto* row = new QHBoxLayout;
    row->setSpacing(kButtonGap);
    row->addStretch(1);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    return row;
}
} // namespace

AddAndDropMediaWidget::AddAndDropMediaWidget(QString bundleName, std::function<void()> onDone,
                                             QWidget* parent)
    : QWidget(parent), m_bundleName(std::move(bundleName)), m_onDone(std::move(onDone)) {
    setObjectName(QStringLiteral("addAndDropMedia"));
    setAcceptDrops(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kSectionGap, 0, kSectionGap);
    column->setSpacing(kSectionGap);
    m_leftOut = new QLabel(this);
    m_leftOut->setObjectName(QStringLiteral("leftOutLine"));
    m_leftOut->setAlignment(Qt::AlignCenter);
    m_leftOut->setWordWrap(true);
    m_leftOut->setTextFormat(Qt::PlainText);
    TextStyles::apply(m_leftOut, TextStyles::avenir16().withColor(kLeftOutColor));
    m_leftOut->hide();
    column->addWidget(m_leftOut);

    m_stack = new QStackedLayout;
    m_releasePrompt = new MediaIntakePromptWidget(
        AppSvg::dropMedia(), {"drop_media", "release_files_1", "release_files_2", kReleaseHeading},
        m_bundleName, this);
    m_releasePrompt->setObjectName(QStringLiteral("releaseView"));
    m_stack->addWidget(m_releasePrompt);
    m_stack->addWidget(buildAddView());
    m_stack->addWidget(buildListView());
    column->addLayout(m_stack, 1);

    connect(m_list, &MediaFileListWidget::filesChanged, this, [this] {
        orderTabStops();
        showCurrentView();
    });
    retranslate();
    showCurrentView();
}

AddAndDropMediaWidget::~AddAndDropMediaWidget() {
    // A window closed in the middle of a drag must not leave the frames dimmed. The frame around
    // this view watches the flag and is being torn down right now, so it is cleared afterwards.
    if (!m_dragging)
        return;
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        QMetaObject::invokeMethod(
            app, [app] { app->isDragOver.set(false); }, Qt::QueuedConnection);
}

void AddAndDropMediaWidget::hideEvent(QHideEvent* event) {
    // A closing window hides first: the drag ends with it.
    if (m_dragging)
        setDragging(false);
    QWidget::hideEvent(event);
}

QWidget* AddAndDropMediaWidget::buildAddView() {
    m_addView = new QWidget(this);
    m_addView->setObjectName(QStringLiteral("addView"));
    auto* column = new QVBoxLayout(m_addView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    m_addPrompt = new MediaIntakePromptWidget(AppSvg::addMedia(),
                                              {"add_media", "select_files_1", "select_files_2", kAddHeading},
                                              m_bundleName, m_addView);
    column->addWidget(m_addPrompt, 1);
    m_addCancel = new SimpleButtonWidget(
        {.onTap = [this] { closeWindow(); }, .color = cancelColor, .width = buttonWidth}, m_addView);
    m_addCancel->setObjectName(QStringLiteral("addCancelButton"));
    m_add = new SimpleButtonWidget({.onTap = [this] { pickFiles(); }, .width = buttonWidth}, m_addView);
    m_add->setObjectName(QStringLiteral("addButton"));
    column->addLayout(buttonRow(m_addCancel, m_add));
    column->addStretch(1);
    return m_addView;
}

QWidget* AddAndDropMediaWidget::buildListView() {
    m_listView = new QWidget(this);
    m_listView->setObjectName(QStringLiteral("listView"));
    auto* column = new QVBoxLayout(m_listView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    m_more = new RoundIconWidget(
        {.icon = AppSvg::plus(Qt::white), .onTap = [this] { pickFiles(); }, .color = QColor(Qt::black)},
        std::nullopt, std::nullopt, m_listView);
    m_more->setObjectName(QStringLiteral("moreButton"));
    column->addWidget(m_more, 0, Qt::AlignRight);
    m_list = new MediaFileListWidget(m_listView);
    column->addWidget(m_list, 1);
    m_listCancel = new SimpleButtonWidget(
        {.onTap = [this] { closeWindow(); }, .color = cancelColor, .width = buttonWidth}, m_listView);
    m_listCancel->setObjectName(QStringLiteral("listCancelButton"));
    m_upload = new SimpleButtonWidget({.onTap = [this] { upload(); }, .width = buttonWidth}, m_listView);
    m_upload->setObjectName(QStringLiteral("uploadButton"));
    column->addLayout(buttonRow(m_listCancel, m_upload));
    return m_listView;
}

QStringList AddAndDropMediaWidget::files() const {
    return m_list->files();
}

AddAndDropMediaWidget::View AddAndDropMediaWidget::view() const {
    if (m_stack->currentWidget() == m_releasePrompt)
        return View::release;
    return m_stack->currentWidget() == m_addView ? View::add : View::list;
}

void AddAndDropMediaWidget::showCurrentView() {
    QWidget* wanted = m_dragging ? m_releasePrompt : (m_list->isEmpty() ? m_addView : m_listView);
    m_leftOut->setVisible(!m_dragging && !m_leftOutNames.isEmpty());
    if (m_stack->currentWidget() == wanted)
        return;
    const QWidget* focused = QApplication::focusWidget();
    const bool focusInside = focused && isAncestorOf(focused);
    m_stack->setCurrentWidget(wanted);
    // The keyboard stays in the intake: on the view's main button.
    if (focusInside || !focused) {
        if (wanted == m_addView)
            m_add->setFocus(Qt::OtherFocusReason);
        else if (wanted == m_listView && !m_upload->hasFocus())
            m_upload->setFocus(Qt::OtherFocusReason);
    }
}

void AddAndDropMediaWidget::orderTabStops() {
    // Tiles are created after the buttons; Tab should still go through them top to bottom.
    QWidget* previous = m_more;
    for (LocalPictureTileWidget* tile : m_list->tiles()) {
        QWidget::setTabOrder(previous, tile->deleteButton());
        previous = tile->deleteButton();
    }
    QWidget::setTabOrder(previous, m_listCancel);
    QWidget::setTabOrder(m_listCancel, m_upload);
}

void AddAndDropMediaWidget::setDragging(bool dragging) {
    m_dragging = dragging;
    setAppDragOver(dragging);
    showCurrentView();
}

void AddAndDropMediaWidget::takeFiles(const QStringList& paths, QStringList leftOut) {
    const MediaIntake::Sorted sorted = MediaIntake::sort(paths);
    leftOut.append(sorted.leftOut);
    m_leftOutNames = leftOut;
    m_leftOut->setText(MediaIntake::leftOutMessage(m_leftOutNames));
    m_list->append(sorted.pictures);
    showCurrentView();
}

void AddAndDropMediaWidget::pickFiles() {
    if (m_uploading)
        return;
    QPointer<AddAndDropMediaWidget> self(this);
    const QStringList chosen = FileUtils::selectImagesFromDirectory(window());
    // The picker runs its own event loop: the window may have closed meanwhile.
    if (!self || chosen.isEmpty())
        return;
    takeFiles(chosen);
}

QCoro::Task<> AddAndDropMediaWidget::upload() {
    if (m_uploading || m_list->isEmpty())
        co_return;
    auto* controller = ControllerRegistry::instance().find<BundleController>();
    if (!controller) {
        AppDialogs::showServerError(QStringLiteral("something_went_wrong"));
        co_return;
    }
    QPointer<AddAndDropMediaWidget> self(this);
    // Both outlive this view: the completion runs even when the window was closed meanwhile.
    const std::function<void()> onDone = m_onDone;
    setUploading(true);
    QCoro::Task<QString> request = controller->uploadPictures(m_bundleName, m_list->files());
    const QString messageKey = co_await std::move(request);
    if (messageKey.isEmpty()) {
        if (self)
            self->closeWindow();
        if (onDone)
            onDone();
        co_return;
    }
    if (self)
        self->setUploading(false);
    AppDialogs::showServerError(messageKey);
}

void AddAndDropMediaWidget::setUploading(bool uploading) {
    m_uploading = uploading;
    // One request at a time, and the list stays what is being sent until the answer.
    m_upload->setDisabled(uploading);
    m_more->setEnabled(!uploading);
    m_list->setEnabled(!uploading);
    setAcceptDrops(!uploading);
}

void AddAndDropMediaWidget::closeWindow() {
    AppDialogs::close(this);
}

void AddAndDropMediaWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (m_uploading || !event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void AddAndDropMediaWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dragging)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AddAndDropMediaWidget::dragLeaveEvent(QDragLeaveEvent* event) {
    setDragging(false);
    event->accept();
}

void AddAndDropMediaWidget::dropEvent(QDropEvent* event) {
    setDragging(false);
    if (m_uploading) {
        event->ignore();
        return;
    }
    QStringList leftOut;
    const QStringList paths = MediaIntake::localPaths(event->mimeData(), &leftOut);
    event->acceptProposedAction();
    takeFiles(paths, leftOut);
}

void AddAndDropMediaWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AddAndDropMediaWidget::retranslate() {
    m_add->setLabel(translate("add"));
    m_addCancel->setLabel(translate("cancel"));
    m_listCancel->setLabel(translate("cancel"));
    m_upload->setLabel(translate("upload"));
    m_leftOut->setText(MediaIntake::leftOutMessage(m_leftOutNames));
    m_more->setToolTip(translate("add_media"));
}
