#include "presentation/views/checklists/checklist_form.h"

#include "presentation/localization/localization.h"

ChecklistForm::Outcome ChecklistForm::submit() const {
    Outcome outcome;
    if (isLost) {
        const QString serial = serialNumber.trimmed();
        outcome.serialError = serial.size() < minimumLength;
        if (!outcome.serialError)
            outcome.checklist = Checklist::forSerialNumber(serial);
        return outcome;
    }
    const QString job = jobNumber.trimmed();
    outcome.jobError = job.size() < minimumLength;
    bool parsed = false;
    const int count = quantity.trimmed().toInt(&parsed, 10);
    outcome.quantityError = !parsed || count < minimumQuantity || count > maximumQuantity;
    if (!outcome.jobError && !outcome.quantityError)
        outcome.checklist = Checklist::forJob(job, count, isUsed);
    return outcome;
}

QString ChecklistForm::quantityMessage() {
    return QStringLiteral("0 < ") + translate("quantity") + QStringLiteral(" ≤ ") + QString::number(maximumQuantity);
}
