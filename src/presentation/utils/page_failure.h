#pragma once

#include "core/failure.h"
#include "presentation/utils/failure_message.h"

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

    static PageFailure of(const Failure& failure, int page) { return PageFailure{page, FailureMessage::keyOf(failure)}; }
};
