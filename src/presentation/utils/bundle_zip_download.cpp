#include "presentation/utils/bundle_zip_download.h"

#include "core/logging.h"
#include "core/part_file_register.h"
#include "core/private_temp_folder.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/utils/safe_file_name.h"
#include "presentation/utils/stored_zip_writer.h"
#include "presentation/utils/unique_file_path.h"
#include "presentation/utils/unique_names.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>

namespace {
const QString somethingWentWrong = QStringLiteral("something_went_wrong");
// Attempts at a free name when other programs keep taking the one just found.
constexpr int renameAttempts = 20;

using Outcome = BundleZipDownload::Outcome;

Outcome failed(const QString& key = somethingWentWrong) {
    return Outcome{QString(), key.isEmpty() ? somethingWentWrong : key, false};
}
Outcome cancelled() {
    return Outcome{QString(), QString(), true};
}

// The archive being written, next to where it will end up; removed unless it was moved there.
class PartFile {
public:
    explicit PartFile(const QString& folder) {
        const QDir dir(folder);
        for (int attempt = 0; attempt < 100 && !m_file.isOpen(); ++attempt) {
            const QString name = QStringLiteral(".zip-%1.part")
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            m_file.setFileName(dir.filePath(name));
            // Noted first, so a kill at any moment after leaves nothing the next start cannot find.
            m_note = m_register.note(m_file.fileName());
            // NewOnly: a file of that name, or a link planted there, is never written through.
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                m_file.setFileName(QString());
                m_register.drop(m_note);
            }
        }
    }
    ~PartFile() {
        if (!m_moved && !m_file.fileName().isEmpty()) {
            m_file.close();
            m_file.remove();
        }
        // Renamed into place or removed: nothing left to find.
        m_register.drop(m_note);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    QFile& file() { return m_file; }
    bool isOpen() const { return m_file.isOpen(); }

    // Renames to a free "<name>", "<name> (2)", ... in `folder`; never replaces a file.
    QString moveTo(const QString& folder, const QString& name) {
        m_file.close();
        for (int attempt = 0; attempt < renameAttempts; ++attempt) {
            const QString target = UniqueFilePath::in(folder, name);
            if (QFile::rename(m_file.fileName(), target)) {
                m_moved = true;
                return target;
            }
            if (QFileInfo::exists(m_file.fileName()) && !QFileInfo::exists(target))
                break; // not a race for the name: the rename itself is refused
        }
        return {};
    }

private:
    PartFileRegister m_register;
    QString m_note;
    QFile m_file;
    bool m_moved = false;
};

QCoro::Task<> yieldToEvents() {
    // The interface repaints and a cancel gets through between two large files.
    return QCoro::sleepFor(std::chrono::milliseconds(0));
}
} // namespace

QCoro::Task<BundleZipDownload::Outcome> BundleZipDownload::run(QString folder, QString bundleName,
                                                               QList<PictureEntity> pictures,
                                                               std::shared_ptr<TransferControl> transfer) {
    if (!transfer)
        transfer = std::make_shared<TransferControl>();
    // An empty archive would be reported as the bundle saved.
    if (pictures.isEmpty())
        co_return failed(QStringLiteral("no_pictures_to_save"));
    const std::shared_ptr<AuthorizedImageLoader> loader =
        ServiceRegistry::instance().get<AuthorizedImageLoader>();
    QTemporaryDir pictureFolder(PrivateTempFolder::pathTemplate());
    if (!pictureFolder.isValid()) {
        qCWarning(lcFailure) << "ZIP download: no temporary folder:" << pictureFolder.errorString();
        co_return failed();
    }
    const QDir pictureDir(pictureFolder.path());
    const qint64 total = pictures.size();
    transfer->report(0, total);

    UniqueNames names;
    QList<QPair<QString, QString>> entries; // entry name, fetched file
    for (const PictureEntity& picture : std::as_const(pictures)) {
        if (transfer->isCancelled())
            co_return cancelled();
        QCoro::Task<AuthorizedImageLoader::Fetched> fetching =
            loader->fetchOriginal(picture.imageUrl, transfer);
        const AuthorizedImageLoader::Fetched fetched = co_await fetching;
        if (transfer->isCancelled())
            co_return cancelled();
        if (fetched.outcome != AuthorizedImageLoader::Outcome::loaded) {
            qCWarning(lcFailure) << "ZIP download: picture" << entries.size() + 1 << "of" << total
                                 << "could not be fetched";
            co_return failed(fetched.outcome == AuthorizedImageLoader::Outcome::noSession
                                 ? QStringLiteral("apiError_unauthorized")
                                 : somethingWentWrong);
        }
        // Unique ignoring case, so the entries also come out side by side on Windows and macOS.
        const QString entryName = names.take(SafeFileName::fromAddress(picture.imageUrl));
        QFile file(pictureDir.filePath(entryName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(fetched.bytes) != fetched.bytes.size()) {
            qCWarning(lcFailure) << "ZIP download: a picture could not be kept:" << file.errorString();
            co_return failed();
        }
        file.close();
        entries.append({entryName, file.fileName()});
        transfer->report(entries.size(), total);
    }

    PartFile part(folder);
    if (!part.isOpen()) {
        qCWarning(lcFailure) << "ZIP download: cannot write into the chosen folder";
        co_return failed();
    }
    StoredZipWriter writer(&part.file());
    for (const auto& [entryName, path] : std::as_const(entries)) {
        co_await yieldToEvents();
        if (transfer->isCancelled())
            co_return cancelled();
        if (!writer.addFile(entryName, path)) {
            qCWarning(lcFailure).noquote() << "ZIP download:" << writer.errorString();
            co_return failed();
        }
        // Each picture is in the archive now; its copy is no longer needed.
        QFile::remove(path);
    }
    if (!writer.finish() || !part.file().flush()) {
        qCWarning(lcFailure).noquote()
            << "ZIP download:" << writer.errorString() << part.file().errorString();
        co_return failed();
    }
    const QString written = part.moveTo(folder, SafeFileName::of(bundleName + QStringLiteral(".zip")));
    if (written.isEmpty()) {
        qCWarning(lcFailure) << "ZIP download: the archive could not be given its name";
        co_return failed();
    }
    co_return Outcome{written, QString(), false};
}
