#include "demo/demo_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <random>

namespace zserver {

QByteArray DemoPictures::render(const Recipe& recipe) {
    std::mt19937 random(recipe.seed);
    std::uniform_int_distribution<int> hue(0, 359);
    QImage image(recipe.width, recipe.height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bench(0, 0, 0, recipe.height);
    bench.setColorAt(0, QColor::fromHsv(hue(random), 40, 225));
    bench.setColorAt(1, QColor::fromHsv(hue(random), 60, 120));
    painter.fillRect(image.rect(), bench);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int x = 0; x < recipe.width; x += recipe.width / 12)
        painter.drawLine(x, 0, x, recipe.height);

    const int radius = std::min(recipe.width, recipe.height) * 3 / 10;
    const QPointF centre(recipe.width / 2.0 + (int(random() % 60) - 30), recipe.height / 2.0 - radius / 5.0);
    QRadialGradient disk(centre, radius, centre - QPointF(radius / 3.0, radius / 3.0));
    disk.setColorAt(0, QColor(245, 245, 250));
    disk.setColorAt(0.7, QColor::fromHsv(hue(random), 30, 190));
    disk.setColorAt(1, QColor(90, 90, 100));
    painter.setPen(QPen(QColor(40, 40, 40), 3));
    painter.setBrush(disk);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawEllipse(centre, radius / 6.0, radius / 6.0);

    if (recipe.broken) {
        QPainterPath crack(centre + QPointF(-radius * 0.8, -radius * 0.2));
        for (int i = 1; i <= 6; ++i)
            crack.lineTo(centre + QPointF(-radius * 0.8 + i * radius * 0.27,
                                          (int(random() % 40) - 20) * radius / 100.0));
        painter.setPen(QPen(QColor(200, 20, 20), std::max(3, radius / 25)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(crack);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(14, recipe.height / 14));
    font.setBold(true);
    painter.setFont(font);
    const QRect band(0, recipe.height - recipe.height / 5, recipe.width, recipe.height / 5);
    painter.fillRect(band, QColor(0, 0, 0, 150));
    painter.setPen(Qt::white);
    painter.drawText(band.adjusted(recipe.width / 30, 0, 0, -band.height() / 2),
                     Qt::AlignLeft | Qt::AlignBottom, recipe.caption);
    font.setBold(false);
    font.setPixelSize(std::max(11, recipe.height / 24));
    painter.setFont(font);
    painter.drawText(band.adjusted(recipe.width / 30, band.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     recipe.subcaption);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, recipe.png ? "PNG" : "JPEG", recipe.png ? -1 : 82);
    return bytes;
}

} // namespace zserver
