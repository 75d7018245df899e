#pragma once

#include "http/spool_file.h"
#include "http/upload_part.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zserver {

// Reads a multipart/form-data body as it arrives, a piece at a time: file parts (those with a
// file name) go straight into one spool file, text parts are kept in memory within a small
// limit. Whatever breaks a limit is refused as soon as the offending bytes arrive, so a client
// sending a thousand files hears "too many" at the first one too many, not at the end.
class MultipartReader {
public:
    struct Limits {
        int maxFiles = 200;
        // Per file; the rest of a longer file is counted but not kept (see SpoolFile::Range).
        std::uint64_t maxFileBytes = 40u * 1024 * 1024;
        std::size_t maxTextBytes = 64 * 1024;
        int maxTextParts = 32;
        std::size_t maxPartHeaderBytes = 16 * 1024;
    };
    using SpoolMaker = std::function<std::shared_ptr<SpoolFile>()>;

    MultipartReader(std::string boundary, Limits limits, SpoolMaker makeSpool);

    // The boundary of a multipart/form-data content type, absent for any other type.
    static std::optional<std::string> boundaryOf(const std::string& contentType);

    // Throws ApiError: 400 for a malformed body, 413 for one over a limit.
    void feed(const char* data, std::size_t size);
    // At the end of the body; throws ApiError (400) when it ended before its closing boundary.
    std::vector<UploadPart> finish();

private:
    enum class State { Preamble, AfterDelimiter, Headers, Body, Epilogue };

    void step();
    bool afterDelimiter();
    bool headers();
    bool body();
    void beginPart(const std::string& headerText);
    void bodyBytes(const char* data, std::size_t size);
    void endPart();

    std::string m_delimiter; // "\r\n--" + boundary
    Limits m_limits;
    SpoolMaker m_makeSpool;
    std::shared_ptr<SpoolFile> m_spool;
    State m_state = State::Preamble;
    std::string m_pending;
    std::size_t m_scanned = 0;
    std::vector<UploadPart> m_parts;
    std::optional<UploadPart> m_current;
    int m_files = 0;
    int m_texts = 0;
};

} // namespace zserver
