#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <memory>
#include <optional>

namespace annotation {
class Controller;
class DrawImage;
class Gestures;
} // namespace annotation

// The picture area of the annotation editor: the picture fitted to the panel (top-left
// aligned), zoomable from 1x to 2.4x around the pointer (Ctrl+wheel or setZoom) and panned by
// the wheel, the scroll bars, the middle button or Space+drag. A plain left drag always draws
// (or, with the select tool, picks and moves); every pointer position is mapped back through
// the zoom, the pan and the fit scale to picture pixels.
class AnnotationCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double minZoom = 1.0;
    static constexpr double maxZoom = 2.4;
    // How far (screen pixels) a click may miss a shape or a handle.
    static constexpr double pickTolerance = 6.0;
    static constexpr int handleSize = 9;

    explicit AnnotationCanvas(annotation::Controller& controller, QWidget* parent = nullptr);
    ~AnnotationCanvas() override;

    // Shows `drawImage` (owned by the editor); zoom only when `zoomable`.
    void setPicture(annotation::DrawImage* drawImage, bool zoomable);
    bool hasPicture() const { return m_drawImage != nullptr; }

    double fitScale() const;
    double zoom() const { return m_zoom; }
    // Zooms keeping the picture point under `viewAnchor` (viewport pixels) in place; the
    // viewport's top-left when none is given.
    void setZoom(double zoom, std::optional<QPointF> viewAnchor = std::nullopt);
    double displayScale() const { return fitScale() * m_zoom; }
    QPoint pan() const;
    void setPan(QPoint pan);
    QPointF toPicture(QPointF viewPoint) const;
    QPointF toView(QPointF picturePoint) const;

    // One frame of the viewport, as paintEvent draws it.
    void paintFrame(QPainter& painter, const QRect& exposed);
    bool cancelInteraction();
    bool isPanning() const { return m_panFrom.has_value(); }

signals:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollBars();
    void updateCursor();
    void paintSelection(QPainter& painter);
    const QImage& viewImage();

    annotation::Controller& m_controller;
    annotation::DrawImage* m_drawImage = nullptr;
    std::unique_ptr<annotation::Gestures> m_gestures;
    bool m_zoomable = false;
    double m_zoom = 1.0;
    bool m_spaceHeld = false;
    std::optional<QPoint> m_panFrom;
    QPoint m_panStart;
    // The composed picture scaled to the shown size, remade when either changes.
    QImage m_viewImage;
    quint64 m_viewRevision = ~quint64(0);
};
