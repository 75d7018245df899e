#include "presentation/utils/media_intake.h"

#include "presentation/localization/localization.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

const QStringList& MediaIntake::pictureFormats() {
    static const QStringList formats{QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp"),
                                     QStringLiteral("gif")};
    return formats;
}

QString MediaIntake::pickerFilter() {
    static const QString patterns = QStringLiteral("*.jpg *.jpeg *.png *.bmp *.gif");
    return translate("pictures") + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

bool MediaIntake::isPicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    QImageReader reader(path);
    // The name's extension must not decide: a renamed text file is no picture.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return false;
    return pictureFormats().contains(QString::fromLatin1(reader.format()).toLower());
}

MediaIntake::Sorted MediaIntake::sort(const QStringList& paths) {
    Sorted sorted;
    for (const QString& path : paths) {
        if (isPicture(path))
            sorted.pictures.append(path);
        else
            sorted.leftOut.append(QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName());
    }
    return sorted;
}

QStringList MediaIntake::localPaths(const QMimeData* mime, QStringList* leftOut) {
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(QDir::cleanPath(url.toLocalFile()));
        else if (leftOut)
            leftOut->append(url.toDisplayString());
    }
    return paths;
}

QString MediaIntake::leftOutMessage(const QStringList& leftOut) {
    if (leftOut.isEmpty())
        return {};
    return translate("files_left_out") + QLatin1Char(' ') + leftOut.join(QStringLiteral(", "));
}
