#include "data/utils/list_reply_reader.h"

#include <QCoroFuture>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <vector>

namespace {
constexpr char listKey[] = "data";

// Builds the document as nlohmann's own DOM parser does, but counts the items of the top-level
// "data" list and stops the parse at the first one too many.
class CuttingBuilder {
public:
    explicit CuttingBuilder(qsizetype maxItems) : m_maxItems(maxItems) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return put(Json(value)); }
    bool string(Json::string_t& value) { return put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) {
        const bool isList = m_stack.size() == 1 && m_stack.back()->is_object() && m_lastKey == listKey;
        if (!open(Json::array()))
            return false;
        if (isList && !m_listSeen) {
            m_listSeen = true;
            m_list = m_stack.back();
            m_listDepth = m_stack.size();
        }
        return true;
    }
    bool key(Json::string_t& name) {
        m_lastKey = name;
        m_slot = &(*m_stack.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        m_failed = true;
        return false;
    }

    Json& root() { return m_root; }
    bool failed() const { return m_failed; }
    bool cut() const { return m_cut; }
    bool hasList() const { return m_listSeen; }
    // Drops the item that was being read when the parse stopped.
    void dropUnfinishedItem() {
        if (m_list && qsizetype(m_list->size()) > m_finished) {
            m_list->erase(m_list->size() - 1);
            m_cut = true;
        }
    }

private:
    // True when the value about to be added is an item of the list (the list is the open container).
    bool isItemPlace() const { return m_list && m_stack.size() == m_listDepth; }

    bool admitItem() {
        if (!isItemPlace())
            return true;
        if (m_finished >= m_maxItems) {
            m_cut = true;
            return false;
        }
        return true;
    }

    Json* place(Json value) {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_stack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *m_slot = std::move(value);
        return m_slot;
    }

    bool put(Json value) {
        if (!admitItem())
            return false;
        const bool item = isItemPlace();
        place(std::move(value));
        if (item)
            ++m_finished;
        return true;
    }

    bool open(Json container) {
        if (!admitItem())
            return false;
        m_stack.push_back(place(std::move(container)));
        return true;
    }

    bool close() {
        // Once the list is closed its place may move as the members after it are added.
        if (m_stack.back() == m_list)
            m_list = nullptr;
        m_stack.pop_back();
        if (isItemPlace())
            ++m_finished;
        return true;
    }

    qsizetype m_maxItems;
    Json m_root = Json(Json::value_t::discarded);
    std::vector<Json*> m_stack;
    Json* m_slot = nullptr;
    std::string m_lastKey;
    Json* m_list = nullptr; // while it is open
    bool m_listSeen = false;
    std::size_t m_listDepth = 0;
    qsizetype m_finished = 0;
    bool m_cut = false;
    bool m_failed = false;
};
} // namespace

ListReplyReader::Read ListReplyReader::read(const QByteArray& bytes, qsizetype maxItems, bool bodyWasCut) {
    CuttingBuilder builder(maxItems);
    Json::sax_parse(bytes.constBegin(), bytes.constEnd(), &builder);
    Read result;
    if (builder.failed() && !(bodyWasCut && builder.hasList()))
        return result; // not JSON, or cut before the list began
    builder.dropUnfinishedItem();
    result.cut = builder.cut() || bodyWasCut;
    result.body = std::move(builder.root());
    return result;
}

ListReplyReader::Read ListReplyReader::cutDecoded(Json body, qsizetype maxItems) {
    Read result;
    if (body.is_object()) {
        const auto list = body.find(listKey);
        if (list != body.end() && list->is_array() && qsizetype(list->size()) > maxItems) {
            list->erase(list->begin() + std::ptrdiff_t(maxItems), list->end());
            result.cut = true;
        }
    }
    result.body = std::move(body);
    return result;
}

QCoro::Task<ListReplyReader::Read> ListReplyReader::readOffThread(QByteArray bytes, qsizetype maxItems,
                                                                  bool bodyWasCut) {
    auto promise = std::make_shared<QPromise<Read>>();
    QFuture<Read> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes), maxItems, bodyWasCut] {
        promise->addResult(read(bytes, maxItems, bodyWasCut));
        promise->finish();
    });
    co_return co_await future;
}
