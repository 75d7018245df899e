#include "reports/pdf_document.h"

#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <stdexcept>

namespace zserver {

namespace {

constexpr int FooterHeight = 40;

QFont fontOf(int pointSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

PdfDocument::PdfDocument(QIODevice& out, const QString& title, const QString& footer) : m_footer(footer) {
    m_writer = std::make_unique<QPdfWriter>(&out);
    m_writer->setResolution(Dpi);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("zelmo-server"));
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    if (!m_painter.begin(m_writer.get()))
        throw std::runtime_error("cannot start a PDF document");
}

PdfDocument::~PdfDocument() {
    if (m_painter.isActive())
        m_painter.end();
}

int PdfDocument::width() const {
    return m_writer->width();
}

int PdfDocument::pageHeight() const {
    return m_writer->height() - FooterHeight;
}

int PdfDocument::remaining() const {
    return pageHeight() - m_y;
}

void PdfDocument::newPage() {
    drawFooter();
    m_writer->newPage();
    ++m_page;
    m_y = 0;
}

void PdfDocument::ensureSpace(int height) {
    if (height > remaining() && m_y > 0)
        newPage();
}

void PdfDocument::heading(const QString& text, int pointSize) {
    this->text(text, pointSize, true);
}

void PdfDocument::text(const QString& text, int pointSize, bool bold, const QColor& color) {
    m_painter.setFont(fontOf(pointSize, bold));
    m_painter.setPen(color);
    const QRect bounds = m_painter.boundingRect(QRect(0, 0, width(), 100000), Qt::TextWordWrap, text);
    ensureSpace(bounds.height());
    m_painter.drawText(QRect(0, m_y, width(), bounds.height()), Qt::TextWordWrap, text);
    m_y += bounds.height() + 4;
}

void PdfDocument::line(const QString& text, int pointSize, bool bold) {
    m_painter.setFont(fontOf(pointSize, bold));
    m_painter.setPen(Qt::black);
    const QFontMetrics metrics(m_painter.font(), m_writer.get());
    ensureSpace(metrics.height());
    m_painter.drawText(QRect(0, m_y, width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(text, Qt::ElideMiddle, width()));
    m_y += metrics.height() + 4;
}

void PdfDocument::field(const QString& label, const QString& value, int labelWidth) {
    m_painter.setFont(fontOf(11, false));
    const QRect bounds =
        m_painter.boundingRect(QRect(0, 0, width() - labelWidth, 100000), Qt::TextWordWrap, value);
    const int height =
        std::max(bounds.height(), QFontMetrics(m_painter.font(), m_writer.get()).height()) + 12;
    ensureSpace(height);
    m_painter.setPen(QColor(0x65, 0x65, 0x65));
    m_painter.drawText(QRect(0, m_y + 6, labelWidth, height), Qt::TextWordWrap, label);
    m_painter.setPen(Qt::black);
    m_painter.drawText(QRect(labelWidth, m_y + 6, width() - labelWidth, height), Qt::TextWordWrap, value);
    m_painter.setPen(QColor(0xE3, 0xE3, 0xE3));
    m_painter.drawLine(0, m_y + height, width(), m_y + height);
    m_y += height;
}

int PdfDocument::picture(const QImage& image, int maxHeight) {
    const QSize size = image.size().scaled(width(), maxHeight, Qt::KeepAspectRatio);
    ensureSpace(size.height());
    m_painter.drawImage(QRect(QPoint(0, m_y), size), image);
    m_painter.setPen(QColor(0xC6, 0xC6, 0xC6));
    m_painter.drawRect(QRect(QPoint(0, m_y), size));
    m_y += size.height() + 8;
    return size.height();
}

void PdfDocument::rule() {
    ensureSpace(12);
    m_painter.setPen(QPen(QColor(0xF4, 0xBB, 0x16), 3));
    m_painter.drawLine(0, m_y + 4, width(), m_y + 4);
    m_y += 14;
}

void PdfDocument::checkbox(const QString& text) {
    m_painter.setFont(fontOf(11, false));
    const int line = QFontMetrics(m_painter.font(), m_writer.get()).height();
    ensureSpace(line + 16);
    m_painter.setPen(QPen(Qt::black, 2));
    m_painter.drawRect(QRect(0, m_y + 6, line, line));
    m_painter.drawText(QRect(line + 20, m_y + 6, width() - line - 20, line), Qt::AlignVCenter, text);
    m_y += line + 16;
}

void PdfDocument::drawFooter() {
    m_painter.setFont(fontOf(8, false));
    m_painter.setPen(QColor(0x65, 0x65, 0x65));
    const QRect area(0, m_writer->height() - FooterHeight + 10, width(), FooterHeight - 10);
    m_painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_footer);
    m_painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1").arg(m_page));
}

void PdfDocument::finish() {
    drawFooter();
    m_painter.end();
    m_writer.reset();
}

} // namespace zserver
