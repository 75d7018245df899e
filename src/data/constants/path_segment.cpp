#include "data/constants/path_segment.h"

#include <QUrl>

QString pathSegment(const QString& name) {
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}
