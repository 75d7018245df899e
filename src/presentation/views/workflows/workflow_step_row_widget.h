#pragma once

#include "models/modules/workflow/workflow_picture_entity.h"

#include <QPoint>
#include <QWidget>

class PictureWidget;
class QMimeData;
class StepIndexesWidget;

// One step of the step column: its number badge and its picture tile (no name, orange border
// when selected). A click or Enter/Space selects it. A saved step can be dragged onto another
// (its place shows an empty box meanwhile; the row under the pointer shows where it lands) or
// moved with Ctrl+Up / Ctrl+Down; a step not saved yet stays where it is.
class WorkflowStepRowWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr auto mimeType = "application/x-zelmo-workflow-step";
    static const QColor dropLineColor;

    enum class DropHint { none, above, below };

    WorkflowStepRowWidget(int index, const WorkflowPictureEntity& step, bool selected,
                          QWidget* parent = nullptr);

    int index() const { return m_index; }
    const WorkflowPictureEntity& step() const { return m_step; }
    bool isSelected() const { return m_selected; }
    bool isDraggable() const { return !m_step.name.isEmpty(); }
    PictureWidget* tile() const { return m_tile; }
    StepIndexesWidget* badge() const { return m_badge; }
    // The empty box shown at the place of the step being dragged.
    bool isPlaceholderShown() const { return m_placeholder; }
    void setPlaceholderShown(bool shown);
    DropHint dropHint() const { return m_dropHint; }

    // What a drag of the step at `index` carries.
    static QMimeData* mimeFor(int index);
    // The index a drag carries; -1 when it is no step of this list.
    static int indexOf(const QMimeData* mime);

Q_SIGNALS:
    void activated(int index);
    void moveRequested(int from, int to);
    // Up/Down: the neighbouring step should take the keyboard focus.
    void focusStepRequested(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void startDrag();
    void setDropHint(DropHint hint);

    int m_index;
    WorkflowPictureEntity m_step;
    bool m_selected;
    StepIndexesWidget* m_badge;
    PictureWidget* m_tile;
    bool m_placeholder = false;
    DropHint m_dropHint = DropHint::none;
    QPoint m_pressAt;
    bool m_pressed = false;
};
