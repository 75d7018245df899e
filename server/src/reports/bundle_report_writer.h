#pragma once

#include <QString>
#include <functional>
#include <vector>

class QIODevice;

namespace zserver {

// The PDF report of a bundle: its name, dates and counts, then every picture with its name,
// uploader, date and state. The pictures arrive a few at a time and each page goes to the
// device when it is full, so a report of ten thousand pictures needs no more memory than one of
// ten.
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
    struct Header {
        QString name;
        QString updatedAt; // ISO-8601
        int pictures = 0;  // all of them, archived ones too
        int broken = 0;    // not solved, not archived
        int solved = 0;    // not archived
        int archived = 0;
    };
    // The next pictures in order; an empty list ends the report.
    using NextEntries = std::function<std::vector<Entry>()>;

    static void write(const Header& header, const NextEntries& next, QIODevice& out);
    static QString stateOf(const Entry& entry);
};

} // namespace zserver
