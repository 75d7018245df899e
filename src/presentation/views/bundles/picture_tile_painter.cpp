#include "presentation/views/bundles/picture_tile_painter.h"

#include "presentation/constants/app_constants/text_styles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

QPainterPath PictureTilePainter::pictureArea(const QRect& picture) {
    QPainterPath path;
    path.addRoundedRect(QRectF(picture), pictureRadius, pictureRadius);
    return path;
}

void PictureTilePainter::paintName(QPainter& painter, const QString& name, int top, int width) {
    const TextStyle style = TextStyles::avenir12().bold();
    painter.setFont(style.font);
    painter.setPen(style.color);
    const QFontMetrics metrics(style.font);
    QTextLayout layout(name, style.font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (int index = 0; index < nameLines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = index == nameLines - 1;
        const QString rest = name.mid(line.textStart());
        lines.append(last ? metrics.elidedText(rest, Qt::ElideRight, width)
                          : name.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    int y = top + nameGap;
    for (const QString& line : lines) {
        painter.drawText(QRect(0, y, width, metrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, line.trimmed());
        y += metrics.height();
    }
}
