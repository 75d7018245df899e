#include "demo/demo_bundles.h"

#include "base/iso_time.h"
#include "base/secure_random.h"
#include "demo/demo_folder_writer.h"

#include <QDateTime>
#include <array>
#include <random>

namespace zserver {

namespace {

constexpr std::array<const char*, 10> Places{"Lager A",      "Lager B",      "Halle 3",  "Halle 7",
                                             "Wareneingang", "Warenausgang", "Retouren", "Prüfstand",
                                             "Montage",      "Kunde Morvale"};
constexpr std::array<const char*, 5> Uploaders{"ivo.mobile", "lena.mobile", "mara.admin", "tomislav",
                                               "admin"};
constexpr std::array<std::pair<int, int>, 6> Sizes{
    {{1600, 1200}, {1280, 960}, {1024, 768}, {768, 1024}, {1280, 720}, {640, 480}}};

int pictureCount(int index, std::mt19937& random) {
    if (index % 25 == 3)
        return 0;
    if (index % 25 == 7)
        return 60;
    return 1 + int(random() % 12);
}

} // namespace

void DemoBundles::seed(DemoFolderWriter& writer) {
    std::mt19937 random(20240517);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int index = 0; index < Count; ++index) {
        const QString name = QStringLiteral("%1 – %2")
                                 .arg(QString::fromUtf8(Places[std::size_t(index) % Places.size()]))
                                 .arg(1000 + index * 7);
        const QDateTime changed = now.addSecs(-qint64(random() % (90u * 24 * 3600)));
        const int count = pictureCount(index, random);
        std::vector<DemoFolderWriter::Picture> pictures;
        for (int i = 0; i < count; ++i) {
            DemoFolderWriter::Picture picture;
            const auto [width, height] = Sizes[random() % Sizes.size()];
            picture.row.broke = random() % 100 < 15;
            picture.row.solved = picture.row.broke && random() % 2 == 0;
            // The full bundles stay full: their 60 pictures are all in view.
            picture.row.trashed = count < 60 && random() % 100 < 7;
            picture.row.username = Uploaders[random() % Uploaders.size()];
            picture.row.createdAt = IsoTime::format(changed.addSecs(-qint64(count - i) * 90));
            const bool png = random() % 100 < 12;
            picture.row.name =
                QStringLiteral("IMG_%1.%2").arg(4000 + index * 61 + i).arg(png ? "png" : "jpg").toStdString();
            picture.recipe = {name,
                            QStringLiteral("Bild %1 von %2").arg(i + 1).arg(count),
                            png ? width / 2 : width,
                            png ? height / 2 : height,
                            png,
                            picture.row.broke,
                            unsigned(random())};
            pictures.push_back(std::move(picture));
        }
        const std::string time = IsoTime::format(changed);
        writer.write(BundleRow{SecureRandom::hexId(), name.toStdString(), BundleRow::Kind::Bundle,
                               IsoTime::format(changed.addDays(-1)), time},
                     std::move(pictures));
    }
}

} // namespace zserver
