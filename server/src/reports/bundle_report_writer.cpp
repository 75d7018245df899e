#include "reports/bundle_report_writer.h"

#include "files/colour_profile.h"
#include "reports/pdf_document.h"

#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QStringList>

namespace zserver {

namespace {

QString shownTime(const QString& iso) {
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QStringLiteral("–");
}

} // namespace

QString BundleReportWriter::stateOf(const Entry& entry) {
    QStringList states;
    if (entry.broken)
        states << (entry.solved ? QStringLiteral("solved") : QStringLiteral("broken"));
    if (entry.archived)
        states << QStringLiteral("archived");
    return states.isEmpty() ? QStringLiteral("in order") : states.join(QStringLiteral(", "));
}

void BundleReportWriter::write(const Header& header, const NextEntries& next, QIODevice& out) {
    PdfDocument pdf(out, QStringLiteral("Report ") + header.name,
                    QStringLiteral("Bundle report · ") + header.name);
    pdf.heading(QStringLiteral("Bundle report"), 20);
    pdf.heading(header.name, 16);
    pdf.rule();
    const int labelWidth = pdf.width() / 4;
    pdf.field(QStringLiteral("Last change"), shownTime(header.updatedAt), labelWidth);
    pdf.field(QStringLiteral("Report date"),
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), labelWidth);
    pdf.field(QStringLiteral("Pictures"),
              QStringLiteral("%1 (broken %2, solved %3, archived %4)")
                  .arg(header.pictures)
                  .arg(header.broken)
                  .arg(header.solved)
                  .arg(header.archived),
              labelWidth);
    pdf.skip(30);

    // Two pictures to a page: each gets at most 38 % of the page height plus four lines of text.
    const int pictureHeight = pdf.pageHeight() * 38 / 100;
    int number = 0;
    for (std::vector<Entry> entries = next(); !entries.empty(); entries = next()) {
        for (const Entry& entry : entries) {
            pdf.ensureSpace(pictureHeight + 180);
            QImageReader reader(entry.imagePath);
            reader.setAutoTransform(true);
            QImage image = reader.read();
            if (!image.isNull()) {
                ColourProfile::toSrgb(image);
                pdf.picture(image, pictureHeight);
            }
            pdf.line(QStringLiteral("%1. %2").arg(++number).arg(entry.name), 11, true);
            pdf.text(QStringLiteral("Uploaded by %1 on %2")
                         .arg(entry.uploader.isEmpty() ? QStringLiteral("–") : entry.uploader,
                              shownTime(entry.createdAt)),
                     10);
            const QString state = stateOf(entry);
            pdf.text(QStringLiteral("State: ") + state, 10, true,
                     entry.broken && !entry.solved ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x2E, 0x7D, 0x32));
            pdf.skip(24);
        }
    }
    if (number == 0)
        pdf.text(QStringLiteral("This bundle holds no pictures."), 11);
    pdf.finish();
}

} // namespace zserver
