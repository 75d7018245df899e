#pragma once

#include "models/modules/bundle/picture_entity.h"

#include <QMargins>
#include <QPointF>
#include <QWidget>

class AuthorizedImage;
class QLabel;

// One page of the preview: the picture (high quality) in a square box with rounded corners,
// turned clockwise by quarter turns, zoomable between half and five times its size with the
// wheel, and movable by dragging while it is larger than its box; the name under it. The page
// keeps `insets` free along its edges for the controls lying over it.
class PreviewPictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal minZoom = 0.5;
    static constexpr qreal maxZoom = 5.0;
    static constexpr qreal zoomStep = 1.25;
    static constexpr int cornerRadius = 20;
    static constexpr int nameGap = 12;

    PreviewPictureView(PictureEntity picture, QMargins insets, QWidget* parent = nullptr);

    const PictureEntity& picture() const { return m_picture; }
    AuthorizedImage* image() const { return m_image; }
    QLabel* nameLabel() const { return m_name; }
    QRect pictureBox() const { return m_box; }

    int quarterTurns() const { return m_quarterTurns; }
    void setQuarterTurns(int quarterTurns);

    qreal zoom() const { return m_zoom; }
    // Clamped to minZoom..maxZoom; the picture stays centred on the same spot.
    void setZoom(qreal zoom);
    void zoomIn() { setZoom(m_zoom * zoomStep); }
    void zoomOut() { setZoom(m_zoom / zoomStep); }
    // How far the zoomed picture is moved from the box's centre.
    QPointF pan() const { return m_pan; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    void setPan(QPointF pan);
    void updateCursor();

    PictureEntity m_picture;
    QMargins m_insets;
    AuthorizedImage* m_image;
    QLabel* m_name;
    QRect m_box;
    int m_quarterTurns = 0;
    qreal m_zoom = 1.0;
    QPointF m_pan;
    bool m_dragging = false;
    QPointF m_dragFrom;
};
