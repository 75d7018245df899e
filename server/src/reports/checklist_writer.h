#pragma once

#include "reports/checklist.h"

#include <QByteArray>

namespace zserver {

// The checklist PDF of a product: for a job (job number, quantity, used or not) or for one
// serial number, with the items to tick and the lines to sign.
class ChecklistWriter {
public:
    static QByteArray write(const Checklist& checklist);
};

} // namespace zserver
