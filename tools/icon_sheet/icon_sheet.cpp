#include "icon_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <utility>

namespace {

// Warnings the SVG module prints while parsing (unsupported elements, bad attributes).
QStringList* g_warnings = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg)
        g_warnings->append(message);
}

const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kDark(0x3A, 0x3A, 0x3A);
const QColor kBlack(0, 0, 0);
const QColor kYellow(0xF4, 0xBB, 0x16);
const QColor kButton(0x65, 0x65, 0x65);
constexpr int kGap = 6;
constexpr int kSmall = 24;
constexpr int kLabelHeight = 16;

// The application's renderer implements SVG Tiny 1.2; these features are outside it or are
// silently dropped by it, so a drawing that uses them looks different in the application.
QStringList lint(const QString& path) {
    static const QStringList forbiddenElements = {
        QStringLiteral("style"),  QStringLiteral("filter"),   QStringLiteral("mask"),
        QStringLiteral("marker"), QStringLiteral("clipPath"), QStringLiteral("pattern"),
        QStringLiteral("symbol"), QStringLiteral("image"),    QStringLiteral("foreignObject")};
    static const QStringList forbiddenAttributes = {QStringLiteral("class"), QStringLiteral("style"),
                                                    QStringLiteral("filter"), QStringLiteral("mask"),
                                                    QStringLiteral("clip-path")};
    QStringList found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot be read")};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        if (forbiddenElements.contains(element))
            found.append(QStringLiteral("uses <%1>").arg(element));
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            const QString name = attribute.name().toString();
            if (forbiddenAttributes.contains(name) || name.startsWith(QStringLiteral("marker")))
                found.append(QStringLiteral("<%1> has attribute %2").arg(element, name));
            if (attribute.value().contains(QStringLiteral("currentColor")))
                found.append(QStringLiteral("<%1> uses currentColor").arg(element));
        }
    }
    if (xml.hasError())
        found.append(QStringLiteral("XML error: ") + xml.errorString());
    return found;
}

} // namespace

IconSheet::IconSheet(QString imagesDir, int iconSize) : m_dir(std::move(imagesDir)), m_size(iconSize) {}

QImage IconSheet::renderIcon(const QString& path, QSize box, const QColor* tint) {
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QSvgRenderer renderer(path);
    qInstallMessageHandler(previous);
    g_warnings = nullptr;

    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!renderer.isValid()) {
        m_problems.append(QFileInfo(path).fileName() + ": not a valid SVG");
        return image;
    }
    for (const QString& warning : std::as_const(warnings))
        m_problems.append(QFileInfo(path).fileName() + ": " + warning);

    // Keep the drawing's aspect ratio inside the box, centred, as the application's views do.
    QSizeF natural = renderer.viewBoxF().size();
    if (natural.isEmpty())
        natural = renderer.defaultSize();
    const QSizeF fitted = natural.scaled(box, Qt::KeepAspectRatio);
    const QRectF target(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2),
                        fitted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    return image;
}

void IconSheet::drawCell(QPainter& painter, const QString& name, QPoint origin) {
    const QString path = QDir(m_dir).filePath(name);
    const int problemsBefore = int(m_problems.size());
    for (const QString& problem : lint(path))
        m_problems.append(name + ": " + problem);
    struct Variant {
        QColor ground;
        const QColor* tint;
    };
    const Variant variants[] = {{kLight, nullptr}, {kDark, nullptr}, {kLight, &kBlack}, {kDark, &kYellow}};
    int x = origin.x();
    for (const Variant& variant : variants) {
        const QRect square(x, origin.y(), m_size, m_size);
        painter.fillRect(square, variant.ground);
        painter.drawImage(square.topLeft(), renderIcon(path, square.size(), variant.tint));
        x += m_size + kGap;
    }
    // As most icons are shown: untinted, in a round grey button.
    {
        const QRect square(x, origin.y(), m_size, m_size);
        painter.fillRect(square, kLight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kButton);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(square);
        const int inner = m_size * 11 / 20;
        const QRect icon(square.center() - QPoint(inner / 2 - 1, inner / 2 - 1), QSize(inner, inner));
        painter.drawImage(icon.topLeft(), renderIcon(path, icon.size(), nullptr));
        x += m_size + kGap;
    }
    // The usual on-screen size, untinted, on both grounds.
    for (const QColor& ground : {kLight, kDark}) {
        const QRect square(x, origin.y() + (m_size - kSmall) / 2, kSmall, kSmall);
        painter.fillRect(square.adjusted(-2, -2, 2, 2), ground);
        painter.drawImage(square.topLeft(), renderIcon(path, square.size(), nullptr));
        x += kSmall + kGap;
    }
    const bool failed = m_problems.size() != problemsBefore;
    painter.setPen(failed ? QColor(Qt::red) : QColor(Qt::black));
    painter.drawText(QRect(origin.x(), origin.y() + m_size + 2, x - origin.x(), kLabelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
}

QImage IconSheet::render() {
    QStringList names = m_only;
    if (names.isEmpty())
        names = QDir(m_dir).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);

    const int cellWidth = 5 * (m_size + kGap) + 2 * (kSmall + kGap) + 14;
    const int cellHeight = m_size + kLabelHeight + 14;
    const int columns = 4;
    const int rows = (int(names.size()) + columns - 1) / columns;
    QImage sheet(columns * cellWidth + 20, rows * cellHeight + 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xE9, 0xE9, 0xE9));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int i = 0; i < names.size(); ++i)
        drawCell(painter, names.at(i),
                 QPoint(10 + (i % columns) * cellWidth, 10 + (i / columns) * cellHeight));
    return sheet;
}
