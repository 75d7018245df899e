#pragma once

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <memory>

class QIODevice;

namespace zserver {

// An A4 PDF written top to bottom onto a device: a cursor moves down the page as text and
// pictures are added, and a new page starts when the next item does not fit. Every page gets a
// footer line. Each finished page goes to the device, so what the document holds in memory does
// not grow with its length.
class PdfDocument {
public:
    static constexpr int Dpi = 150;

    PdfDocument(QIODevice& out, const QString& title, const QString& footer);
    ~PdfDocument();

    int width() const;
    // Usable height of a whole page (without the footer).
    int pageHeight() const;
    int remaining() const;
    void newPage();
    // Starts a new page unless `height` fits below the cursor.
    void ensureSpace(int height);
    void skip(int height) { m_y += height; }

    void heading(const QString& text, int pointSize);
    void text(const QString& text, int pointSize = 10, bool bold = false, const QColor& color = Qt::black);
    // One line; a text too long for it loses characters in its middle ("IMG_20…_final.jpg").
    void line(const QString& text, int pointSize = 10, bool bold = false);
    // A label in a column of its own, the value beside it.
    void field(const QString& label, const QString& value, int labelWidth);
    // The picture fitted into width × maxHeight, left-aligned; returns the height used.
    int picture(const QImage& image, int maxHeight);
    void rule();
    // An empty square followed by the text, for items to tick by hand.
    void checkbox(const QString& text);

    // Ends the document; the device then holds all of it.
    void finish();

private:
    void drawFooter();

    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QString m_footer;
    int m_page = 1;
    int m_y = 0;
};

} // namespace zserver
