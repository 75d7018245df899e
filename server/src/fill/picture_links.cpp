#include "fill/picture_links.h"

#include "base/secure_random.h"
#include "demo/demo_pictures.h"
#include "files/file_store.h"
#include "files/image_variants.h"
#include "files/picture_storage.h"

#include <array>
#include <filesystem>
#include <stdexcept>

namespace zserver {

namespace {

constexpr std::array<const char*, 3> Qualities{"ld", "md", "hd"};

struct SourceShape {
    int width;
    int height;
    bool png;
};

// Phone-sized photographs in both orientations, and two PNG screenshots.
constexpr std::array<SourceShape, PictureLinks::Sources> Shapes{{{1600, 1200, false},
                                                                 {1200, 1600, false},
                                                                 {1280, 960, false},
                                                                 {1024, 768, false},
                                                                 {1920, 1080, false},
                                                                 {640, 480, false},
                                                                 {800, 600, true},
                                                                 {1200, 900, true}}};

} // namespace

PictureLinks::PictureLinks(const PictureStorage& storage, const FileStore& store,
                           const ImageVariants& variants, bool cachedVariants)
    : m_storage(storage), m_store(store), m_variants(variants), m_cachedVariants(cachedVariants) {
    for (int i = 0; i < Sources; ++i) {
        const SourceShape& shape = Shapes[std::size_t(i)];
        DemoPictures::Recipe recipe{QStringLiteral("Testbild %1").arg(i + 1),
                                QStringLiteral("%1 × %2").arg(shape.width).arg(shape.height),
                                shape.width,
                                shape.height,
                                shape.png,
                                i % 3 == 1,
                                unsigned(7919 * (i + 1))};
        m_sources.push_back(m_storage.store(DemoPictures::render(recipe).toStdString()));
        if (m_cachedVariants)
            for (const char* quality : Qualities)
                m_variants.pathFor(m_sources.back(), quality);
    }
    m_used.assign(m_sources.size(), false);
}

FileRow PictureLinks::next(unsigned which, const std::string& createdAt) {
    const std::size_t index = which % m_sources.size();
    if (!m_used[index]) {
        m_used[index] = true;
        FileRow source = m_sources[index];
        source.createdAt = createdAt;
        return source;
    }
    const FileRow& source = m_sources[index];
    FileRow file = source;
    file.id = SecureRandom::hexId();
    file.createdAt = createdAt;
    link(m_store.originalPath(source), m_store.originalPath(file));
    if (m_cachedVariants)
        for (const char* quality : Qualities)
            if (const std::string variant = m_store.variantPath(source, quality);
                std::filesystem::exists(variant))
                link(variant, m_store.variantPath(file, quality));
    return file;
}

void PictureLinks::discardUnused() {
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        if (!m_used[i])
            m_storage.discard(m_sources[i]);
}

void PictureLinks::link(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error && !std::filesystem::copy_file(from, to, error))
        throw std::runtime_error("cannot write " + to + ": " + error.message());
    ++m_linked;
}

} // namespace zserver
