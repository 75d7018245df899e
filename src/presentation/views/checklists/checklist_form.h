#pragma once

#include "models/modules/checklist/checklist.h"

#include <QString>
#include <optional>

// What the checklist details dialog holds, and the check of a submit. Only the inputs of the
// mode on show count: a job checklist needs a job number of at least three characters and a
// quantity from 1 to 100 and is sent without serial number; a lost-checklist request needs a
// serial number of at least three characters and is sent without job number, quantity and
// used flag. Text hidden by the switch is kept for when the user switches back, never sent.
// Blanks around a number do not count and are not sent.
class ChecklistForm {
public:
    static constexpr int minimumLength = 3;
    static constexpr int minimumQuantity = 1;
    static constexpr int maximumQuantity = 100;

    struct Outcome {
        bool jobError = false;
        bool quantityError = false;
        bool serialError = false;
        // Set when the form was accepted.
        std::optional<Checklist> checklist;
        bool operator==(const Outcome&) const = default;
    };

    bool isLost = false;
    QString jobNumber;
    QString quantity;
    QString serialNumber;
    bool isUsed = false;

    Outcome submit() const;

    // The line under a refused quantity: "0 < " + the translated "quantity" + " ≤ 100".
    static QString quantityMessage();
};
