#pragma once

namespace zserver {

// How a route's request body is read: as a JSON text within the JSON limit (every route that
// takes a body other than a file), or as a multipart upload streamed to disk within the request
// limit. Decided from the header, before a byte of the body is read.
enum class BodyRule { Json, Upload };

} // namespace zserver
