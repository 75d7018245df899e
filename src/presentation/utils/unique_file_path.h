#pragma once

#include <QString>

// Where a new file may go without replacing one that is there already.
class UniqueFilePath {
public:
    // The path in `directory` that does not exist yet: "a.zip", else "a (2).zip", "a (3).zip", ...
    // (the number before the last suffix only, see UniqueNames::numbered). `fileName` must be a
    // plain name (SafeFileName). Someone may still create the file before the caller does: write
    // under a temporary name and rename without replacing (QFile::rename refuses an existing
    // target), then ask again when that fails.
    static QString in(const QString& directory, const QString& fileName);
};
