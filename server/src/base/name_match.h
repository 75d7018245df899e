#pragma once

#include <string>

namespace zserver {

// How user names are compared. `nfc` is a name in Unicode normalisation form C, as new names are
// stored. `similarityKey` leaves out control and format characters (a zero-width space, a
// direction mark) and folds case after NFC, so names that look alike share it: a new name whose
// key another user has is taken. `signInKey` folds the NFC form and keeps every character, so a
// stored name that holds an invisible character signs in only as it was written.
class NameMatch {
public:
    static std::string nfc(const std::string& name);
    static bool hasInvisibleCharacter(const std::string& name);
    static std::string similarityKey(const std::string& name);
    static std::string signInKey(const std::string& name);
};

} // namespace zserver
