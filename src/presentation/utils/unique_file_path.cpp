#include "presentation/utils/unique_file_path.h"

#include "presentation/utils/unique_names.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool isFree(const QString& path) {
    // A dangling link does not "exist", yet writing there would follow it.
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}
} // namespace

QString UniqueFilePath::in(const QString& directory, const QString& fileName) {
    const QDir dir(directory);
    QString path = dir.filePath(fileName);
    for (int number = 2; !isFree(path); ++number)
        path = dir.filePath(UniqueNames::numbered(fileName, number));
    return path;
}
