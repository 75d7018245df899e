#include "presentation/views/annotation/history_command.h"

#include "presentation/views/annotation/controller.h"

namespace annotation {

HistoryCommand::HistoryCommand(Controller& controller, Kind kind) : m_controller(controller), m_kind(kind) {}

std::unique_ptr<HistoryCommand> HistoryCommand::add(Controller& controller, PaintInfo info) {
    std::unique_ptr<HistoryCommand> command(new HistoryCommand(controller, Kind::add));
    command->m_after = std::move(info);
    return command;
}

std::unique_ptr<HistoryCommand> HistoryCommand::replace(Controller& controller, int index, PaintInfo before,
                                                        PaintInfo after, Kind kind) {
    std::unique_ptr<HistoryCommand> command(new HistoryCommand(controller, kind));
    command->m_index = index;
    command->m_before = std::move(before);
    command->m_after = std::move(after);
    return command;
}

std::unique_ptr<HistoryCommand> HistoryCommand::remove(Controller& controller, int index) {
    std::unique_ptr<HistoryCommand> command(new HistoryCommand(controller, Kind::remove));
    command->m_index = index;
    command->m_before = controller.paintHistory().at(index);
    return command;
}

std::unique_ptr<HistoryCommand> HistoryCommand::reset(Controller& controller, QList<PaintInfo> after) {
    std::unique_ptr<HistoryCommand> command(new HistoryCommand(controller, Kind::reset));
    command->m_listBefore = controller.paintHistory();
    command->m_listAfter = std::move(after);
    return command;
}

void HistoryCommand::redo() {
    QList<PaintInfo>& history = m_controller.mutableHistory();
    switch (m_kind) {
    case Kind::add:
        history.append(m_after);
        m_controller.historyMutated(Controller::Change::append);
        return;
    case Kind::replace:
    case Kind::restyle:
        history[m_index] = m_after;
        break;
    case Kind::remove:
        history.removeAt(m_index);
        break;
    case Kind::reset:
        history = m_listAfter;
        break;
    }
    m_controller.historyMutated(Controller::Change::other);
}

void HistoryCommand::undo() {
    QList<PaintInfo>& history = m_controller.mutableHistory();
    switch (m_kind) {
    case Kind::add:
        history.removeLast();
        break;
    case Kind::replace:
    case Kind::restyle:
        history[m_index] = m_before;
        break;
    case Kind::remove:
        history.insert(m_index, m_before);
        break;
    case Kind::reset:
        history = m_listBefore;
        break;
    }
    m_controller.historyMutated(Controller::Change::other);
}

int HistoryCommand::id() const {
    return m_kind == Kind::restyle ? 1 : -1;
}

bool HistoryCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const HistoryCommand*>(other);
    // Only a run of width changes (a slider being dragged) is one step; colour choices stay apart.
    const bool widthOnly = m_before.color == m_after.color && next->m_before.color == next->m_after.color;
    if (next->m_kind != Kind::restyle || next->m_index != m_index || !widthOnly)
        return false;
    m_after = next->m_after;
    return true;
}

} // namespace annotation
