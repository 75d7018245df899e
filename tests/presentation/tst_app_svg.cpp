#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/svg_render_cache.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

namespace {
int drawnPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}
} // namespace

class TestAppSvg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyIconIsShippedAndDraws_data() {
        QTest::addColumn<SvgPicture>("picture");
        QTest::addColumn<QString>("file");
        const auto all = AppSvg::all();
        // The 53 shared icons, the offline bar's, the settings button's, the two client icons
        // and the annotation editor's select and redo icons.
        QCOMPARE(all.size(), 59);
        for (const auto& entry : all)
            QTest::newRow(entry.accessor) << entry.picture << entry.file;
    }
    void everyIconIsShippedAndDraws() {
        QFETCH(SvgPicture, picture);
        QFETCH(QString, file);
        QVERIFY2(QFile::exists(AppSvg::path(file)), qPrintable(file));
        QVERIFY2(QSvgRenderer(picture.resource()).isValid(),
                 qPrintable(file + QStringLiteral(" does not parse")));
        const QImage image = picture.render(QSize(48, 48));
        QVERIFY2(drawnPixels(image) > 20, qPrintable(file + QStringLiteral(" draws (almost) nothing")));
    }

    void tintReplacesColourAndKeepsCoverage() {
        const QColor yellow = QColor::fromRgba(0xFFF4BB16);
        const QImage plain = SvgPicture(AppSvg::path(QStringLiteral("delete.svg"))).render(QSize(48, 48));
        const QImage tinted = AppSvg::deleteIcon(yellow).render(QSize(48, 48));
        QCOMPARE(drawnPixels(tinted), drawnPixels(plain));
        for (int y = 0; y < tinted.height(); ++y)
            for (int x = 0; x < tinted.width(); ++x) {
                const QRgb pixel = tinted.pixel(x, y);
                if (qAlpha(pixel) == 255)
                    QCOMPARE(pixel, yellow.rgba());
            }
    }

    void fixedColouringsAndSizes() {
        QCOMPARE(AppSvg::threeDotIcon().tint(), std::optional<QColor>(QColor::fromRgba(0xFF656565)));
        QCOMPARE(AppSvg::solve().tint(), std::optional<QColor>(QColor(Qt::white)));
        QVERIFY(!AppSvg::plus().tint());
        QCOMPARE(AppSvg::plus(Qt::red).tint(), std::optional<QColor>(QColor(Qt::red)));
        QCOMPARE(AppSvg::galleryIcon().render(QSize(100, 100)).size(), QSize(22, 22));
        QCOMPARE(AppSvg::userAvatarPlaceholder().fit(), SvgPicture::Fit::Contain);
    }

    void renderingsAreSharedByPictureTintSizeAndRatio() {
        auto& cache = SvgRenderCache::instance();
        cache.clear();
        const auto paintOnto = [](const SvgPicture& picture, QSize size, qreal ratio) {
            QImage target(size * ratio, QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(ratio);
            target.fill(Qt::white);
            QPainter painter(&target);
            picture.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
            return target;
        };
        const QImage first = paintOnto(AppSvg::deleteIcon(Qt::red), QSize(24, 24), 1.0);
        QCOMPARE(cache.counters().rendered, 1);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(paintOnto(AppSvg::deleteIcon(Qt::red), QSize(24, 24), 1.0), first);
        QCOMPARE(cache.counters().parsed, 1);
        QCOMPARE(cache.counters().rendered, 1);

        // Each other tint, size or pixel ratio is a rendering of its own, from the same parse.
        paintOnto(AppSvg::deleteIcon(Qt::blue), QSize(24, 24), 1.0);
        paintOnto(AppSvg::deleteIcon(Qt::red), QSize(32, 32), 1.0);
        paintOnto(AppSvg::deleteIcon(Qt::red), QSize(24, 24), 2.0);
        QCOMPARE(cache.counters().parsed, 1);
        QCOMPARE(cache.counters().rendered, 4);
        int red = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                red += first.pixel(x, y) == QColor(Qt::red).rgb();
        QVERIFY2(red > 20, "the cached rendering is the tinted icon");
    }

    void theLeastRecentlyUsedRenderingGoesWhenTheBudgetIsSpent() {
        auto& cache = SvgRenderCache::instance();
        cache.clear();
        // Room for two renderings of 64 × 64 (16 KiB each), not three.
        cache.setBudgetBytes(40 * 1024);
        const SvgPicture a = AppSvg::deleteIcon(Qt::red), b = AppSvg::deleteIcon(Qt::green),
                         c = AppSvg::deleteIcon(Qt::blue);
        a.render(QSize(64, 64));
        b.render(QSize(64, 64));
        a.render(QSize(64, 64)); // a is now the most recent
        c.render(QSize(64, 64)); // b goes
        QCOMPARE(cache.counters().rendered, 3);
        a.render(QSize(64, 64));
        QCOMPARE(cache.counters().rendered, 3);
        b.render(QSize(64, 64));
        QCOMPARE(cache.counters().rendered, 4);
        cache.setBudgetBytes(24 * 1024 * 1024);
    }
};

QTEST_MAIN(TestAppSvg)
#include "tst_app_svg.moc"
