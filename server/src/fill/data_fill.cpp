#include "fill/data_fill.h"

#include "app/zelmo_server.h"
#include "base/iso_time.h"
#include "base/secure_random.h"
#include "bundles/bundle_names.h"
#include "bundles/bundle_repository.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "db/meta_store.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "files/image_variants.h"
#include "fill/picture_links.h"
#include "users/user_repository.h"

#include <QString>
#include <array>
#include <stdexcept>

namespace zserver {

namespace {

// Folders written per transaction: large enough that committing costs little, small enough
// that the write-ahead log stays small.
constexpr int FoldersPerTransaction = 5000;
constexpr std::uint64_t MsPerDay = 24ull * 3600 * 1000;
constexpr const char* FilledKey = "filled_at";

constexpr std::array<const char*, 12> Places{"Lager A",      "Lager B",       "Halle 3",    "Halle 7",
                                             "Wareneingang", "Warenausgang",  "Retouren",   "Prüfstand",
                                             "Montage",      "Kunde Morvale", "Außenlager", "ÖLWECHSEL"};
constexpr const char* RarePlace = "Eilauftrag Xylo";
constexpr std::array<const char*, 8> Procedures{"Montage Disk",  "Prüfung Oberfläche", "Verpackung",
                                                "Etikettierung", "Reinigung",          "Dickenmessung",
                                                "Reklamation",   "Kalibrierung"};
constexpr std::array<const char*, 5> Uploaders{"ivo.mobile", "lena.mobile", "mara.admin", "tomislav",
                                               "admin"};

// A fixed mix of the index and the seed, so a name never depends on what was drawn before it.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

std::string numbered(const char* place, int index) {
    return QStringLiteral("%1 – %2").arg(QString::fromUtf8(place)).arg(100000 + index).toStdString();
}

std::string shifted(const std::string& iso, qint64 ms) {
    return IsoTime::format(IsoTime::parse(iso)->addMSecs(ms));
}

} // namespace

DataFill::DataFill(ZelmoServer& server, const FillOptions& options)
    : m_server(server), m_database(server.database()), m_options(options), m_random(options.seed) {}

std::string DataFill::bundleName(int index, unsigned long long seed) {
    const std::uint64_t draw = mixed(std::uint64_t(index) ^ (seed << 20));
    return numbered(draw % 1000 == 0 ? RarePlace : Places[(draw >> 10) % Places.size()], index);
}

std::string DataFill::workflowName(int index, unsigned long long seed) {
    const std::uint64_t draw = mixed(std::uint64_t(index) ^ (seed << 20) ^ 0xF1F1);
    return BundleNames::WorkflowPrefix + numbered(Procedures[draw % Procedures.size()], index);
}

int DataFill::drawIn(const FillOptions::Range& range) {
    return range.low + int(m_random() % std::uint64_t(range.high - range.low + 1));
}

std::string DataFill::drawChange() {
    const std::uint64_t back = m_random() % (std::uint64_t(m_options.days) * MsPerDay);
    return IsoTime::format(m_options.now.addMSecs(-qint64(back)));
}

void DataFill::refuseFilledFolder() {
    // Marked before the first row is written, so a fill that was cut short is not mixed with a
    // second one either.
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    MetaStore meta(*connection);
    if (meta.get(FilledKey))
        throw std::runtime_error("this folder was filled before; fill an empty folder");
    meta.set(FilledKey, IsoTime::now());
    transaction.commit();
}

DataFill::Summary DataFill::run() {
    refuseFilledFolder();
    Summary summary;
    const FileStore store(m_server.dataDir());
    const ImageVariants variants(store);
    PictureLinks links(m_server.pictureStorage(), store, variants, m_options.cachedVariants);
    try {
        writeBundles(links, summary, false);
        writeBundles(links, summary, true);
        writeUsers(summary);
    } catch (...) {
        links.discardUnused();
        throw;
    }
    links.discardUnused();
    return summary;
}

void DataFill::writeBundles(PictureLinks& links, Summary& summary, bool workflows) {
    const int total = workflows ? m_options.workflows : m_options.bundles;
    const FillOptions::Range& perFolder = workflows ? m_options.steps : m_options.pictures;
    for (int first = 0; first < total; first += FoldersPerTransaction) {
        auto connection = m_database.acquire();
        // The indexes of a large folder do not fit SQLite's default page cache; re-reading them
        // from the file would cost more than the writing. (PostgreSQL's cache is its server's.)
        if (connection->dialect() == SqlConnection::Dialect::Sqlite)
            connection->execConstant("PRAGMA cache_size = -262144");
        SqlTransaction transaction(*connection);
        BundleRepository bundles(*connection);
        PictureRepository pictures(*connection);
        FileRepository files(*connection);
        for (int index = first; index < std::min(total, first + FoldersPerTransaction); ++index) {
            const std::string changed = drawChange();
            const BundleRow folder{SecureRandom::hexId(),
                                   workflows ? workflowName(index, m_options.seed)
                                             : bundleName(index, m_options.seed),
                                   workflows ? BundleRow::Kind::Workflow : BundleRow::Kind::Bundle,
                                   shifted(changed, -qint64(m_random() % (30 * MsPerDay))), changed};
            bundles.insert(folder);
            const int count = drawIn(perFolder);
            const bool completed = workflows && index % 3 == 0;
            for (int i = 0; i < count; ++i) {
                PictureRow picture;
                picture.bundleId = folder.id;
                picture.createdAt = shifted(changed, -qint64(count - i) * 90'000);
                const FileRow file = links.next(unsigned(m_random()), picture.createdAt);
                files.insert(file);
                picture.fileId = file.id;
                picture.username = Uploaders[m_random() % Uploaders.size()];
                const std::string extension = file.format == "png" ? ".png" : ".jpg";
                if (workflows) {
                    picture.name =
                        QStringLiteral("schritt_%1").arg(i + 1, 2, 10, QLatin1Char('0')).toStdString() +
                        extension;
                    if (completed || i < count / 2) {
                        picture.title = "Schritt " + std::to_string(i + 1);
                        picture.description = "Arbeitsgang " + std::to_string(i + 1) +
                                              " sorgfältig ausführen und das Ergebnis prüfen.";
                    }
                } else {
                    picture.name = "IMG_" + std::to_string(4000 + summary.pictures) + extension;
                    picture.broke = m_random() % 100 < 15;
                    picture.solved = picture.broke && m_random() % 2 == 0;
                    picture.trashed = m_random() % 100 < 7;
                }
                pictures.append(picture);
                ++(workflows ? summary.steps : summary.pictures);
            }
            ++(workflows ? summary.workflows : summary.bundles);
        }
        transaction.commit();
    }
}

void DataFill::writeUsers(Summary& summary) {
    for (int first = 0; first < m_options.users; first += FoldersPerTransaction) {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        UserRepository users(*connection);
        for (int index = first; index < std::min(m_options.users, first + FoldersPerTransaction); ++index) {
            UserRecord user;
            user.id = SecureRandom::hexId();
            user.username = QStringLiteral("fill.user.%1").arg(index, 6, 10, QLatin1Char('0')).toStdString();
            user.email = user.username + "@example.com";
            user.role = index % 50 == 0 ? Role::SuperAdmin : index % 10 == 0 ? Role::Admin : Role::User;
            user.createdAt = IsoTime::format(m_options.now.addDays(-800));
            if (m_random() % 10 != 0) {
                user.lastActivity =
                    IsoTime::format(m_options.now.addMSecs(-qint64(m_random() % (730 * MsPerDay))));
                user.mobile = m_random() % 2 == 0;
                user.appVersion = *user.mobile ? "3.2.1" : "1.0.0";
            }
            users.insert(user);
            ++summary.users;
        }
        transaction.commit();
    }
}

} // namespace zserver
