#include "presentation/views/bundles/preview_top_bar.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/fade_visibility.h"
#include "presentation/views/bundles/picture_info_panel.h"
#include "presentation/views/bundles/preview_hover_control.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
constexpr int kPillHeight = 50;
constexpr int kSolveWidth = 180;
constexpr int kTagWidth = 120;
constexpr int kSideMargin = 20;
constexpr int kSpacing = 10;

SimpleButtonWidget* pill(const QColor& color, std::function<void()> onTap, std::optional<int> width,
                         const char* name) {
    const bool acts = bool(onTap);
    auto* button = new SimpleButtonWidget({.onTap = std::move(onTap), .color = color, .width = width});
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(kPillHeight);
    if (!acts) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::ArrowCursor);
    }
    return button;
}
} // namespace

const QColor PreviewTopBar::green = AppColors::solvedGreen;
const QColor PreviewTopBar::paleGreen = AppColors::withAlpha(AppColors::solvedGreen, 0x80);
const QColor PreviewTopBar::red = AppColors::brokenRed;

PreviewTopBar::PreviewTopBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("previewTopBar"));
    setFixedHeight(barHeight);

    m_back = new RoundIconWidget({AppSvg::backIcon(Qt::black), [this] { Q_EMIT backPressed(); }});
    m_back->setObjectName(QStringLiteral("previewBack"));

    const auto restore = [this] { Q_EMIT restorePressed(); };
    m_restoreButton = pill(green, restore, std::nullopt, "restorePictureButton");
    m_restore = new PreviewHoverControl({AppSvg::restoreTrash(), paleGreen, restore}, m_restoreButton);
    m_restore->setObjectName(QStringLiteral("restoreControl"));

    const auto solve = [this] { Q_EMIT solvePressed(); };
    m_solveButton = pill(green, solve, kSolveWidth, "solvePictureButton");
    m_solve = new PreviewHoverControl({AppSvg::checkIcon(Qt::white), paleGreen, solve}, m_solveButton);
    m_solve->setObjectName(QStringLiteral("solveControl"));

    m_brokenLabel = pill(red, {}, kTagWidth, "brokenTagLabel");
    m_broken = new PreviewHoverControl({AppSvg::productDamageIcon(), red}, m_brokenLabel);
    m_broken->setObjectName(QStringLiteral("brokenTag"));

    m_solvedLabel = pill(green, {}, kTagWidth, "solvedTagLabel");
    m_solved = new PreviewHoverControl({AppSvg::solve(), green}, m_solvedLabel);
    m_solved->setObjectName(QStringLiteral("solvedTag"));

    m_panel = new PictureInfoPanel;
    // The panel drops down from the icon rather than spreading over the window's top edge.
    m_info = new PreviewHoverControl(
        {.icon = AppSvg::info(), .placement = {Qt::AlignRight | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop, {}}},
        m_panel);
    m_info->setObjectName(QStringLiteral("infoControl"));

    m_copy = new RoundIconWidget({AppSvg::copy(Qt::black), [this] { Q_EMIT copyPressed(); }});
    m_copy->setObjectName(QStringLiteral("previewCopy"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(m_back);
    layout->addStretch(1);
    for (QWidget* control : {static_cast<QWidget*>(m_restore), static_cast<QWidget*>(m_solve),
                             static_cast<QWidget*>(m_broken), static_cast<QWidget*>(m_solved),
                             static_cast<QWidget*>(m_info), static_cast<QWidget*>(m_copy)})
        layout->addWidget(control);

    m_restoreFade = new FadeVisibility(m_restore, fadeMillis);
    m_solveFade = new FadeVisibility(m_solve, solveFadeMillis);
    m_brokenFade = new FadeVisibility(m_broken, fadeMillis);
    m_solvedFade = new FadeVisibility(m_solved, fadeMillis);
    setPicture({}, false);
    retranslate();
}

void PreviewTopBar::setPicture(const PictureEntity& picture, bool animated) {
    const bool named = !picture.name.isEmpty();
    m_restoreFade->setShown(named && picture.isArchived(), animated);
    // Absent means the picture never needed solving; only an explicit false asks for it.
    m_solveFade->setShown(named && picture.isSolved == false, animated);
    m_brokenFade->setShown(picture.isBroken(), animated);
    m_solvedFade->setShown(picture.isSolvedBroken(), animated);
    m_panel->setPicture(picture);
}

bool PreviewTopBar::offers(const PreviewHoverControl* control) const {
    if (control == m_restore)
        return m_restoreFade->isShown();
    if (control == m_solve)
        return m_solveFade->isShown();
    if (control == m_broken)
        return m_brokenFade->isShown();
    if (control == m_solved)
        return m_solvedFade->isShown();
    return control == m_info;
}

void PreviewTopBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PreviewTopBar::retranslate() {
    m_restoreButton->setLabel(translate("restore_picture"));
    m_solveButton->setLabel(translate("solve_picture"));
    m_brokenLabel->setLabel(translate("broken"));
    m_solvedLabel->setLabel(translate("solved"));
}
