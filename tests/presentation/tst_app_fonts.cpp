#include "presentation/constants/app_constants/app_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
// How many pixels a line of text inks: zero when the face could not be drawn.
int inkedPixels(const QFont& font, const QString& text) {
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return inked;
}
} // namespace

class TestAppFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::registerFonts(); }

    // Every bundled face is registered, and both style names land on the bundled family.
    void everyFaceIsRegisteredUnderBothNames() {
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Lato"));
        for (const char* face : {"Regular", "Medium", "Semibold", "Bold", "Heavy", "Black"})
            QVERIFY2(styles.contains(QLatin1String(face)), qPrintable(styles.join(u',')));
        for (const QString& name : {AppFonts::family().regular, AppFonts::family().bold})
            QCOMPARE(QFontInfo(QFont(name, 14)).family(), QStringLiteral("Lato"));
    }

    // The faces are read where they lie in the program; text must still draw with each weight
    // long after registration, and heavier weights ink more.
    void everyWeightDraws() {
        const QString text = QStringLiteral("Zelmo Šđčćž 0123");
        int previous = 0;
        for (const QFont::Weight weight : {QFont::Normal, QFont::Bold, QFont::Black}) {
            QFont font(AppFonts::family().regular, 20);
            font.setWeight(weight);
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Lato"));
            const int inked = inkedPixels(font, text);
            QVERIFY2(inked > previous, qPrintable(QStringLiteral("weight %1 inks %2").arg(weight).arg(inked)));
            previous = inked;
        }
    }
};

QTEST_MAIN(TestAppFonts)
#include "tst_app_fonts.moc"
