#include "presentation/views/bundles/archive_page.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/one_request_at_a_time.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/picture_grid_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kActive = Qt::black;
const QColor kInactive = QColor::fromRgba(0xFFB0B0B0);
const QColor kTitle = AppColors::darkGrey;
} // namespace

ArchivePage::ArchivePage(BundleController& controller, QString bundleName, QWidget* parent)
    : QWidget(parent), m_controller(&controller), m_bundleName(std::move(bundleName)) {
    setObjectName(QStringLiteral("archivePage"));
    m_requests = new OneRequestAtATime(this);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<ArchivePage> self(this);
    m_back = new RoundIconWidget({AppSvg::backIcon(), [self] { if (self) AppDialogs::close(self); }, {}},
                                 std::nullopt, std::nullopt, header);
    m_back->setObjectName(QStringLiteral("archiveBackButton"));
    row->addWidget(m_back);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("archiveTitle"));
    TextStyles::apply(m_title, TextStyles::avenir30().bold().withColor(kTitle));
    row->addWidget(m_title);
    row->addStretch(1);
    column->addWidget(header);

    m_grid = new PictureGridWidget(PictureGridWidget::Mode::mark, this);
    column->addWidget(m_grid, 1);
    connect(m_grid, &PictureGridWidget::selectionChanged, this, &ArchivePage::updateButton);

    m_restore = new SimpleButtonWidget({.onTap = [self] { if (self) self->restoreSelected(); },
                                        .color = kInactive,
                                        .width = restoreWidth},
                                       this);
    m_restore->setObjectName(QStringLiteral("restoreSelectedButton"));
    column->addSpacing(12);
    column->addWidget(m_restore, 0, Qt::AlignHCenter);

    controller.trashedImages.watch(this, [this](const auto&) { showPictures(); });
    retranslate();
    updateButton();
    controller.getImages(m_bundleName, true);
}

void ArchivePage::showPictures() {
    if (!m_controller)
        return;
    const QList<PictureEntity> pictures = m_controller->trashedImages.get().value(m_bundleName);
    if (pictures != m_grid->pictures())
        m_grid->setPictures(pictures);
    updateButton();
}

void ArchivePage::updateButton() {
    const bool any = !m_grid->selection().isEmpty();
    m_restore->setColors(any ? kActive : kInactive, Qt::white);
}

void ArchivePage::restoreSelected() {
    if (m_grid->selection().isEmpty() || m_requests->isBusy())
        return;
    restore(QPointer<ArchivePage>(this), m_grid->selection().names());
}

QCoro::Task<> ArchivePage::restore(QPointer<ArchivePage> self, QStringList names) {
    if (!self || !self->m_controller)
        co_return;
    QPointer<BundleController> controller = self->m_controller;
    const QString bundleName = self->m_bundleName;
    const bool everything = names.size() >= self->m_grid->pictures().size();
    OneRequestAtATime::Start start = [controller, bundleName, names] {
        return controller->unarchivePictures(bundleName, names);
    };
    // Refused: the archive and its marks stay, so the user can try again.
    QCoro::Task<bool> accepted = OneRequestAtATime::run(self->m_requests, std::move(start));
    if (!co_await std::move(accepted) || !controller)
        co_return;
    // The archive button goes only once the archive really is empty.
    if (everything)
        controller->bundleHasTrashed.set(false);
    controller->refreshBundles();
    if (self)
        AppDialogs::close(self);
    co_await controller->getImages(bundleName);
    if (controller)
        co_await controller->getImages(bundleName, true);
}

void ArchivePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    QMetaObject::invokeMethod(this, [self = QPointer<ArchivePage>(this)] {
        if (self)
            self->m_grid->focusFirstTile();
    }, Qt::QueuedConnection);
}

void ArchivePage::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Enter restores from anywhere in the archive.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() & Qt::ControlModifier) {
        restoreSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ArchivePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ArchivePage::retranslate() {
    m_title->setText(translate("archive"));
    m_restore->setLabel(translate("restore_deleted_photos"));
    m_back->setToolTip(translate("back"));
    m_back->setAccessibleName(translate("back"));
}
