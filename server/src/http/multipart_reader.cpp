#include "http/multipart_reader.h"

#include "base/api_error.h"
#include "base/error_code.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace zserver {

namespace {

ApiError malformed(const std::string& what) {
    return ApiError::badRequest(ErrorCode::BadRequest, "The multipart body is malformed: " + what + ".");
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::char_traits<char>::length(prefix);
    return text.size() >= length && ::strncasecmp(text.c_str(), prefix, length) == 0;
}

// The parameters of a header value such as `form-data; name="file"; filename="a.jpg"`. A quoted
// value runs to the next quote: names arrive as clients write them, quotes percent-encoded.
std::vector<std::pair<std::string, std::string>> parametersOf(const std::string& value) {
    std::vector<std::pair<std::string, std::string>> parameters;
    std::size_t at = value.find(';');
    while (at != std::string::npos && at < value.size()) {
        ++at;
        while (at < value.size() && (value[at] == ' ' || value[at] == '\t'))
            ++at;
        const std::size_t equals = value.find('=', at);
        if (equals == std::string::npos)
            break;
        std::string key = trimmed(value.substr(at, equals - at));
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        std::size_t next = equals + 1;
        std::string text;
        if (next < value.size() && value[next] == '"') {
            const std::size_t close = value.find('"', next + 1);
            if (close == std::string::npos)
                throw malformed("a quoted parameter does not end");
            text = value.substr(next + 1, close - next - 1);
            next = value.find(';', close);
        } else {
            const std::size_t semicolon = value.find(';', next);
            text = trimmed(value.substr(next, semicolon == std::string::npos ? std::string::npos : semicolon - next));
            next = semicolon;
        }
        parameters.emplace_back(std::move(key), std::move(text));
        at = next;
    }
    return parameters;
}

// RFC 5987 `UTF-8''percent-encoded`, for a client that names a file only that way.
std::string extendedValue(const std::string& value) {
    const std::size_t quotes = value.find("''");
    const std::string encoded = quotes == std::string::npos ? value : value.substr(quotes + 2);
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() && std::isxdigit((unsigned char)encoded[i + 1]) &&
            std::isxdigit((unsigned char)encoded[i + 2])) {
            decoded.push_back(char(std::stoi(encoded.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(encoded[i]);
        }
    }
    return decoded;
}

} // namespace

MultipartReader::MultipartReader(std::string boundary, Limits limits, SpoolMaker makeSpool)
    : m_delimiter("\r\n--" + std::move(boundary)), m_limits(limits), m_makeSpool(std::move(makeSpool)) {
    // The first delimiter may open the body without the line break before it.
    m_pending = "\r\n";
}

std::optional<std::string> MultipartReader::boundaryOf(const std::string& contentType) {
    if (!startsWithNoCase(trimmed(contentType), "multipart/form-data"))
        return std::nullopt;
    for (const auto& [key, value] : parametersOf(contentType))
        if (key == "boundary" && !value.empty() && value.size() <= 200)
            return value;
    return std::nullopt;
}

void MultipartReader::feed(const char* data, std::size_t size) {
    m_pending.append(data, size);
    step();
}

void MultipartReader::step() {
    for (;;) {
        bool progressed = false;
        switch (m_state) {
        case State::Preamble: {
            const std::size_t at = m_pending.find(m_delimiter);
            if (at == std::string::npos) {
                // Text before the first part is allowed and dropped, within reason.
                if (m_pending.size() > m_limits.maxPartHeaderBytes)
                    throw malformed("no boundary where the body begins");
                return;
            }
            m_pending.erase(0, at + m_delimiter.size());
            m_state = State::AfterDelimiter;
            progressed = true;
            break;
        }
        case State::AfterDelimiter:
            progressed = afterDelimiter();
            break;
        case State::Headers:
            progressed = headers();
            break;
        case State::Body:
            progressed = body();
            break;
        case State::Epilogue:
            m_pending.clear();
            return;
        }
        if (!progressed)
            return;
    }
}

bool MultipartReader::afterDelimiter() {
    if (m_pending.size() < 2)
        return false;
    if (m_pending.compare(0, 2, "--") == 0) {
        m_state = State::Epilogue;
        return true;
    }
    // Transport padding (spaces, tabs) may stand between the boundary and its line break.
    std::size_t at = 0;
    while (at < m_pending.size() && (m_pending[at] == ' ' || m_pending[at] == '\t'))
        ++at;
    if (m_pending.size() < at + 2)
        return false;
    if (m_pending.compare(at, 2, "\r\n") != 0)
        throw malformed("a boundary is not followed by a line break");
    m_pending.erase(0, at + 2);
    m_state = State::Headers;
    m_scanned = 0;
    return true;
}

bool MultipartReader::headers() {
    std::size_t end = std::string::npos;
    if (m_pending.compare(0, 2, "\r\n") == 0) {
        end = 0; // a part without headers
    } else {
        end = m_pending.find("\r\n\r\n", m_scanned > 3 ? m_scanned - 3 : 0);
        if (end != std::string::npos)
            end += 2;
    }
    if (end == std::string::npos) {
        if (m_pending.size() > m_limits.maxPartHeaderBytes)
            throw ApiError(413, ErrorCode::PayloadTooLarge, "The header of an uploaded part is too large.");
        m_scanned = m_pending.size();
        return false;
    }
    beginPart(m_pending.substr(0, end));
    m_pending.erase(0, end + 2);
    m_state = State::Body;
    return true;
}

void MultipartReader::beginPart(const std::string& headerText) {
    UploadPart part;
    bool hasFilename = false;
    std::optional<std::string> extendedFilename;
    std::size_t at = 0;
    while (at < headerText.size()) {
        std::size_t end = headerText.find("\r\n", at);
        if (end == std::string::npos)
            end = headerText.size();
        const std::string line = headerText.substr(at, end - at);
        at = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            throw malformed("a part header has no colon");
        const std::string name = trimmed(line.substr(0, colon));
        const std::string value = trimmed(line.substr(colon + 1));
        if (::strcasecmp(name.c_str(), "Content-Type") == 0) {
            part.contentType = value;
        } else if (::strcasecmp(name.c_str(), "Content-Disposition") == 0) {
            for (const auto& [key, parameter] : parametersOf(value)) {
                if (key == "name") {
                    part.name = parameter;
                } else if (key == "filename") {
                    part.filename = parameter;
                    hasFilename = true;
                } else if (key == "filename*") {
                    extendedFilename = extendedValue(parameter);
                }
            }
        }
    }
    if (!hasFilename && extendedFilename) {
        part.filename = *extendedFilename;
        hasFilename = true;
    }
    part.isFile = hasFilename;
    if (part.isFile) {
        if (++m_files > m_limits.maxFiles)
            throw ApiError(413, ErrorCode::TooManyFiles,
                           "At most " + std::to_string(m_limits.maxFiles) + " files can be uploaded at once.");
        if (!m_spool)
            m_spool = m_makeSpool();
        part.content.file = m_spool;
        part.content.offset = m_spool->size();
    } else if (++m_texts > m_limits.maxTextParts) {
        throw ApiError(413, ErrorCode::TooManyFiles, "The upload has too many parts.");
    }
    m_current = std::move(part);
}

bool MultipartReader::body() {
    const std::size_t at = m_pending.find(m_delimiter);
    if (at == std::string::npos) {
        // Everything that cannot be the start of a delimiter is part of the body.
        const std::size_t safe =
            m_pending.size() >= m_delimiter.size() ? m_pending.size() - (m_delimiter.size() - 1) : 0;
        if (safe > 0) {
            bodyBytes(m_pending.data(), safe);
            m_pending.erase(0, safe);
        }
        return false;
    }
    bodyBytes(m_pending.data(), at);
    m_pending.erase(0, at + m_delimiter.size());
    endPart();
    m_state = State::AfterDelimiter;
    return true;
}

void MultipartReader::bodyBytes(const char* data, std::size_t size) {
    UploadPart& part = *m_current;
    if (!part.isFile) {
        if (part.text.size() + size > m_limits.maxTextBytes)
            throw ApiError(413, ErrorCode::PayloadTooLarge, "A text part of the upload is too large.");
        part.text.append(data, size);
        return;
    }
    SpoolFile::Range& range = part.content;
    const std::uint64_t room = range.kept < m_limits.maxFileBytes ? m_limits.maxFileBytes - range.kept : 0;
    const std::size_t keep = std::size_t(std::min<std::uint64_t>(room, size));
    if (keep > 0) {
        m_spool->append(data, keep);
        range.kept += keep;
    }
    range.size += size;
}

void MultipartReader::endPart() {
    m_parts.push_back(std::move(*m_current));
    m_current.reset();
}

std::vector<UploadPart> MultipartReader::finish() {
    if (m_state != State::Epilogue)
        throw malformed("it ends before its closing boundary");
    return std::move(m_parts);
}

} // namespace zserver
