#pragma once

#include <string_view>
#include <vector>

namespace zserver {

// Every error code the server can put under "details"."error". The client shows each as the
// translation key "apiError_<code>", so a code is never renamed once shipped; the list is
// mirrored in api_error_codes.json, which a test keeps in step with this one.
namespace ErrorCode {
inline constexpr std::string_view BadRequest = "bad_request";
inline constexpr std::string_view InvalidJson = "invalid_json";
inline constexpr std::string_view InvalidField = "invalid_field";
inline constexpr std::string_view MissingField = "missing_field";
inline constexpr std::string_view InvalidQuery = "invalid_query";
inline constexpr std::string_view InvalidUsername = "invalid_username";
inline constexpr std::string_view InvalidPassword = "invalid_password";
inline constexpr std::string_view InvalidEmail = "invalid_email";
inline constexpr std::string_view InvalidRole = "invalid_role";
inline constexpr std::string_view InvalidName = "invalid_name";
inline constexpr std::string_view UsernameTaken = "username_taken";
inline constexpr std::string_view NameTaken = "name_taken";
inline constexpr std::string_view InvalidCredentials = "invalid_credentials";
inline constexpr std::string_view PasswordNotSet = "password_not_set";
inline constexpr std::string_view TooManyAttempts = "too_many_attempts";
inline constexpr std::string_view Unauthorized = "unauthorized";
inline constexpr std::string_view TokenExpired = "token_expired";
inline constexpr std::string_view UserNotFound = "user_not_found";
inline constexpr std::string_view Forbidden = "forbidden";
inline constexpr std::string_view LastSuperAdmin = "last_super_admin";
inline constexpr std::string_view NotFound = "not_found";
inline constexpr std::string_view FileNotFound = "file_not_found";
inline constexpr std::string_view BundleNotFound = "bundle_not_found";
inline constexpr std::string_view PictureNotFound = "picture_not_found";
inline constexpr std::string_view WorkflowNotFound = "workflow_not_found";
inline constexpr std::string_view PictureNotBroken = "picture_not_broken";
inline constexpr std::string_view MethodNotAllowed = "method_not_allowed";
inline constexpr std::string_view PayloadTooLarge = "payload_too_large";
inline constexpr std::string_view TooManyFiles = "too_many_files";
inline constexpr std::string_view ImageTooLarge = "image_too_large";
inline constexpr std::string_view UnsupportedMediaType = "unsupported_media_type";
inline constexpr std::string_view UnsupportedFileType = "unsupported_file_type";
inline constexpr std::string_view InternalError = "internal_error";
} // namespace ErrorCode

// All codes above, in declaration order.
const std::vector<std::string_view>& allErrorCodes();

} // namespace zserver
