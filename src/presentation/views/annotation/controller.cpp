#include "presentation/views/annotation/controller.h"

#include "presentation/views/annotation/history_command.h"

#include <QUndoStack>

namespace annotation {

Controller::Controller(QObject* parent) : QObject(parent), m_undo(std::make_unique<QUndoStack>()) {}

Controller::~Controller() = default;

int Controller::strokeMultiplierFor(QSize pictureSize) {
    const int sum = pictureSize.width() + pictureSize.height();
    return sum > 1000 ? sum / 1000 : 1;
}

void Controller::setMode(PaintMode mode) {
    m_mode = mode;
    if (mode != PaintMode::select)
        m_selected.reset();
    emit changed();
}

void Controller::setColor(const QColor& color) {
    m_color = color;
    if (m_selected) {
        restyleSelection(color, m_history.at(*m_selected).strokeWidth);
        return;
    }
    emit changed();
}

void Controller::setStrokeWidth(double width) {
    m_strokeWidth = width;
    if (m_selected) {
        restyleSelection(m_history.at(*m_selected).color, scaledStrokeWidth());
        return;
    }
    emit changed();
}

void Controller::restyleSelection(const QColor& color, double scaledWidth) {
    const int index = *m_selected;
    PaintInfo after = m_history.at(index);
    after.color = color;
    after.strokeWidth = scaledWidth;
    if (after == m_history.at(index)) {
        emit changed();
        return;
    }
    push(HistoryCommand::replace(*this, index, m_history.at(index), std::move(after),
                                 HistoryCommand::Kind::restyle));
}

void Controller::update(std::optional<int> strokeMultiplier) {
    if (strokeMultiplier)
        m_strokeMultiplier = *strokeMultiplier;
    emit changed();
}

QPen Controller::brush() const {
    QPen pen(m_color, scaledStrokeWidth());
    pen.setStyle(Qt::SolidLine);
    return pen;
}

void Controller::push(std::unique_ptr<HistoryCommand> command) {
    // The stack owns what it is given; a command merged into the one before is deleted by it.
    onStack([&] { m_undo->push(command.release()); });
}

void Controller::onStack(const std::function<void()>& operation) {
    // The stack runs a command before it counts it, so listeners hear of the change only once
    // the stack is settled (and canUndo/canRedo tell the truth).
    m_onStack = true;
    operation();
    m_onStack = false;
    if (std::exchange(m_notifyPending, false)) {
        emit historyChanged();
        emit changed();
    }
    emit edited();
}

void Controller::historyMutated(Change change) {
    ++m_revision;
    if (change == Change::other)
        ++m_prefixRevision;
    if (m_selected && *m_selected >= m_history.size())
        m_selected.reset();
    if (m_onStack) {
        m_notifyPending = true;
        return;
    }
    emit historyChanged();
    emit changed();
}

void Controller::addPaintInfo(PaintInfo info) {
    commitLiveEdit();
    push(HistoryCommand::add(*this, std::move(info)));
}

void Controller::replacePaintInfo(int index, PaintInfo info) {
    if (index < 0 || index >= m_history.size() || m_history.at(index) == info)
        return;
    commitLiveEdit();
    push(HistoryCommand::replace(*this, index, m_history.at(index), std::move(info)));
}

void Controller::removePaintInfo(int index) {
    if (index < 0 || index >= m_history.size())
        return;
    cancelLiveEdit();
    if (m_selected == index)
        m_selected.reset();
    push(HistoryCommand::remove(*this, index));
}

void Controller::clear() {
    if (m_history.isEmpty())
        return;
    cancelLiveEdit();
    m_selected.reset();
    push(HistoryCommand::reset(*this, {}));
}

void Controller::restore(QList<PaintInfo> history) {
    cancelLiveEdit();
    m_selected.reset();
    push(HistoryCommand::reset(*this, std::move(history)));
}

bool Controller::canUndo() const {
    return m_undo->canUndo();
}

bool Controller::canRedo() const {
    return m_undo->canRedo();
}

void Controller::undo() {
    cancelLiveEdit();
    if (!m_undo->canUndo())
        return;
    onStack([this] { m_undo->undo(); });
}

void Controller::redo() {
    cancelLiveEdit();
    if (!m_undo->canRedo())
        return;
    onStack([this] { m_undo->redo(); });
}

void Controller::beginLiveEdit(int index) {
    cancelLiveEdit();
    if (index < 0 || index >= m_history.size())
        return;
    m_liveIndex = index;
    m_liveOriginal = m_history.at(index);
}

void Controller::setLiveEdit(PaintInfo info) {
    if (!m_liveIndex)
        return;
    m_history[*m_liveIndex] = std::move(info);
    historyMutated(Change::live);
}

void Controller::commitLiveEdit() {
    if (!m_liveIndex)
        return;
    const int index = *m_liveIndex;
    m_liveIndex.reset();
    PaintInfo after = m_history.at(index);
    if (after == m_liveOriginal)
        return;
    // The history already shows the result; the command's first redo writes the same again.
    push(HistoryCommand::replace(*this, index, m_liveOriginal, std::move(after)));
}

bool Controller::cancelLiveEdit() {
    if (!m_liveIndex)
        return false;
    const int index = *m_liveIndex;
    m_liveIndex.reset();
    if (m_history.at(index) != m_liveOriginal) {
        m_history[index] = m_liveOriginal;
        historyMutated(Change::other);
    }
    return true;
}

void Controller::addOffsets(std::optional<QPointF> point) {
    m_offsets.append(point);
    emit changed();
}

void Controller::clearOffsets() {
    m_offsets.clear();
    emit changed();
}

void Controller::setStart(std::optional<QPointF> point) {
    m_start = point;
    emit changed();
}

void Controller::setEnd(std::optional<QPointF> point) {
    m_end = point;
    emit changed();
}

void Controller::resetStartAndEnd() {
    m_start.reset();
    m_end.reset();
    emit changed();
}

void Controller::setInProgress(bool inProgress) {
    m_inProgress = inProgress;
    emit changed();
}

bool Controller::onTextUpdateMode() const {
    return m_mode == PaintMode::text && latestTextIndex() >= 0;
}

int Controller::latestTextIndex() const {
    for (int i = int(m_history.size()) - 1; i >= 0; --i) {
        if (m_history.at(i).mode == PaintMode::text)
            return i;
    }
    return -1;
}

void Controller::select(std::optional<int> index) {
    if (index && (*index < 0 || *index >= m_history.size()))
        index.reset();
    m_selected = index;
    emit changed();
}

} // namespace annotation
