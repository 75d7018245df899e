#pragma once

#include "presentation/views/annotation/paint_info.h"

#include <QObject>
#include <QPen>
#include <QSize>
#include <functional>
#include <memory>

class QUndoStack;

namespace annotation {

class HistoryCommand;

// The model of one open editor: the chosen colour, width and mode, the finished annotations
// with one undo stack of edits, the drag in progress and the selected shape. Every operation
// that changes something emits `changed()` once; edits of the finished annotations also emit
// `historyChanged()` (before `changed()`), and those that are undoable steps `edited()`.
class Controller : public QObject {
    Q_OBJECT
public:
    static constexpr double initialStrokeWidth = 4.0;
    static constexpr QRgb initialColor = 0xFFF44336;

    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

    // (width + height) div 1000 when the sum exceeds 1000, else 1: wider strokes on big pictures.
    static int strokeMultiplierFor(QSize pictureSize);

    PaintMode mode() const { return m_mode; }
    void setMode(PaintMode mode);
    QColor color() const { return m_color; }
    // Also recolours the selected shape (one undoable step).
    void setColor(const QColor& color);
    double strokeWidth() const { return m_strokeWidth; }
    // Also gives the selected shape the new width; a slider's run of changes is one step.
    void setStrokeWidth(double width);
    int strokeMultiplier() const { return m_strokeMultiplier; }
    void update(std::optional<int> strokeMultiplier = std::nullopt);
    double scaledStrokeWidth() const { return m_strokeWidth * m_strokeMultiplier; }
    // The paint of the shape being drawn.
    QPen brush() const;

    const QList<PaintInfo>& paintHistory() const { return m_history; }
    // Bumped by every change of the finished annotations, live ones included.
    quint64 historyRevision() const { return m_revision; }
    // Bumped by every change other than appending or reshaping the entry of the live edit:
    // while it stays, the other entries drawn so far are unchanged and only newer ones need
    // drawing.
    quint64 prefixRevision() const { return m_prefixRevision; }

    // Undoable edits of the finished annotations.
    void addPaintInfo(PaintInfo info);
    void replacePaintInfo(int index, PaintInfo info);
    void removePaintInfo(int index);
    void clear();
    void restore(QList<PaintInfo> history);
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // A drag that reshapes one finished annotation: shown as it goes, one undoable step when
    // committed, and put back as it was when cancelled.
    void beginLiveEdit(int index);
    void setLiveEdit(PaintInfo info);
    bool isLiveEditing() const { return m_liveIndex.has_value(); }
    std::optional<int> liveEditIndex() const { return m_liveIndex; }
    void commitLiveEdit();
    bool cancelLiveEdit();

    // The drag in progress.
    const QList<std::optional<QPointF>>& offsets() const { return m_offsets; }
    void addOffsets(std::optional<QPointF> point);
    void clearOffsets();
    std::optional<QPointF> start() const { return m_start; }
    std::optional<QPointF> end() const { return m_end; }
    void setStart(std::optional<QPointF> point);
    void setEnd(std::optional<QPointF> point);
    void resetStartAndEnd();
    bool inProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress);

    // Text mode with a text annotation to move.
    bool onTextUpdateMode() const;
    // The newest text annotation, or -1.
    int latestTextIndex() const;

    std::optional<int> selectedIndex() const { return m_selected; }
    void select(std::optional<int> index);

signals:
    void changed();
    void historyChanged();
    void edited();

private:
    friend class HistoryCommand;
    // Called by the commands, which change the history through these.
    QList<PaintInfo>& mutableHistory() { return m_history; }
    enum class Change { append, live, other };
    void historyMutated(Change change);
    void push(std::unique_ptr<HistoryCommand> command);
    void onStack(const std::function<void()>& operation);
    void restyleSelection(const QColor& color, double scaledWidth);

    PaintMode m_mode = PaintMode::freeStyle;
    QColor m_color = QColor::fromRgba(initialColor);
    double m_strokeWidth = initialStrokeWidth;
    int m_strokeMultiplier = 1;
    QList<PaintInfo> m_history;
    quint64 m_revision = 0;
    quint64 m_prefixRevision = 0;
    std::unique_ptr<QUndoStack> m_undo;
    QList<std::optional<QPointF>> m_offsets;
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_end;
    bool m_inProgress = false;
    std::optional<int> m_selected;
    std::optional<int> m_liveIndex;
    bool m_onStack = false;
    bool m_notifyPending = false;
    PaintInfo m_liveOriginal;
};

} // namespace annotation
