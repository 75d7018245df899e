#include "models/modules/checklist/serial_number_company.h"

#include "models/modules/bundle/record_text.h"
#include "models/modules/checklist/checklist.h"

QList<SerialNumberCompany> SerialNumberCompany::all() {
    return {{Checklist::productArticleNumber + QStringLiteral(", ") + Checklist::productArticleName,
             QStringLiteral(":/res/assets/images/companies/morvale.png")}};
}

QString SerialNumberCompany::toString() const {
    return QStringLiteral("SerialNumberCompany(name: %1, image: %2)").arg(name, image);
}

size_t qHash(const SerialNumberCompany& c, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("SerialNumberCompany"), c.name, c.image);
}
