#include "demo/demo_workflows.h"

#include "base/iso_time.h"
#include "base/secure_random.h"
#include "bundles/bundle_names.h"
#include "demo/demo_folder_writer.h"

#include <QDateTime>
#include <array>

namespace zserver {

namespace {

constexpr std::array<const char*, 12> Names{
    "Montage Disk",  "Prüfung Oberfläche",  "Verpackung",  "Etikettierung", "Wareneingang",   "Reinigung",
    "Dickenmessung", "Versandvorbereitung", "Reklamation", "Lagerung",      "Sichtkontrolle", "Kalibrierung"};

} // namespace

void DemoWorkflows::seed(DemoFolderWriter& writer) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (std::size_t index = 0; index < Names.size(); ++index) {
        const QString display = QString::fromUtf8(Names[index]);
        const bool completed = index % 3 == 0;
        const int steps = 3 + int(index * 5 % 8);
        const QDateTime changed = now.addSecs(-qint64(index) * 5 * 24 * 3600 - 3600);
        std::vector<DemoFolderWriter::Picture> pictures;
        for (int step = 0; step < steps; ++step) {
            DemoFolderWriter::Picture picture;
            picture.row.name =
                QStringLiteral("schritt_%1.jpg").arg(step + 1, 2, 10, QLatin1Char('0')).toStdString();
            picture.row.username = "mara.admin";
            picture.row.createdAt = IsoTime::format(changed.addSecs(-qint64(steps - step) * 600));
            if (completed || step < steps / 2) {
                picture.row.title = QStringLiteral("Schritt %1").arg(step + 1).toStdString();
                picture.row.description =
                    QStringLiteral("%1: Arbeitsgang %2 sorgfältig ausführen und das Ergebnis prüfen.")
                        .arg(display)
                        .arg(step + 1)
                        .toStdString();
            }
            picture.recipe = {display,
                            QStringLiteral("Schritt %1 von %2").arg(step + 1).arg(steps),
                            1024,
                            768,
                            false,
                            false,
                            unsigned(index * 100 + step)};
            pictures.push_back(std::move(picture));
        }
        writer.write(BundleRow{SecureRandom::hexId(), BundleNames::WorkflowPrefix + display.toStdString(),
                               BundleRow::Kind::Workflow, IsoTime::format(changed.addDays(-3)),
                               IsoTime::format(changed)},
                     std::move(pictures));
    }
}

} // namespace zserver
