#pragma once

#include "presentation/views/annotation/paint_mode.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;
class ColorSwatchButton;

namespace annotation {
class Controller;
}

// The editor's row of controls, right-aligned: mode menu, colour menu, brush-size menu, undo,
// redo, clear and, for zoomable pictures, the zoom control. All reachable by Tab; the menus
// open with Space or Return and are walked with the arrow keys.
class AnnotationControlsRow : public QWidget {
    Q_OBJECT
public:
    // The fourteen colours offered, in menu order.
    static const QList<QRgb>& colors();
    static constexpr int minWidth = 2;
    static constexpr int maxWidth = 40;
    static constexpr int widthStep = 2;

    AnnotationControlsRow(annotation::Controller& controller, bool zoomable, QWidget* parent = nullptr);

    QToolButton* modeButton() const { return m_modeButton; }
    QToolButton* colorButton() const { return m_colorButton; }
    QToolButton* brushButton() const { return m_brushButton; }
    QToolButton* undoButton() const { return m_undoButton; }
    QToolButton* redoButton() const { return m_redoButton; }
    QToolButton* clearButton() const { return m_clearButton; }
    QMenu* modeMenu() const { return m_modeMenu; }
    QMenu* colorMenu() const { return m_colorMenu; }
    QMenu* brushMenu() const { return m_brushMenu; }
    QSlider* brushSlider() const { return m_slider; }
    QList<ColorSwatchButton*> swatches() const { return m_swatches; }
    QAction* modeAction(annotation::PaintMode mode) const;

    // The zoom shown next to the zoom buttons.
    void showZoom(double zoom);

signals:
    void modeChosen(annotation::PaintMode mode);
    void zoomInRequested();
    void zoomOutRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* makeButton(const QString& objectName);
    void buildModeMenu();
    void buildColorMenu();
    void buildBrushMenu();
    void refresh();
    void retranslate();

    annotation::Controller& m_controller;
    QToolButton* m_modeButton = nullptr;
    QToolButton* m_colorButton = nullptr;
    QToolButton* m_brushButton = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_redoButton = nullptr;
    QToolButton* m_clearButton = nullptr;
    QToolButton* m_zoomOutButton = nullptr;
    QToolButton* m_zoomInButton = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QMenu* m_modeMenu = nullptr;
    QMenu* m_colorMenu = nullptr;
    QMenu* m_brushMenu = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_widthLabel = nullptr;
    QList<QAction*> m_modeActions;
    QList<ColorSwatchButton*> m_swatches;
    std::optional<annotation::PaintMode> m_shownMode;
    std::optional<QColor> m_shownColor;
};
