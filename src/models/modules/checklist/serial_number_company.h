#pragma once

#include <QList>
#include <QString>

// A product a checklist can be requested for, as one tile of the checklist screen: the label
// under its picture (which the search matches) and the picture's resource path.
struct SerialNumberCompany {
    QString name;
    QString image;

    // The products on offer; today the one disk of Morvale.
    static QList<SerialNumberCompany> all();

    bool operator==(const SerialNumberCompany&) const = default;

    // "SerialNumberCompany(name: …, image: …)"
    QString toString() const;
};

size_t qHash(const SerialNumberCompany& company, size_t seed = 0);
