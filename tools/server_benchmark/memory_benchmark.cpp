#include "memory_benchmark.h"

#include "bench_client.h"
#include "server_process.h"
#include "work_folder.h"

#include <QBuffer>
#include <QImage>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A photograph-like JPEG of about 1.3 MB: soft gradients under fine noise, which JPEG cannot
// squeeze away.
std::string photograph(unsigned seed) {
    std::mt19937 random(seed);
    QImage image(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random() % 48);
            line[x] =
                qRgb((x / 10 + noise + int(seed) * 30) % 256, (y / 8 + noise) % 256, (x + y) / 20 % 256);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes.toStdString();
}

// Runs work(0) … work(count - 1) at once; a failure on one of them counts, it does not end the
// program (the server would be left running).
template <typename Work> void onThreads(int count, std::atomic<int>& failures, Work work) {
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&work, &failures, i] {
            try {
                work(i);
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "%s\n", failure.what());
                ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
}

} // namespace

void MemoryBenchmark::run(const BenchSetup& setup, const std::vector<std::string>& qualities) {
    const WorkFolder work(setup.workDir + "/memory");
    const std::string& folder = work.path();
    std::filesystem::create_directories(folder + "/data");
    std::vector<std::string> photographs;
    for (unsigned i = 0; i < 8; ++i)
        photographs.push_back(photograph(i + 1));
    {
        ServerProcess server(setup.serverBinary, folder + "/data", setup.password);
        BenchClient(server.port(), ServerProcess::User, setup.password); // signs in once before idle
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double idle = server.residentMb();
        server.resetPeak();

        std::atomic<int> failures{0};
        std::vector<std::vector<std::string>> addresses(Uploads);
        onThreads(Uploads, failures, [&](int upload) {
            BenchClient client(server.port(), ServerProcess::User, setup.password);
            httplib::MultipartFormDataItems items{{"id", "burst " + std::to_string(upload), "", ""}};
            for (int i = 0; i < PicturesPerUpload; ++i)
                items.push_back({"file", photographs[std::size_t(i) % photographs.size()],
                                 "IMG_" + std::to_string(i) + ".jpg", "image/jpeg"});
            const auto uploaded = client.upload("/v1/bundle", items);
            if (uploaded.status / 100 != 2) {
                std::fprintf(stderr, "upload %d answered %d %s\n", upload, uploaded.status,
                             uploaded.body.c_str());
                ++failures;
            }
            const auto listed =
                client.get("/v1/bundle/" + BenchClient::encode("burst " + std::to_string(upload)) +
                           "?all=true&filter=%7B%7D");
            const nlohmann::json body = nlohmann::json::parse(listed.body);
            for (const auto& picture : body.at("data")) {
                const std::string url = picture.at("imageUrl");
                addresses[std::size_t(upload)].push_back(url.substr(url.find("/v1/")));
            }
        });
        std::vector<std::string> thumbnails;
        for (const std::string& quality : qualities)
            for (const auto& list : addresses)
                for (const std::string& address : list)
                    thumbnails.push_back(address + "?quality=" + quality);
        std::atomic<std::size_t> next{0};
        onThreads(16, failures, [&](int) {
            BenchClient client(server.port(), ServerProcess::User, setup.password);
            for (std::size_t i = next++; i < thumbnails.size(); i = next++)
                if (const int status = client.download(thumbnails[i]).status; status != 200) {
                    std::fprintf(stderr, "%s answered %d\n", thumbnails[i].c_str(), status);
                    ++failures;
                }
        });
        if (failures > 0 || thumbnails.size() != qualities.size() * Uploads * PicturesPerUpload)
            throw std::runtime_error("the burst failed: " + std::to_string(thumbnails.size()) +
                                     " pictures listed");
        const double peak = server.peakMb();
        int settled = -1;
        for (int second = 1; second <= 60; ++second) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (settled < 0 && server.residentMb() <= idle + 150)
                settled = second;
        }
        std::printf("memory %.1f %.1f %.1f %d\n", idle, peak, server.residentMb(), settled);
        std::fflush(stdout);
        server.stop();
    }
}
