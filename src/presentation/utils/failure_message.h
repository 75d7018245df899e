#pragma once

#include "core/api_failure.h"
#include "core/failure.h"

#include <QString>

// What a screen says about a failure: a server refusal keeps its own translation key; anything
// else (a local failure, a refusal without a key) is the generic message, so there is always a
// key to translate.
class FailureMessage {
public:
    static QString keyOf(const Failure& failure) {
        const auto* api = dynamic_cast<const ApiFailure*>(&failure);
        const QString key = api ? api->messageKey() : QString();
        return key.isEmpty() ? generic() : key;
    }
    // The message of a failure that has no key of its own.
    static QString generic() { return QStringLiteral("something_went_wrong"); }
};
