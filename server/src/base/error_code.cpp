#include "base/error_code.h"

namespace zserver {

const std::vector<std::string_view>& allErrorCodes() {
    using namespace ErrorCode;
    static const std::vector<std::string_view> codes{BadRequest,
                                                     InvalidJson,
                                                     InvalidField,
                                                     MissingField,
                                                     InvalidQuery,
                                                     InvalidUsername,
                                                     InvalidPassword,
                                                     InvalidEmail,
                                                     InvalidRole,
                                                     InvalidName,
                                                     UsernameTaken,
                                                     NameTaken,
                                                     InvalidCredentials,
                                                     PasswordNotSet,
                                                     TooManyAttempts,
                                                     Unauthorized,
                                                     TokenExpired,
                                                     UserNotFound,
                                                     Forbidden,
                                                     LastSuperAdmin,
                                                     NotFound,
                                                     FileNotFound,
                                                     BundleNotFound,
                                                     PictureNotFound,
                                                     WorkflowNotFound,
                                                     PictureNotBroken,
                                                     MethodNotAllowed,
                                                     PayloadTooLarge,
                                                     TooManyFiles,
                                                     ImageTooLarge,
                                                     UnsupportedMediaType,
                                                     UnsupportedFileType,
                                                     InternalError};
    return codes;
}

} // namespace zserver
