#pragma once

#include <QString>

// Turns a name that came from the server or a user into one plain file name that stays in the
// folder it is written to, on every desktop the client runs on (Linux, macOS, Windows).
class SafeFileName {
public:
    // Separators (/ \), the characters Windows refuses (< > : " | ? *), control characters and
    // text-direction overrides become "_"; leading dots go (".x.png" would be a hidden file);
    // trailing dots and spaces go (Windows drops them, so "a." would meet "a" and ".." would
    // climb); a device name (CON, NUL, COM1, LPT¹, ... with or
    // without an extension) gets a leading "_"; beyond 200 UTF-8 bytes the stem is shortened and
    // the extension kept. An empty result becomes "picture".
    static QString of(const QString& name);

    // The last path segment of `url` (query and fragment left out), percent-decoded before it is
    // made safe, so an encoded separator ("%2F", "%5C") cannot smuggle a folder in.
    static QString fromAddress(const QString& url);

    static constexpr qsizetype maxUtf8Bytes = 200;
};
