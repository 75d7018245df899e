#pragma once

#include "core/result.h"
#include "models/modules/checklist/checklist.h"

#include <QCoroTask>
#include <QString>

// Checklist PDFs from the server.
class ChecklistRepository {
public:
    virtual ~ChecklistRepository() = default;

    // Asks the server for the checklist and writes it to a new file of the program's own
    // temporary folder; yields that file's path.
    virtual QCoro::Task<Result<QString>> downloadChecklist(Checklist checklist) = 0;
};
