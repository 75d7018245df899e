#pragma once

#include "presentation/views/annotation/paint_info.h"

#include <QUndoCommand>

namespace annotation {

class Controller;

// One undoable edit of the finished annotations. Replacing and removing remember the entry
// at one index; resetting (clear, restore) remembers the whole list before and after.
// Restyles of the same entry in a row (a slider's run) merge into one step.
class HistoryCommand : public QUndoCommand {
public:
    enum class Kind { add, replace, restyle, remove, reset };

    static std::unique_ptr<HistoryCommand> add(Controller& controller, PaintInfo info);
    static std::unique_ptr<HistoryCommand> replace(Controller& controller, int index, PaintInfo before,
                                                   PaintInfo after, Kind kind = Kind::replace);
    static std::unique_ptr<HistoryCommand> remove(Controller& controller, int index);
    static std::unique_ptr<HistoryCommand> reset(Controller& controller, QList<PaintInfo> after);

    Kind kind() const { return m_kind; }
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    HistoryCommand(Controller& controller, Kind kind);

    Controller& m_controller;
    Kind m_kind;
    int m_index = -1;
    PaintInfo m_before;
    PaintInfo m_after;
    QList<PaintInfo> m_listBefore;
    QList<PaintInfo> m_listAfter;
};

} // namespace annotation
