#pragma once

#include "core/api_failure.h"
#include "core/failure.h"

#include <QString>

// A page of a paged list that could not be loaded, as a screen shows it: the translation key
// of the failure and the page that retry() asks for again.
struct PageFailure {
    int page = 1;
    QString messageKey;

    bool operator==(const PageFailure&) const = default;

    QString toString() const {
        return QStringLiteral("PageFailure(page: %1, messageKey: %2)").arg(page).arg(messageKey);
    }

    // A server refusal keeps its own key; anything else (a local failure, a refusal without a
    // key) is the generic message, so a screen always has a key to translate.
    static PageFailure of(const Failure& failure, int page) {
        const auto* api = dynamic_cast<const ApiFailure*>(&failure);
        const QString key = api ? api->messageKey() : QString();
        return PageFailure{page, key.isEmpty() ? QStringLiteral("something_went_wrong") : key};
    }
};
