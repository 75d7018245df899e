#include "presentation/views/bundles/bundle_pictures_page.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/one_request_at_a_time.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/bundles/add_images_button_widget.h"
#include "presentation/views/bundles/archive_page.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_quality_figures.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/image_preview_page.h"
#include "presentation/views/bundles/picture_grid_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kSolveGround = AppColors::withAlpha(AppColors::solvedGreen, 0x80);
const QColor kGreyGround = AppColors::paleGrey;
constexpr int kSolvePillWidth = 180;
constexpr int kControlSize = 46;
} // namespace

BundlePicturesPage::BundlePicturesPage(BundleController& controller, BundleEntity bundle, BundleType type,
                                       QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_bundle(std::move(bundle)), m_type(type) {
    setObjectName(QStringLiteral("bundlePicturesPage"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    m_superAdmin = AuthController::signedInMayRemoveContent();
    m_requests = new OneRequestAtATime(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("bundlePicturesHeader"));
    header->setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(controlGap);

    m_figures = new QLabel(header);
    m_figures->setObjectName(QStringLiteral("bundleFigures"));
    TextStyles::apply(m_figures, TextStyles::avenir14().withColor(AppColors::darkGrey));
    row->addWidget(m_figures);
    row->addStretch(1);

    QPointer<BundlePicturesPage> self(this);
    BundleTagWidget::Look solveLook{kSolveGround, AppSvg::checkIcon(Qt::white), QStringLiteral("solve_bundle"),
                                    kControlSize, kSolvePillWidth};
    m_solve = new BundleTagWidget(solveLook, {}, [self] { if (self) self->solveBundle(); }, header);
    m_solve->setObjectName(QStringLiteral("solveBundleButton"));
    row->addWidget(m_solve);

    m_add = new AddImagesButtonWidget(controller, [self] { return self ? self->m_bundle.name : QString(); }, header);
    row->addWidget(m_add);

    m_archive = new RoundIconWidget({AppSvg::archive(), [self] { if (self) self->openArchive(); }, kGreyGround},
                                    kControlSize, std::nullopt, header);
    m_archive->setObjectName(QStringLiteral("archiveButton"));
    row->addWidget(m_archive);

    m_download = new DropDownMenuWidget({}, AppSvg::download(), header);
    m_download->setObjectName(QStringLiteral("downloadMenu"));
    row->addWidget(m_download);

    m_rename = new RoundIconWidget({AppSvg::edit(), [self] { if (self) self->rename(); }, kGreyGround}, kControlSize,
                                   std::nullopt, header);
    m_rename->setObjectName(QStringLiteral("renameBundleButton"));
    m_rename->setVisible(m_superAdmin);
    row->addWidget(m_rename);

    m_delete = new RoundIconWidget(
        {AppSvg::deleteIcon(AppColors::darkGrey), [self] { if (self) self->askToDeleteBundle(); }, kGreyGround},
        kControlSize, std::nullopt, header);
    m_delete->setObjectName(QStringLiteral("deleteBundleButton"));
    m_delete->setVisible(m_superAdmin);
    row->addWidget(m_delete);
    row->addSpacing(controlGap);
    column->addWidget(header);

    m_grid = new PictureGridWidget(PictureGridWidget::Mode::open, this);
    column->addWidget(m_grid, 1);
    connect(m_grid, &PictureGridWidget::openRequested, this, &BundlePicturesPage::openPreview);
    connect(m_grid, &PictureGridWidget::archiveRequested, this, &BundlePicturesPage::askToArchive);
    connect(m_grid, &PictureGridWidget::restoreRequested, this, &BundlePicturesPage::restore);

    controller.bundleSolved = false;
    controller.bundleImages.watch(this, [this](const auto&) { showPictures(); });
    controller.trashedImages.watch(this, [this](const auto&) { showPictures(); });
    controller.bundleHasTrashed.watch(this, [this](bool) { updateControls(); });
    retranslate();
    controller.getImages(m_bundle.name);
    // The archive's count belongs in the figures.
    if (m_bundle.hasTrashed)
        controller.getImages(m_bundle.name, true);
}

void BundlePicturesPage::setBundleName(const QString& name) {
    m_bundle.name = name;
    showPictures();
    if (!m_controller)
        return;
    // The pictures live under the new name now, at new addresses: the old list cannot stand in.
    m_controller->getImages(name);
    if (m_controller->bundleHasTrashed.get())
        m_controller->getImages(name, true);
}

// Unlike a rename from the edit dialog, this one leaves the window open.
void BundlePicturesPage::renameFromTitle(const QString& newName) {
    applyRename(QPointer<BundlePicturesPage>(this), newName, false);
}

void BundlePicturesPage::addFiles(const QStringList& files) {
    m_add->upload(files);
}

// A bundle with no stored entry gives an empty list, so "not loaded yet" and "no pictures" look
// the same to callers.
QList<PictureEntity> BundlePicturesPage::storedPictures() const {
    return m_controller ? m_controller->bundleImages.get().value(m_bundle.name) : QList<PictureEntity>{};
}

// Fills the grid from the bundle's stored list, but counts the figures over that list plus the
// archived pictures. Example: 3 stored and 2 archived pictures give a grid of 3 and figures
// counted over 5.
void BundlePicturesPage::showPictures() {
    const QList<PictureEntity> pictures = storedPictures();
    // The watchers also run for changes elsewhere in the maps; comparing first leaves the grid
    // alone when this bundle's list is unchanged.
    if (pictures != m_grid->pictures())
        m_grid->setPictures(pictures);
    QList<PictureEntity> counted = pictures;
    if (m_controller)
        for (PictureEntity archived : m_controller->trashedImages.get().value(m_bundle.name)) {
            // Marks a copy, so that the picture counts as archived whatever its own flag said; the
            // stored map is not changed.
            archived.isTrashed = true;
            counted.append(archived);
        }
    const BundleQualityFigures figures = BundleQualityFigures::of(counted, QDateTime::currentDateTime());
    QStringList parts{translate("open_broken_count").arg(figures.openBroken),
                      translate("solved_count").arg(figures.solved),
                      translate("archived_count").arg(figures.archived)};
    // The age of the oldest open defect is left out when there is none, which gives three parts
    // instead of four.
    if (figures.oldestOpenDays)
        parts.append(translate("oldest_open_defect").arg(*figures.oldestOpenDays));
    m_figures->setText(parts.join(QStringLiteral("  ·  ")));
    updateControls();
}

void BundlePicturesPage::updateControls() {
    if (!m_controller)
        return;
    // m_bundle is the copy made at opening and does not learn of a later solve, so the
    // controller's flag is needed to hide the button after one.
    m_solve->setVisible(m_bundle.hasBroken && !m_bundle.isSolved && !m_controller->bundleSolved);
    m_archive->setVisible(m_controller->bundleHasTrashed.get());
}

void BundlePicturesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    // Later shows of the same window leave the focus where the user put it. The call is queued, so
    // it runs from the event loop after the current show handling has returned.
    m_focusedOnce = true;
    // The grid, not the title field, takes the keys when the window opens.
    QMetaObject::invokeMethod(this, [self = QPointer<BundlePicturesPage>(this)] {
        if (self)
            self->m_grid->focusFirstTile();
    }, Qt::QueuedConnection);
}

// The index comes from the grid, whose list showPictures keeps equal to the stored one, so it
// points at the same picture in the list handed to the preview.
void BundlePicturesPage::openPreview(int index) {
    if (!m_controller)
        return;
    QPointer<BundlePicturesPage> self(this);
    // Runs from the preview, possibly after this page or the controller is gone, hence the checks.
    // Setting the flag hides the solve button without waiting for a reload.
    std::function<void()> onAllSolved = [self] {
        if (!self || !self->m_controller)
            return;
        self->m_controller->bundleSolved = true;
        self->updateControls();
    };
    auto* preview = new ImagePreviewPage(*m_controller, storedPictures(), index, m_type, m_bundle.name,
                                         std::move(onAllSolved));
    WindowPopUpOptions options;
    options.contentPadding = 0;
    AppDialogs::openWindowPopUp(preview, std::move(options));
}

void BundlePicturesPage::askToArchive(int index) {
    if (!m_controller || m_confirm)
        return;
    QStringList names;
    for (const PictureEntity& picture : m_grid->selectedPictures())
        if (!picture.isArchived())
            names.append(picture.name);
    if (names.isEmpty() && index >= 0 && index < m_grid->pictures().size()) {
        const PictureEntity& picture = m_grid->pictures().at(index);
        if (!picture.name.isEmpty() && !picture.isArchived())
            names.append(picture.name);
    }
    if (names.isEmpty())
        return;
    QPointer<BundlePicturesPage> self(this);
    const QString question =
        names.size() == 1 ? translate("are_you_sure_file") : translate("are_you_sure_files").arg(names.size());
    m_confirm = new DeleteConfirmWidget(
        [self, names](QPointer<DeleteConfirmWidget> confirm) { archive(self, std::move(confirm), names); }, question,
        DeleteConfirmWidget::archiving());
    m_confirm->setObjectName(QStringLiteral("archivePicturesConfirm"));
    m_confirm->setProperty("pictureCount", int(names.size()));
    AppDialogs::openSimpleDialog(m_confirm);
}

// The parameters are taken by value because they must survive the awaits; references could dangle
// once the caller has returned.
QCoro::Task<> BundlePicturesPage::archive(QPointer<BundlePicturesPage> self, QPointer<DeleteConfirmWidget> confirm,
                                          QStringList names) {
    if (!self || !self->m_controller)
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    const QString bundleName = self->m_bundle.name;
    // Counted before the request, as the stored list may change while it runs. With 3 pictures
    // before and 3 archived the window closes; with 5 before and 2 archived it stays open.
    const int before = int(self->storedPictures().size());
    OneRequestAtATime::Start start = [controller, bundleName, names] {
        return controller->archivePictures(bundleName, names);
    };
    // Refused: the question stays, so the user can try again or go back.
    QCoro::Task<bool> accepted = OneRequestAtATime::run(self->m_requests, std::move(start));
    if (!co_await std::move(accepted))
        co_return;
    // The user may have closed the question while the request ran.
    if (confirm)
        confirm->closeDialog();
    if (!controller)
        co_return;
    // Makes the archive button appear at once, through the watcher that calls updateControls.
    controller->bundleHasTrashed.set(true);
    controller->refreshBundles();
    if (self) {
        self->m_grid->clearSelection();
        // The bundle is empty now: its window has nothing left to show.
        if (before <= names.size())
            self->closeWindow();
    }
    // The pictures moved from one list to the other, so both are fetched. This goes on even if the
    // page has closed, which keeps the controller's maps current; the controller is tested again
    // after the first await.
    co_await controller->getImages(bundleName);
    if (controller)
        co_await controller->getImages(bundleName, true);
}

void BundlePicturesPage::restore(int index) {
    if (index < 0 || index >= m_grid->pictures().size())
        return;
    const PictureEntity& picture = m_grid->pictures().at(index);
    // The request identifies pictures by name, so one without a name cannot be restored.
    if (picture.name.isEmpty())
        return;
    restoreNames(QPointer<BundlePicturesPage>(this), QStringList{picture.name});
}

QCoro::Task<> BundlePicturesPage::restoreNames(QPointer<BundlePicturesPage> self, QStringList names) {
    if (!self || !self->m_controller)
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    const QString bundleName = self->m_bundle.name;
    OneRequestAtATime::Start start = [controller, bundleName, names] {
        return controller->unarchivePictures(bundleName, names);
    };
    QCoro::Task<bool> accepted = OneRequestAtATime::run(self->m_requests, std::move(start));
    // The await is evaluated first, so the controller is tested after the answer has come and not
    // before.
    if (!co_await std::move(accepted) || !controller)
        co_return;
    controller->refreshBundles();
    co_await controller->getImages(bundleName);
    if (controller)
        co_await controller->getImages(bundleName, true);
}

void BundlePicturesPage::solveBundle() {
    solve(QPointer<BundlePicturesPage>(this));
}

QCoro::Task<> BundlePicturesPage::solve(QPointer<BundlePicturesPage> self) {
    if (!self || !self->m_controller)
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    const QString bundleName = self->m_bundle.name;
    OneRequestAtATime::Start start = [controller, bundleName] { return controller->markBundleSolved(bundleName); };
    QCoro::Task<bool> accepted = OneRequestAtATime::run(self->m_requests, std::move(start));
    if (!co_await std::move(accepted) || !controller)
        co_return;
    // Set before updateControls runs, which reads it to hide the solve button.
    controller->bundleSolved = true;
    controller->refreshBundles();
    if (self)
        self->updateControls();
    // Fetched again so that the solved and open figures are counted from the server's new state.
    co_await controller->getImages(bundleName);
}

void BundlePicturesPage::openArchive() {
    if (!m_controller)
        return;
    WindowPopUpOptions options;
    AppDialogs::openWindowPopUp(new ArchivePage(*m_controller, m_bundle.name), std::move(options));
}

void BundlePicturesPage::downloadPdf() {
    FileUtils::downloadBundleAsPdf(window(), m_bundle.name);
}

// The PDF download gets just the bundle's name, whereas this one hands over the list of pictures
// to pack.
void BundlePicturesPage::downloadZip() {
    // What the window shows: archived pictures stay out of the file.
    QList<PictureEntity> shown;
    for (const PictureEntity& picture : storedPictures())
        if (!picture.isArchived())
            shown.append(picture);
    FileUtils::downloadBundleAsZip(window(), m_bundle.name, shown);
}

void BundlePicturesPage::rename() {
    QPointer<BundlePicturesPage> self(this);
    std::function<void(const QString&)> onName = [self](const QString& name) {
        if (self)
            applyRename(self, name, true);
    };
    AppDialogs::openEditName(m_bundle.name, std::move(onName));
}

// Shared by the title field and the edit dialog; `closeAfter` tells them apart. It calls the
// controller directly rather than through m_requests, and reports a failure in a dialog of its
// own.
QCoro::Task<> BundlePicturesPage::applyRename(QPointer<BundlePicturesPage> self, QString newName, bool closeAfter) {
    // Trimmed before comparing, so " Door " for a bundle named "Door" counts as unchanged and
    // sends nothing.
    const QString name = newName.trimmed();
    // Nothing to send: the server would refuse an empty name and an unchanged one changes nothing.
    if (!self || !self->m_controller || name.isEmpty() || name == self->m_bundle.name)
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    std::function<void(const QString&)> onError = [](const QString& message) { AppDialogs::showServerError(message); };
    // The list is refreshed even if the page has closed in the meantime; the new name and the
    // closing need the page and come after its check.
    std::function<void()> onSuccess = [self, controller, name, closeAfter] {
        if (controller)
            controller->refreshBundles();
        if (!self)
            return;
        self->setBundleName(name);
        if (closeAfter)
            self->closeWindow();
    };
    co_await controller->renameBundle(self->m_bundle.name, name, std::move(onError), std::move(onSuccess));
}

void BundlePicturesPage::askToDeleteBundle() {
    if (!m_controller || m_confirm)
        return;
    QPointer<BundlePicturesPage> self(this);
    // No pictureCount is set on this dialog, which is how retranslate() recognises the folder
    // question.
    m_confirm = new DeleteConfirmWidget(
        [self](QPointer<DeleteConfirmWidget> confirm) { deleteBundle(self, std::move(confirm)); },
        translate("are_you_sure_folder"));
    m_confirm->setObjectName(QStringLiteral("deleteBundleConfirm"));
    AppDialogs::openSimpleDialog(m_confirm);
}

QCoro::Task<> BundlePicturesPage::deleteBundle(QPointer<BundlePicturesPage> self,
                                               QPointer<DeleteConfirmWidget> confirm) {
    if (!self || !self->m_controller)
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    const QString bundleName = self->m_bundle.name;
    OneRequestAtATime::Start start = [controller, bundleName] { return controller->removeBundle(bundleName); };
    QCoro::Task<bool> accepted = OneRequestAtATime::run(self->m_requests, std::move(start));
    // A refusal ends here with both the question and the window still open.
    if (!co_await std::move(accepted))
        co_return;
    if (confirm)
        confirm->closeDialog();
    if (self)
        self->closeWindow();
    // Relies on the controller's own pointer, since the page may no longer exist after
    // closeWindow().
    if (controller)
        controller->refreshBundles();
}

DeleteConfirmWidget* BundlePicturesPage::confirmation() const {
    return m_confirm;
}

void BundlePicturesPage::closeWindow() {
    AppDialogs::close(this);
}

void BundlePicturesPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void BundlePicturesPage::retranslate() {
    QPointer<BundlePicturesPage> self(this);
    m_download->setElements({
        {translate("as_pdf"), [self] { if (self) self->downloadPdf(); }, std::nullopt},
        {translate("as_zip"), [self] { if (self) self->downloadZip(); }, std::nullopt},
    });
    m_archive->setToolTip(translate("archive"));
    m_archive->setAccessibleName(translate("archive"));
    m_add->setToolTip(translate("add_media"));
    m_add->setAccessibleName(translate("add_media"));
    m_download->setAccessibleName(translate("download"));
    m_rename->setAccessibleName(translate("rename"));
    m_delete->setAccessibleName(translate("delete"));
    if (m_confirm) {
        const int count = m_confirm->property("pictureCount").toInt();
        if (count > 1)
            m_confirm->questionLabel()->setText(translate("are_you_sure_files").arg(count));
        else
            m_confirm->questionLabel()->setText(translate(count == 1 ? "are_you_sure_file" : "are_you_sure_folder"));
    }
    showPictures();
}
