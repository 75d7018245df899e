// Repaint cost of the annotation editor during a drag, as a ratio between a long and a short
// history, and the export of a 12-megapixel picture as a ratio to encoding the bare picture.
// Medians of several rounds, all measured in the same run.
//
//     zelmo-annotation-benchmark [frames per measurement (60)] [strokes in the long history (10000)]

#include "core/memory_settings_store.h"
#include "presentation/localization/localization.h"
#include "presentation/views/annotation/annotation_canvas.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/draw_image.h"
#include "presentation/views/annotation/image_painter.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

using annotation::PaintInfo;
using annotation::PaintMode;

namespace {
QTextStream out(stdout);

QByteArray pictureBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(40, 90, 140));
    gradient.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A free-hand stroke of 20 points somewhere on the picture.
PaintInfo stroke(QSize picture, QRandomGenerator& random) {
    PaintInfo info{PaintMode::freeStyle, QColor::fromRgba(0xFFF44336), 8, {}, {}};
    QPointF point(random.bounded(picture.width()), random.bounded(picture.height()));
    for (int i = 0; i < 20; ++i) {
        point += QPointF(random.bounded(21) - 10, random.bounded(21) - 10);
        info.offsets.append(point);
    }
    info.offsets.append(std::nullopt);
    return info;
}

ImagePainter* openEditor(QSize picture) {
    ImagePainter* painter = ImagePainter::memory(pictureBytes(picture));
    painter->resize(1100, 820);
    painter->show();
    QElapsedTimer waited;
    waited.start();
    while (!painter->isLoaded() && !painter->failedToLoad() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    painter->canvas()->setFixedSize(1000, 700);
    QApplication::processEvents();
    return painter;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds per frame while a stroke is being dragged: each frame adds a point to it, as a
// pointer movement does, then paints the whole picture area.
double frameMillis(ImagePainter* painter, int frames) {
    annotation::Controller& controller = painter->controller();
    AnnotationCanvas* canvas = painter->canvas();
    QImage target(canvas->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    controller.setMode(PaintMode::freeStyle);
    controller.setInProgress(true);
    controller.setStart(QPointF(100, 100));
    {
        // The first frame after a history change makes the composed picture; it is not a drag frame.
        QPainter warm(&target);
        canvas->paintFrame(warm, target.rect());
    }
    QList<double> samples;
    for (int i = 0; i < frames; ++i) {
        controller.addOffsets(QPointF(100 + i, 100 + (i % 7)));
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&target);
        canvas->paintFrame(painter, target.rect());
        painter.end();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    controller.setInProgress(false);
    controller.clearOffsets();
    return median(samples);
}

// The same frame drawn the plain way: every finished annotation again on every repaint.
double directFrameMillis(const QImage& picture, const QList<PaintInfo>& history, int frames, double scale) {
    QImage target((QSizeF(picture.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    QList<double> samples;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.drawImage(QPointF(0, 0), picture);
        for (const PaintInfo& entry : history)
            annotation::DrawImage::paintEntry(painter, entry, QSizeF(picture.size()));
        painter.end();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    return median(samples);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemorySettingsStore settings;
    Localization::instance().init(&settings);
    Localization::instance().setLanguage(QStringLiteral("en"));
    const QStringList args = app.arguments();
    const int frames = args.size() > 1 ? std::max(5, args.at(1).toInt()) : 60;
    const int strokes = args.size() > 2 ? std::max(2, args.at(2).toInt()) : 10000;
    QRandomGenerator random(16);

    const QSize picture(2400, 1800);
    ImagePainter* shortEditor = openEditor(picture);
    shortEditor->controller().addPaintInfo(stroke(picture, random));
    ImagePainter* longEditor = openEditor(picture);
    QList<PaintInfo> history;
    for (int i = 0; i < strokes; ++i)
        history.append(stroke(picture, random));
    longEditor->controller().restore(history);
    if (!shortEditor->isLoaded() || !longEditor->isLoaded()) {
        out << "the benchmark picture did not decode\n";
        return 1;
    }

    const double shortFrame = frameMillis(shortEditor, frames);
    const double longFrame = frameMillis(longEditor, frames);
    const double scale = longEditor->canvas()->displayScale();
    const QImage decoded = QImage::fromData(pictureBytes(picture));
    const double directLong = directFrameMillis(decoded, history, std::max(3, frames / 20), scale);
    out << QStringLiteral("frame during a drag, %1 x %2 picture in a 1000 x 700 area (median of %3)\n")
               .arg(picture.width())
               .arg(picture.height())
               .arg(frames);
    out << QStringLiteral("  history of 1 stroke:       %1 ms\n").arg(shortFrame, 0, 'f', 3);
    out << QStringLiteral("  history of %1 strokes: %2 ms\n").arg(strokes).arg(longFrame, 0, 'f', 3);
    out << QStringLiteral("  ratio long / short:        %1 (goal <= 1.5)\n")
               .arg(longFrame / shortFrame, 0, 'f', 2);
    out << QStringLiteral(
               "  drawing every stroke again each frame, %1 strokes: %2 ms (%3 x the cached frame)\n")
               .arg(strokes)
               .arg(directLong, 0, 'f', 1)
               .arg(directLong / longFrame, 0, 'f', 0);
    delete shortEditor;
    delete longEditor;

    // Export of a 12-megapixel picture with annotations, against PNG-encoding the bare picture.
    const QSize big(4000, 3000);
    ImagePainter* exporter = openEditor(big);
    if (!exporter->isLoaded()) {
        out << "the 12-megapixel picture did not decode\n";
        return 1;
    }
    const int rounds = 3;
    QList<double> exportSamples;
    QList<double> encodeSamples;
    const QImage bare = QImage::fromData(pictureBytes(big));
    for (int round = 0; round < rounds; ++round) {
        QList<PaintInfo> annotations;
        for (int i = 0; i < 50; ++i)
            annotations.append(stroke(big, random));
        annotations.append({PaintMode::arrow, Qt::yellow, 24, {QPointF(300, 300), QPointF(2000, 1500)}, {}});
        annotations.append({PaintMode::text, Qt::white, 24, {}, QStringLiteral("Ventil prüfen")});
        // A new history each round, so that every export composes the picture afresh.
        exporter->controller().restore(annotations);
        QElapsedTimer timer;
        timer.start();
        const std::optional<QByteArray> png = exporter->exportImage();
        exportSamples.append(timer.nsecsElapsed() / 1e6);
        if (!png) {
            out << "the export failed\n";
            return 1;
        }
        QByteArray plain;
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        timer.restart();
        bare.save(&buffer, "PNG");
        encodeSamples.append(timer.nsecsElapsed() / 1e6);
    }
    const double exportMillis = median(exportSamples);
    const double encodeMillis = median(encodeSamples);
    out << QStringLiteral("export of a 4000 x 3000 picture with 52 annotations (median of %1)\n").arg(rounds);
    out << QStringLiteral("  export:                    %1 ms\n").arg(exportMillis, 0, 'f', 0);
    out << QStringLiteral("  PNG of the bare picture:   %1 ms\n").arg(encodeMillis, 0, 'f', 0);
    out << QStringLiteral("  ratio export / bare PNG:   %1\n").arg(exportMillis / encodeMillis, 0, 'f', 2);
    delete exporter;
    return 0;
}
