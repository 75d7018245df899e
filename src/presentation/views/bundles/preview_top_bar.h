#pragma once

#include "models/modules/bundle/picture_entity.h"

#include <QWidget>

class FadeVisibility;
class PictureInfoPanel;
class PreviewHoverControl;
class RoundIconWidget;
class SimpleButtonWidget;

// The preview's top bar, left to right: back; then the restore control (archived pictures),
// the solve control (pictures whose solved flag is false, not absent), the red "broken" or the
// green "solved" tag, the information control and the copy button. Controls fade in and out as
// the current picture changes; a picture without a name offers neither restore nor solve.
class PreviewTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 86;
    static constexpr int fadeMillis = 200;
    static constexpr int solveFadeMillis = 150;
    static const QColor green;
    static const QColor paleGreen;
    static const QColor red;

    explicit PreviewTopBar(QWidget* parent = nullptr);

    // Which controls the picture calls for; `animated` false puts them in place at once.
    void setPicture(const PictureEntity& picture, bool animated = true);

    RoundIconWidget* backButton() const { return m_back; }
    PreviewHoverControl* restoreControl() const { return m_restore; }
    PreviewHoverControl* solveControl() const { return m_solve; }
    PreviewHoverControl* brokenTag() const { return m_broken; }
    PreviewHoverControl* solvedTag() const { return m_solved; }
    PreviewHoverControl* infoControl() const { return m_info; }
    PictureInfoPanel* infoPanel() const { return m_panel; }
    RoundIconWidget* copyButton() const { return m_copy; }
    SimpleButtonWidget* restoreButton() const { return m_restoreButton; }
    SimpleButtonWidget* solveButton() const { return m_solveButton; }

    // Whether a control is meant to be seen (also while it is still fading).
    bool offers(const PreviewHoverControl* control) const;

Q_SIGNALS:
    void backPressed();
    void restorePressed();
    void solvePressed();
    void copyPressed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    RoundIconWidget* m_back;
    PreviewHoverControl* m_restore;
    PreviewHoverControl* m_solve;
    PreviewHoverControl* m_broken;
    PreviewHoverControl* m_solved;
    PreviewHoverControl* m_info;
    PictureInfoPanel* m_panel;
    RoundIconWidget* m_copy;
    SimpleButtonWidget* m_restoreButton;
    SimpleButtonWidget* m_solveButton;
    SimpleButtonWidget* m_brokenLabel;
    SimpleButtonWidget* m_solvedLabel;
    FadeVisibility* m_restoreFade;
    FadeVisibility* m_solveFade;
    FadeVisibility* m_brokenFade;
    FadeVisibility* m_solvedFade;
};
