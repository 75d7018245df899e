#include "reports/checklist_writer.h"

#include "reports/pdf_document.h"

#include <QBuffer>
#include <QDateTime>

namespace zserver {

namespace {

QString orDash(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QStringLiteral("–");
}

} // namespace

QByteArray ChecklistWriter::write(const Checklist& checklist) {
    const bool forJob = checklist.jobNumber.has_value();
    const QString subject = forJob ? QStringLiteral("Job ") + QString::fromStdString(*checklist.jobNumber)
                                   : QStringLiteral("Serial number ") + orDash(checklist.serialNumber);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    PdfDocument pdf(out, QStringLiteral("Checklist ") + subject, QStringLiteral("Checklist · ") + subject);
    pdf.heading(QStringLiteral("Checklist"), 20);
    pdf.text(forJob ? QStringLiteral("Product checklist for a job")
                    : QStringLiteral("Replacement checklist for one serial number"),
             12);
    pdf.rule();
    const int labelWidth = pdf.width() / 3;
    pdf.field(QStringLiteral("Job number"), orDash(checklist.jobNumber), labelWidth);
    pdf.field(QStringLiteral("Address"), QString::fromStdString(checklist.address), labelWidth);
    pdf.field(QStringLiteral("Article number"), QString::fromStdString(checklist.articleNumber), labelWidth);
    pdf.field(QStringLiteral("Article name"), QString::fromStdString(checklist.articleName), labelWidth);
    pdf.field(QStringLiteral("Quantity"),
              checklist.count ? QString::number(*checklist.count) : QStringLiteral("–"), labelWidth);
    pdf.field(QStringLiteral("Used"),
              checklist.used ? (*checklist.used ? QStringLiteral("yes") : QStringLiteral("no"))
                             : QStringLiteral("–"),
              labelWidth);
    pdf.field(QStringLiteral("Serial number"), orDash(checklist.serialNumber), labelWidth);
    pdf.field(QStringLiteral("Issued"),
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), labelWidth);
    pdf.skip(40);
    pdf.heading(QStringLiteral("Checks"), 14);
    for (const char* item : {"Packaging undamaged", "Article number matches the delivery note",
                             "Surface free of scratches and deposits", "Thickness within tolerance",
                             "Label and serial number legible"})
        pdf.checkbox(QString::fromLatin1(item));
    pdf.skip(80);
    pdf.text(QStringLiteral("Checked by: ____________________________    Date: ______________"), 11);
    pdf.skip(40);
    pdf.text(QStringLiteral("Signature: ____________________________"), 11);
    pdf.finish();
    return bytes;
}

} // namespace zserver
