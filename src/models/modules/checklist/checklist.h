#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// The details of one checklist request: a job (job number, quantity, used or not) or a single
// serial number whose paper checklist was lost. The product fields are those of the one product
// the program offers; nobody edits them.
struct Checklist {
    static inline const QString productAddress = QStringLiteral("10490 / Morvale GmbH");
    static inline const QString productArticleNumber = QStringLiteral("240-0917");
    static inline const QString productArticleName = QStringLiteral("CR-DISK, POLY, 250, SPEZ. DICKE <0.05 MM");

    std::optional<QString> jobNumber;
    QString address = productAddress;
    QString articleNumber = productArticleNumber;
    QString articleName = productArticleName;
    std::optional<QString> serialNumber;
    std::optional<int> count;
    std::optional<bool> used;

    static Checklist forJob(QString jobNumber, int count, bool used);
    static Checklist forSerialNumber(QString serialNumber);

    bool operator==(const Checklist&) const = default;

    // "Checklist(jobNumber: …, address: …, articleNumber: …, articleName: …, serialNumber: …,
    // count: …, used: …)", absent values as null.
    QString toString() const;
};

size_t qHash(const Checklist& checklist, size_t seed = 0);

Q_DECLARE_METATYPE(Checklist)
