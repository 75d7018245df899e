#include "presentation/constants/app_constants/app_theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

class TestAppTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDarkDesktopThemeDoesNotReachTheWidgets() {
        // What a dark desktop hands the application before the theme is applied.
        QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
        dark.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(dark);

        AppTheme::apply(*qApp);
        QScrollBar bar(Qt::Vertical);
        QCalendarWidget calendar;
        for (QWidget* widget : {static_cast<QWidget*>(&bar), static_cast<QWidget*>(&calendar)}) {
            const QPalette palette = widget->palette();
            QVERIFY2(palette.color(QPalette::Window).lightness() > 200, widget->metaObject()->className());
            QVERIFY2(palette.color(QPalette::Base).lightness() > 200, widget->metaObject()->className());
            QVERIFY2(palette.color(QPalette::Text).lightness() < 60, widget->metaObject()->className());
            QVERIFY2(palette.color(QPalette::Button).lightness() > 180, widget->metaObject()->className());
        }
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    }
};

QTEST_MAIN(TestAppTheme)
#include "tst_app_theme.moc"
