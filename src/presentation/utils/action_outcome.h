#pragma once

#include <QString>

// How a user's action that a controller may also turn down ended: `done`, `failed` with the
// message key the screen shows (FailureMessage::keyOf), or `ignored` -- nothing was sent because
// an earlier one is still on its way, a cooldown runs or the screen went meanwhile. Actions that
// are never turned down yield just the key (empty on success).
struct ActionOutcome {
    enum class Kind { done, failed, ignored };

    Kind kind = Kind::done;
    QString message;

    static ActionOutcome done() { return {Kind::done, {}}; }
    static ActionOutcome failed(QString message) { return {Kind::failed, std::move(message)}; }
    static ActionOutcome ignored() { return {Kind::ignored, {}}; }

    bool isDone() const { return kind == Kind::done; }
    bool isFailed() const { return kind == Kind::failed; }
    bool operator==(const ActionOutcome&) const = default;
};
