#pragma once

#include <string>

namespace zserver {

// The name a picture is known by inside its bundle: the uploaded file name with its directory
// parts, control characters and leading dots dropped and nothing else changed. The extension
// stays what the uploader wrote even when the content is of another format (files are served by
// their stored format), so a step saved as PNG under "x.jpg" is still "x.jpg". The name is only
// ever a key, never a path, and can never be "." or "..".
class PictureName {
public:
    // The longest name kept, in UTF-8 bytes: what file systems allow, so a real file name is
    // never cut.
    static constexpr int MaxBytes = 255;

    // The last component of an uploaded file name without control characters, as valid UTF-8;
    // used to name files that were not stored.
    static std::string lastComponent(const std::string& uploadedName);
    // `format` ("jpeg" or "png") only picks the extension of the stand-in name used when
    // nothing is left of the uploaded one.
    static std::string fromUpload(const std::string& uploadedName, const std::string& format);
    // The same name with " (n)" before the extension, for the n-th picture of that name.
    static std::string numbered(const std::string& name, int n);
};

} // namespace zserver
