#include "core/installer/win/windows_installer_verifier.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which the two below need.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cctype>
#include <vector>

// Older SDK headers (MinGW's among them) lack this documented flag: refuse MD2/MD4 hashes.
#ifndef WTD_DISABLE_MD2_MD4
#define WTD_DISABLE_MD2_MD4 0x00002000
#endif

#ifndef ZELMO_PUBLISHER_SUBJECT
#define ZELMO_PUBLISHER_SUBJECT ""
#endif
#ifndef ZELMO_PUBLISHER_THUMBPRINT
#define ZELMO_PUBLISHER_THUMBPRINT ""
#endif

namespace {

std::wstring fromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string hexOf(const std::vector<BYTE>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const BYTE byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

std::string thumbprintOf(PCCERT_CONTEXT certificate, DWORD property) {
    DWORD size = 0;
    if (!CertGetCertificateContextProperty(certificate, property, nullptr, &size) || size == 0)
        return {};
    std::vector<BYTE> hash(size);
    if (!CertGetCertificateContextProperty(certificate, property, hash.data(), &size))
        return {};
    hash.resize(size);
    return hexOf(hash);
}

std::wstring subjectOf(PCCERT_CONTEXT certificate) {
    const DWORD size = CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (size <= 1)
        return {};
    std::wstring name(size, L'\0');
    CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), size);
    name.resize(size - 1); // without the terminating zero
    return name;
}

std::string statusText(LONG status) {
    char text[32];
    wsprintfA(text, "0x%08lX", static_cast<unsigned long>(status));
    return text;
}

// Releases what WinVerifyTrust kept for the inspection of its result, whatever happens.
class TrustState {
public:
    TrustState(GUID action, WINTRUST_DATA& data) : m_action(action), m_data(data) {}
    ~TrustState() {
        m_data.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &m_action, &m_data);
    }
    TrustState(const TrustState&) = delete;
    TrustState& operator=(const TrustState&) = delete;

private:
    GUID m_action;
    WINTRUST_DATA& m_data;
};

} // namespace

WindowsInstallerVerifier::WindowsInstallerVerifier(PinnedPublisher publisher) : m_publisher(std::move(publisher)) {}

PinnedPublisher WindowsInstallerVerifier::pinnedPublisher() {
    return {.subject = fromUtf8(ZELMO_PUBLISHER_SUBJECT), .thumbprint = ZELMO_PUBLISHER_THUMBPRINT};
}

std::string WindowsInstallerVerifier::normalizedThumbprint(const std::string& text) {
    std::string hex;
    for (const char c : text) {
        if (c == ' ' || c == ':')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
        hex.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return hex.size() == 40 || hex.size() == 64 ? hex : std::string();
}

InstallerVerdict WindowsInstallerVerifier::verify(const std::filesystem::path& installer) const {
    const std::string pinnedThumbprint = normalizedThumbprint(m_publisher.thumbprint);
    if (m_publisher.subject.empty() || pinnedThumbprint.empty())
        return {.trusted = false, .reason = "no publisher is pinned in this build"};

    const std::wstring path = installer.wstring();
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();

    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT | WTD_DISABLE_MD2_MD4;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    const TrustState state(action, data);
    if (status != ERROR_SUCCESS)
        return {.trusted = false, .reason = "the signature was not accepted (" + statusText(status) + ")"};

    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
    CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* leaf = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (!leaf || !leaf->pCert)
        return {.trusted = false, .reason = "the signing certificate could not be read"};

    if (subjectOf(leaf->pCert) != m_publisher.subject)
        return {.trusted = false, .reason = "signed by another publisher"};
    const DWORD property = pinnedThumbprint.size() == 40 ? CERT_SHA1_HASH_PROP_ID : CERT_SHA256_HASH_PROP_ID;
    if (thumbprintOf(leaf->pCert, property) != pinnedThumbprint)
        return {.trusted = false, .reason = "signed with another certificate of the publisher"};
    return {.trusted = true, .reason = {}};
}
