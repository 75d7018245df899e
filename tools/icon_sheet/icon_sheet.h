#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// Lays out a contact sheet of SVG icons: each icon is shown untinted on a light and on a
// dark ground, tinted black, tinted yellow, inside a round grey button, and at its usual
// 24 px size on both grounds, with the file name underneath. Files the renderer rejects,
// warns about, or that use features outside SVG Tiny 1.2 are named in red.
class IconSheet {
public:
    explicit IconSheet(QString imagesDir, int iconSize = 48);

    // Files (names only) to draw; empty means every *.svg of the folder.
    void setOnly(const QStringList& names) { m_only = names; }

    QImage render();
    QStringList problems() const {
        QStringList unique = m_problems;
        unique.removeDuplicates();
        return unique;
    }

private:
    QImage renderIcon(const QString& path, QSize box, const QColor* tint);
    void drawCell(class QPainter& painter, const QString& name, QPoint origin);

    QString m_dir;
    int m_size;
    QStringList m_only;
    QStringList m_problems;
};
