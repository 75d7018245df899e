#include "presentation/constants/app_constants/app_theme.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

QPalette AppTheme::lightPalette() {
    const QColor text(0x1A, 0x1A, 0x1A);
    const QColor disabledText = AppColors::midGrey;
    const QColor window = AppColors::groundGrey;
    const QColor button = AppColors::paleGrey;
    const QColor highlight = AppColors::brandYellow;

    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, AppColors::lightGrey);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor::fromRgba(0xFFF0F0F0));
    palette.setColor(QPalette::Mid, AppColors::lightGrey);
    palette.setColor(QPalette::Dark, AppColors::midGrey);
    palette.setColor(QPalette::Shadow, AppColors::darkGrey);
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
