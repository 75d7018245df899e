#include "presentation/constants/app_constants/app_theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

QPalette AppTheme::lightPalette() {
    const QColor text(0x1A, 0x1A, 0x1A);
    const QColor disabledText = QColor::fromRgba(0xFFA3A3A3);
    const QColor window = QColor::fromRgba(0xFFF6F6F6);
    const QColor button = QColor::fromRgba(0xFFE3E3E3);
    const QColor highlight = QColor::fromRgba(0xFFF3C644);

    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(0xFFC6C6C6));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor::fromRgba(0xFFF0F0F0));
    palette.setColor(QPalette::Mid, QColor::fromRgba(0xFFC6C6C6));
    palette.setColor(QPalette::Dark, QColor::fromRgba(0xFFA3A3A3));
    palette.setColor(QPalette::Shadow, QColor::fromRgba(0xFF656565));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor::fromRgba(0xFF1F5FBF));
    palette.setColor(QPalette::LinkVisited, QColor::fromRgba(0xFF6A3FA0));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

void AppTheme::apply(QApplication& application) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    application.setPalette(lightPalette());
}
