/*
 * Lays a picture carousel under a top bar, a rotate button and two paging arrows, and routes
 * buttons and shortcuts to the same methods. Each page change comes back through
 * onCurrentChanged(), which updates the arrows and the top bar. Solving and restoring run as
 * static coroutines that hold guarded pointers and their own copies of the names, since the page
 * may be destroyed while they wait for the controller. m_busy lets only one of the two start at a
 * time, and the controller's pictures are reloaded after a success.
 */
#include "presentation/views/bundles/image_preview_page.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/fade_visibility.h"
#include "presentation/views/bundles/picture_carousel.h"
#include "presentation/views/bundles/preview_picture_view.h"
#include "presentation/views/bundles/preview_top_bar.h"
#include "presentation/views/bundles/turning_icon_button.h"

#include <QApplication>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int kButtonSide = 46;
constexpr int kPictureGap = 14;
} // namespace

ImagePreviewPage::ImagePreviewPage(BundleController& controller, QList<PictureEntity> pictures, int position,
                                   BundleType type, QString bundleName, std::function<void()> onAllSolved,
                                   QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_type(type), m_bundleName(std::move(bundleName)),
      m_onAllSolved(std::move(onAllSolved)) {
    setObjectName(QStringLiteral("imagePreviewPage"));
    setFocusPolicy(Qt::StrongFocus);

    // The pages keep clear of the bar above, the arrows beside and the rotate button below.
    const int side = arrowMargin + kButtonSide + kPictureGap;
    // The sides come to 20 + 46 + 14 = 80 and the bottom to 120 + 46 + 14 = 180.
    const QMargins insets(side, PreviewTopBar::barHeight, side, rotateButtonBottom + kButtonSide + kPictureGap);
    m_carousel = new PictureCarousel(std::move(pictures), position, insets, this);
    connect(m_carousel, &PictureCarousel::currentChanged, this, [this] { onCurrentChanged(true); });

    m_topBar = new PreviewTopBar(this);
    connect(m_topBar, &PreviewTopBar::backPressed, this, &ImagePreviewPage::close);
    connect(m_topBar, &PreviewTopBar::solvePressed, this, &ImagePreviewPage::solveCurrent);
    connect(m_topBar, &PreviewTopBar::restorePressed, this, &ImagePreviewPage::restoreCurrent);
    connect(m_topBar, &PreviewTopBar::copyPressed, this, &ImagePreviewPage::copyCurrent);

    m_rotate = new TurningIconButton({AppSvg::rotate(), [this] { rotate(); }}, 0, this);
    m_rotate->setObjectName(QStringLiteral("previewRotate"));
    // Both arrows use the same right-pointing icon; this one is turned by 180 degrees.
    m_previous = new TurningIconButton({AppSvg::right(), [this] { m_carousel->previous(); }}, 180, this);
    m_previous->setObjectName(QStringLiteral("previewPrevious"));
    m_next = new TurningIconButton({AppSvg::right(), [this] { m_carousel->next(); }}, 0, this);
    m_next->setObjectName(QStringLiteral("previewNext"));
    m_previousFade = new FadeVisibility(m_previous, arrowFadeMillis);
    m_nextFade = new FadeVisibility(m_next, arrowFadeMillis);

    addShortcuts();
    // The signal was connected after the carousel had been built, so the first state is set by
    // hand and without fading. This and relayout() use the bar, buttons and fades, so they must
    // come after all of those are created.
    onCurrentChanged(false);
    relayout();
}

void ImagePreviewPage::addShortcuts() {
    const auto add = [this](const QKeySequence& keys, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(keys, this);
        // Only while the preview (or a control in it) has the focus: the screens below keep theirs,
        // and the arrow keys page instead of moving the focus between buttons.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::Key_Left), [this] { m_carousel->previous(); });
    add(QKeySequence(Qt::Key_Right), [this] { m_carousel->next(); });
    add(QKeySequence(Qt::Key_Plus), [this] { zoomIn(); });
    // On many keyboards plus is Shift and the equals key, so the unshifted key zooms in too.
    add(QKeySequence(Qt::Key_Equal), [this] { zoomIn(); });
    add(QKeySequence(Qt::Key_Minus), [this] { zoomOut(); });
    add(QKeySequence(Qt::Key_R), [this] { rotate(); });
    add(QKeySequence::Copy, [this] { copyCurrent(); });
}

int ImagePreviewPage::currentPosition() const {
    return m_carousel->current();
}

bool ImagePreviewPage::offersPrevious() const {
    return m_previousFade->isShown();
}

bool ImagePreviewPage::offersNext() const {
    return m_nextFade->isShown();
}

void ImagePreviewPage::onCurrentChanged(bool animated) {
    const int position = m_carousel->current();
    const bool any = m_carousel->count() > 0;
    // With three pictures, position 0 offers only the next arrow, 1 offers both and 2 only the
    // previous one. A single picture offers neither, and an empty carousel hides both and gives
    // the bar a blank picture.
    m_previousFade->setShown(any && position > 0, animated);
    m_nextFade->setShown(any && position < m_carousel->count() - 1, animated);
    m_topBar->setPicture(any ? m_carousel->currentPicture() : PictureEntity{}, animated);
    // An arrow that faded out cannot keep the focus; the preview keeps the keys working.
    if (QWidget* focused = focusWidget(); focused && !focused->isEnabled())
        setFocus(Qt::OtherFocusReason);
}

void ImagePreviewPage::rotate() {
    // Counts 0, 1, 2, 3 and back to 0. The count belongs to the page, so it carries over when
    // paging. The button's own turn is a separate animation and does not follow the picture's 90
    // degrees.
    m_quarterTurns = (m_quarterTurns + 1) % 4;
    m_carousel->setQuarterTurns(m_quarterTurns);
    m_rotate->turnBy(rotateTurnDegrees, rotateTurnMillis);
}

void ImagePreviewPage::zoomIn() {
    if (PreviewPictureView* view = m_carousel->currentView())
        view->zoomIn();
}

void ImagePreviewPage::zoomOut() {
    if (PreviewPictureView* view = m_carousel->currentView())
        view->zoomOut();
}

void ImagePreviewPage::copyCurrent() {
    if (m_carousel->count() == 0)
        return;
    // The copy shows its own failures and touches nothing of this page, which may be gone by
    // the time it finishes.
    QCoro::Task<bool> copying = FileUtils::copyImageToClipboardUsingUrl(m_carousel->currentPicture().imageUrl);
    // The coroutine has already started and runs on after its task object is dropped. Copying does
    // not use m_busy, so it also works during a solve or restore.
    Q_UNUSED(copying);
}

void ImagePreviewPage::solveCurrent() {
    if (m_busy || m_carousel->count() == 0)
        return;
    const PictureEntity& picture = m_carousel->currentPicture();
    // isSolved is optional, and an unset value also differs from false. Only a picture explicitly
    // marked as not solved goes on; solved and unmarked ones are left alone.
    if (picture.name.isEmpty() || picture.isSolved != false)
        return;
    m_busy = true;
    // The coroutine takes its arguments by value, so the name outlives the carousel's picture that
    // the reference points to.
    solve(QPointer<ImagePreviewPage>(this), m_controller, m_bundleName, picture.name, m_onAllSolved);
}

void ImagePreviewPage::restoreCurrent() {
    if (m_busy || m_carousel->count() == 0)
        return;
    const PictureEntity& picture = m_carousel->currentPicture();
    if (picture.name.isEmpty() || !picture.isArchived())
        return;
    m_busy = true;
    restore(QPointer<ImagePreviewPage>(this), m_controller, m_bundleName, picture.name);
}

QCoro::Task<> ImagePreviewPage::solve(QPointer<ImagePreviewPage> self, QPointer<BundleController> controller,
                                      QString bundleName, QString pictureName, std::function<void()> onAllSolved) {
    if (!controller)
        co_return;
    // From here on each co_await may return after the page or the controller has gone, so both
    // pointers are tested again before use.
    QCoro::Task<bool> solving = controller->solveBundlePicture(bundleName, pictureName);
    const bool solved = co_await std::move(solving);
    if (self)
        self->m_busy = false;
    if (!solved) {
        // The preview stays, so the user can try again.
        AppDialogs::showServerError(QStringLiteral("something_went_wrong"));
        co_return;
    }
    if (!controller)
        co_return;
    // The reload is started before the page closes and awaited afterwards, so the user does not
    // wait for it. Nothing below touches the page; onAllSolved is the coroutine's own copy.
    QCoro::Task<> reloading = controller->getImages(bundleName);
    // The window goes at once; the bundle window learns the outcome once the reload is in.
    if (self)
        self->close();
    co_await std::move(reloading);
    if (!controller)
        co_return;
    controller->refreshBundles();
    // The counts come from the reloaded list and not from the carousel, which still holds the
    // pictures it was opened with.
    const QList<PictureEntity> stored = controller->bundleImages.get().value(bundleName);
    const auto solvedCount = std::count_if(stored.cbegin(), stored.cend(),
                                           [](const PictureEntity& p) { return p.isSolved.value_or(false); });
    const auto brokenCount =
        std::count_if(stored.cbegin(), stored.cend(), [](const PictureEntity& p) { return p.broke.value_or(false); });
    // With three pictures marked broken, two solved ones do not trigger the callback and three do.
    // Unset marks count as false on both sides.
    if (solvedCount == brokenCount && onAllSolved)
        onAllSolved();
}

QCoro::Task<> ImagePreviewPage::restore(QPointer<ImagePreviewPage> self, QPointer<BundleController> controller,
                                        QString bundleName, QString pictureName) {
    if (!controller)
        co_return;
    QCoro::Task<bool> restoring = controller->restorePicture(bundleName, pictureName);
    const bool restored = co_await std::move(restoring);
    // Unlike a solve, a restore closes the page on failure too, so m_busy is not reset here.
    if (self)
        self->close();
    if (!restored) {
        AppDialogs::showServerError(QStringLiteral("something_went_wrong"));
        co_return;
    }
    if (controller) {
        // Nobody waits for the reload; the window is gone already.
        QCoro::Task<> reloading = controller->getImages(bundleName);
        Q_UNUSED(reloading);
    }
}

void ImagePreviewPage::close() {
    // This method hides QWidget::close(), so the back button and the coroutines close the
    // surrounding dialog and not just this widget.
    AppDialogs::close(this);
}

void ImagePreviewPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // A window that was not active yet hands the focus to the dialog once it opened; take it
    // back when the opening is done.
    QTimer::singleShot(0, this, [this] {
        // Focus that already sits on a control inside the page is left there. With the page as its
        // context, the timer does nothing once the page is gone.
        if (!isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
    });
}

void ImagePreviewPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ImagePreviewPage::relayout() {
    // The carousel covers the whole page, also beneath the controls; its insets keep the pictures
    // clear of them. That is why the bar and buttons are raised below.
    m_carousel->setGeometry(rect());
    m_topBar->setGeometry(0, 0, width(), PreviewTopBar::barHeight);
    // In a page 1000 wide and 800 high the rotate button lands at 477, 634, and the arrows at 20
    // and 934 across, 377 down.
    m_rotate->move((width() - kButtonSide) / 2, height() - rotateButtonBottom - kButtonSide);
    const int arrowTop = (height() - kButtonSide) / 2;
    m_previous->move(arrowMargin, arrowTop);
    m_next->move(width() - arrowMargin - kButtonSide, arrowTop);
    m_topBar->raise();
    m_rotate->raise();
    m_previous->raise();
    m_next->raise();
}
