#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace zserver {

// The PDF report of a bundle: its name, dates and counts, then every picture with its name,
// uploader, date and state.
class BundleReportWriter {
public:
    struct Entry {
        QString name;
        QString uploader;
        QString createdAt; // ISO-8601
        bool broken = false;
        bool solved = false;
        bool archived = false;
        QString imagePath; // a scaled copy of the picture
    };
    struct Bundle {
        QString name;
        QString updatedAt; // ISO-8601
        std::vector<Entry> pictures;
    };

    static QByteArray write(const Bundle& bundle);
    static QString stateOf(const Entry& entry);
};

} // namespace zserver
