#include "presentation/constants/app_constants/app_svg.h"

#include <QFile>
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
        // The 53 shared icons, the offline bar's and the settings button's.
        QCOMPARE(all.size(), 55);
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
};

QTEST_MAIN(TestAppSvg)
#include "tst_app_svg.moc"
