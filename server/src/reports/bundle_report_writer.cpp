#include "reports/bundle_report_writer.h"

#include "reports/pdf_document.h"

#include <QDateTime>
#include <QImageReader>
#include <QStringList>
#include <algorithm>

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

QByteArray BundleReportWriter::write(const Bundle& bundle) {
    PdfDocument pdf(QStringLiteral("Report ") + bundle.name,
                    QStringLiteral("Bundle report · ") + bundle.name);
    const int broken = int(std::count_if(bundle.pictures.begin(), bundle.pictures.end(), [](const Entry& e) {
        return e.broken && !e.solved && !e.archived;
    }));
    const int solved = int(std::count_if(bundle.pictures.begin(), bundle.pictures.end(),
                                         [](const Entry& e) { return e.broken && e.solved && !e.archived; }));
    const int archived = int(std::count_if(bundle.pictures.begin(), bundle.pictures.end(),
                                           [](const Entry& e) { return e.archived; }));

    pdf.heading(QStringLiteral("Bundle report"), 20);
    pdf.heading(bundle.name, 16);
    pdf.rule();
    const int labelWidth = pdf.width() / 4;
    pdf.field(QStringLiteral("Last change"), shownTime(bundle.updatedAt), labelWidth);
    pdf.field(QStringLiteral("Report date"),
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), labelWidth);
    pdf.field(QStringLiteral("Pictures"),
              QStringLiteral("%1 (broken %2, solved %3, archived %4)")
                  .arg(bundle.pictures.size())
                  .arg(broken)
                  .arg(solved)
                  .arg(archived),
              labelWidth);
    pdf.skip(30);
    if (bundle.pictures.empty())
        pdf.text(QStringLiteral("This bundle holds no pictures."), 11);

    // Two pictures to a page: each gets at most 38 % of the page height plus four lines of text.
    const int pictureHeight = pdf.pageHeight() * 38 / 100;
    for (std::size_t i = 0; i < bundle.pictures.size(); ++i) {
        const Entry& entry = bundle.pictures[i];
        pdf.ensureSpace(pictureHeight + 180);
        QImageReader reader(entry.imagePath);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            pdf.picture(image, pictureHeight);
        pdf.text(QStringLiteral("%1. %2").arg(i + 1).arg(entry.name), 11, true);
        pdf.text(QStringLiteral("Uploaded by %1 on %2")
                     .arg(entry.uploader.isEmpty() ? QStringLiteral("–") : entry.uploader,
                          shownTime(entry.createdAt)),
                 10);
        const QString state = stateOf(entry);
        pdf.text(QStringLiteral("State: ") + state, 10, true,
                 entry.broken && !entry.solved ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x2E, 0x7D, 0x32));
        pdf.skip(24);
    }
    return pdf.finish();
}

} // namespace zserver
