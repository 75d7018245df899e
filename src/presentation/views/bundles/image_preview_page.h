#pragma once

#include "models/modules/bundle/bundle_type.h"
#include "models/modules/bundle/picture_entity.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class BundleController;
class FadeVisibility;
class PictureCarousel;
class PreviewTopBar;
class TurningIconButton;

// A bundle's pictures one at a time, large: paging (arrows, Left/Right), zoom (wheel, + and −),
// a rotation shared by all pictures (rotate button, R), who added the picture and when, copying
// it (Ctrl+C), solving a broken picture and restoring an archived one. It works on the list it
// was given; reloads while it is open do not change what it shows.
//
// Shown through AppDialogs::openWindowPopUp (content padding 0, no title). It takes the keyboard
// focus when shown. It closes its own window with AppDialogs::close(this) -- back, a solve or a
// restore; Escape and a click beside the window are the window's own (DialogRoute) closing.
class ImagePreviewPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int rotateButtonBottom = 120;
    static constexpr int rotateTurnDegrees = 120;
    static constexpr int rotateTurnMillis = 400;
    static constexpr int arrowFadeMillis = 200;
    static constexpr int arrowMargin = 20;

    ImagePreviewPage(BundleController& controller, QList<PictureEntity> pictures, int position, BundleType type,
                     QString bundleName, std::function<void()> onAllSolved, QWidget* parent = nullptr);

    BundleType type() const { return m_type; }
    const QString& bundleName() const { return m_bundleName; }
    PictureCarousel* carousel() const { return m_carousel; }
    PreviewTopBar* topBar() const { return m_topBar; }
    TurningIconButton* rotateButton() const { return m_rotate; }
    TurningIconButton* previousArrow() const { return m_previous; }
    TurningIconButton* nextArrow() const { return m_next; }
    // Whether an arrow is meant to be seen (also while it fades).
    bool offersPrevious() const;
    bool offersNext() const;

    int currentPosition() const;
    // Quarter turns clockwise, 0..3.
    int quarterTurns() const { return m_quarterTurns; }

    void rotate();
    void zoomIn();
    void zoomOut();
    void copyCurrent();
    void solveCurrent();
    void restoreCurrent();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QCoro::Task<> solve(QPointer<ImagePreviewPage> self, QPointer<BundleController> controller,
                               QString bundleName, QString pictureName, std::function<void()> onAllSolved);
    static QCoro::Task<> restore(QPointer<ImagePreviewPage> self, QPointer<BundleController> controller,
                                 QString bundleName, QString pictureName);
    void addShortcuts();
    void onCurrentChanged(bool animated);
    void relayout();
    void close();

    QPointer<BundleController> m_controller;
    BundleType m_type;
    QString m_bundleName;
    std::function<void()> m_onAllSolved;
    PictureCarousel* m_carousel;
    PreviewTopBar* m_topBar;
    TurningIconButton* m_rotate;
    TurningIconButton* m_previous;
    TurningIconButton* m_next;
    FadeVisibility* m_previousFade;
    FadeVisibility* m_nextFade;
    int m_quarterTurns = 0;
    bool m_busy = false;
};
