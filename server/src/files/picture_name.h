#pragma once

#include <string>

namespace zserver {

// The name a picture is known by inside its bundle, made from the file name of the upload:
// only its last component, letters, digits, spaces and ". _ - ( ) +" kept (other characters
// become "_"), no leading dots, at most 100 characters before the extension, and an extension
// that matches the stored format (".jpg" or ".png"). Never used as a path.
class PictureName {
public:
    static std::string fromUpload(const std::string& uploadedName, const std::string& format);
    // The same name with " (n)" before the extension, for the n-th picture of that name.
    static std::string numbered(const std::string& name, int n);
};

} // namespace zserver
