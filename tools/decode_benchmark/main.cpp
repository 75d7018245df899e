// Decodes bundle list replies of 50 and of 1,000 bundles as the client does (parse, the "data"
// list read into transfer records, mapped to bundles) and parses the same bytes with a bare
// nlohmann::json::parse. Prints the median of each, alternated, and their ratio; the lines
// starting with "result" are for tools/bench/run-all.sh:
//
//     result <bundles> <ours in us> <bare parse in us> <ratio>

#include "core/json.h"
#include "data/utils/api_decoding.h"
#include "models/modules/bundle/bundle_api_dto.h"
#include "models/modules/bundle/bundle_entity.h"
#include "models/modules/bundle/bundle_mapper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
// A reply as the server writes it: newest first, one to six picture addresses per bundle,
// pictures named by the phones' camera, times in UTC with milliseconds.
std::string inventedReply(int bundles) {
    QRandomGenerator random(11);
    const QDateTime newest(QDate(2024, 4, 5), QTime(16, 30), Qt::UTC);
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (int i = 0; i < bundles; ++i) {
        const QDateTime changed = newest.addSecs(-qint64(i) * 2880 - random.bounded(600));
        nlohmann::ordered_json images = nlohmann::ordered_json::array();
        const int pictures = 1 + int(random.bounded(6));
        for (int p = 0; p < pictures; ++p)
            images.push_back(QStringLiteral("http://10.0.0.12:7799/v1/file/picture/%1/IMG_%2_%3.jpg")
                                 .arg(QString::number(random.generate64(), 16),
                                      changed.toString(QStringLiteral("yyyyMMdd")))
                                 .arg(100000 + p * 37)
                                 .toStdString());
        nlohmann::ordered_json bundle;
        bundle["id"] = QStringLiteral("%1").arg(random.generate64(), 16, 16, QLatin1Char('0')).toStdString();
        bundle["name"] = QStringLiteral("Pumpe %1 Halle %2").arg(bundles - i).arg(random.bounded(12)).toStdString();
        bundle["count"] = pictures + int(random.bounded(3));
        bundle["hasBroken"] = random.bounded(4) == 0 ? 1 : 0;
        bundle["is_trashed_images"] = random.bounded(5) == 0 ? 1 : 0;
        bundle["updated_at"] = changed.toString(Qt::ISODateWithMs).toStdString();
        bundle["is_solved"] = random.bounded(2);
        bundle["images"] = std::move(images);
        data.push_back(std::move(bundle));
    }
    nlohmann::ordered_json reply;
    reply["data"] = std::move(data);
    return reply.dump();
}

// The client's path from reply bytes to the bundles a screen shows.
qint64 decodeAsClient(const std::string& bytes, qsizetype& sink) {
    QElapsedTimer timer;
    timer.start();
    const std::optional<Json> body = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const Result<QList<BundleApiDto>> records =
        ApiDecoding::dataList<BundleApiDto>(body, "bundle list reply");
    const Result<QList<BundleEntity>> bundles =
        ApiDecoding::mapAll<BundleEntity, BundleApiDto>(records, &BundleMapper::mapApiToEntity);
    const qint64 elapsed = timer.nsecsElapsed();
    sink += bundles.isValue() ? bundles.value().size() : -1;
    return elapsed;
}

qint64 bareParse(const std::string& bytes, qsizetype& sink) {
    QElapsedTimer timer;
    timer.start();
    const nlohmann::json parsed = nlohmann::json::parse(bytes);
    const qint64 elapsed = timer.nsecsElapsed();
    sink += qsizetype(parsed["data"].size());
    return elapsed;
}

qint64 median(std::vector<qint64> samples) {
    std::nth_element(samples.begin(), samples.begin() + qsizetype(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    qsizetype sink = 0;
    struct Case {
        int bundles;
        int repetitions;
    };
    for (const Case& size : {Case{50, 2001}, Case{1000, 151}}) {
        const std::string reply = inventedReply(size.bundles);
        std::vector<qint64> ours;
        std::vector<qint64> bare;
        // Alternated, so that both see the same state of the machine.
        for (int i = 0; i < size.repetitions; ++i) {
            ours.push_back(decodeAsClient(reply, sink));
            bare.push_back(bareParse(reply, sink));
        }
        const double oursUs = double(median(ours)) / 1000.0;
        const double bareUs = double(median(bare)) / 1000.0;
        const double ratio = bareUs > 0 ? oursUs / bareUs : 0.0;
        out << size.bundles << " bundles (" << reply.size() << " bytes), median of " << size.repetitions << '\n'
            << "  decode as the client:       " << oursUs << " us\n"
            << "  nlohmann::json::parse:      " << bareUs << " us\n"
            << "  ratio client / bare parse:  " << ratio << '\n';
        out << "result " << size.bundles << ' ' << oursUs << ' ' << bareUs << ' ' << ratio << '\n';
    }
    out << "(checksum " << sink << ")" << Qt::endl;
    return 0;
}
