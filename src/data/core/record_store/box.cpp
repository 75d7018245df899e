#include "data/core/record_store/box.h"

#include "core/logging.h"

Box::Box(const QString& folder, QString name, std::shared_ptr<const TypeRegistry> registry)
    : m_name(std::move(name)), m_registry(std::move(registry)), m_codec(*m_registry), m_file(folder, m_name) {
    load();
}

void Box::load() {
    const QByteArray bytes = m_file.readAll();
    const FrameCodec::Decoded decoded = m_codec.decode(bytes);
    for (const Frame& frame : decoded.frames)
        apply(frame);
    if (decoded.validLength < bytes.size()) {
        // What follows the last good frame was never acknowledged (a write cut short) or
        // is damaged; cutting it off lets the next append start on a frame boundary.
        qCWarning(lcStore).noquote() << "box" << m_name << ":" << decoded.stopReason << "- keeping"
                                     << decoded.frames.size() << "frames, dropping"
                                     << bytes.size() - decoded.validLength << "bytes";
        m_file.truncate(decoded.validLength);
    }
}

void Box::apply(const Frame& frame) {
    if (const auto* number = std::get_if<uint32_t>(&frame.key))
        m_highestKey = std::max(m_highestKey.value_or(0), *number);
    if (frame.deletion) {
        m_entries.erase(frame.key);
        return;
    }
    if (!frame.error.isEmpty())
        qCWarning(lcStore).noquote() << "box" << m_name << ": the value under" << boxKeyText(frame.key)
                                     << "cannot be read:" << frame.error;
    m_entries[frame.key] = Entry{frame.value, frame.error};
}

std::vector<BoxKey> Box::keys() const {
    std::vector<BoxKey> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

std::any Box::get(const BoxKey& key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return {};
    if (!it->second.error.isEmpty())
        throw RecordStoreError(it->second.error.toStdString());
    return it->second.value;
}

std::any Box::lastValue() const {
    if (m_entries.empty())
        return {};
    return get(m_entries.rbegin()->first);
}

uint32_t Box::nextKey() const {
    if (!m_highestKey)
        return 0;
    if (*m_highestKey == UINT32_MAX)
        throw RecordStoreError("The box has run out of integer keys.");
    return *m_highestKey + 1;
}

void Box::put(const BoxKey& key, const std::any& value) {
    Frame frame{key, false, value, {}, 0, 0};
    m_file.append(m_codec.encode(key, value));
    apply(frame);
}

uint32_t Box::add(const std::any& value) {
    const uint32_t key = nextKey();
    put(key, value);
    return key;
}

void Box::remove(const BoxKey& key) {
    if (!m_entries.contains(key))
        return;
    m_file.append(m_codec.encodeDeletion(key));
    m_entries.erase(key);
}

void Box::clear() {
    m_file.truncate(0);
    m_entries.clear();
}

void Box::clearThenPut(const BoxKey& key, const std::any& value) {
    m_file.replace(m_codec.encode(key, value));
    m_entries.clear();
    apply(Frame{key, false, value, {}, 0, 0});
}

uint32_t Box::clearThenAdd(const std::any& value) {
    const uint32_t key = nextKey();
    clearThenPut(key, value);
    return key;
}
