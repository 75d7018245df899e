#include "presentation/utils/clipboard_picture.h"

#include "core/logging.h"
#include "core/private_temp_folder.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/utils/safe_file_name.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Removed when the program ends, with whatever copy is still in it.
QTemporaryDir& privateFolder() {
    static QTemporaryDir folder(PrivateTempFolder::pathTemplate());
    return folder;
}

struct Copies {
    int count = 0;
    QString lastFile;
    QString lastFolder; // the folder of the last copy, one per copy so names never meet
};

Copies& copies() {
    static Copies state;
    return state;
}

// Writes `bytes` as a new file `name` in a folder of its own; the file's path, empty on failure.
QString store(const QByteArray& bytes, const QString& name, QString* folderOut) {
    QTemporaryDir& root = privateFolder();
    if (!root.isValid())
        return {};
    const QString folder = root.filePath(QString::number(++copies().count));
    if (!QDir().mkpath(folder))
        return {};
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()) {
        file.close();
        QDir(folder).removeRecursively();
        return {};
    }
    *folderOut = folder;
    return path;
}
} // namespace

QString ClipboardPicture::lastFile() {
    return copies().lastFile;
}

QCoro::Task<bool> ClipboardPicture::copy(QString url) {
    ServiceRegistry& services = ServiceRegistry::instance();
    if (!services.isRegistered<AuthorizedImageLoader>()) {
        qCWarning(lcApp) << "no picture loader is registered";
        co_return false;
    }
    const std::shared_ptr<AuthorizedImageLoader> loader = services.get<AuthorizedImageLoader>();
    const AuthorizedImageLoader::Fetched fetched = co_await loader->fetchOriginal(url);
    if (fetched.outcome != AuthorizedImageLoader::Outcome::loaded || fetched.bytes.isEmpty())
        co_return false;
    QClipboard* clipboard =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        co_return false;

    QString folder;
    const QString path = store(fetched.bytes, SafeFileName::fromAddress(url), &folder);
    if (path.isEmpty()) {
        qCWarning(lcApp) << "a copied picture could not be stored";
        co_return false;
    }
    const QUrl fileUrl = QUrl::fromLocalFile(path);
    auto* mime = new QMimeData;
    mime->setUrls({fileUrl});
    // File managers of GNOME and its relatives paste files only from their own format.
    mime->setData(QStringLiteral("x-special/gnome-copied-files"),
                  QByteArrayLiteral("copy\n") + fileUrl.toEncoded());
    // A format Qt cannot read still pastes as a file.
    const QImage image = QImage::fromData(fetched.bytes);
    if (!image.isNull())
        mime->setImageData(image);
    clipboard->setMimeData(mime);

    Copies& state = copies();
    if (!state.lastFolder.isEmpty() && state.lastFolder != folder)
        QDir(state.lastFolder).removeRecursively();
    state.lastFolder = folder;
    state.lastFile = path;
    co_return true;
}
