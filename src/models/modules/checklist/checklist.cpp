#include "models/modules/checklist/checklist.h"

#include "models/modules/bundle/record_text.h"

Checklist Checklist::forJob(QString jobNumber, int count, bool used) {
    Checklist checklist;
    checklist.jobNumber = std::move(jobNumber);
    checklist.count = count;
    checklist.used = used;
    return checklist;
}

Checklist Checklist::forSerialNumber(QString serialNumber) {
    Checklist checklist;
    checklist.serialNumber = std::move(serialNumber);
    return checklist;
}

QString Checklist::toString() const {
    using RecordText::of;
    return QStringLiteral("Checklist(jobNumber: %1, address: %2, articleNumber: %3, articleName: %4, "
                          "serialNumber: %5, count: %6, used: %7)")
        .arg(of(jobNumber), address, articleNumber, articleName, of(serialNumber), of(count), of(used));
}

size_t qHash(const Checklist& c, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("Checklist"), c.jobNumber, c.address, c.articleNumber,
                                  c.articleName, c.serialNumber, c.count, c.used);
}
