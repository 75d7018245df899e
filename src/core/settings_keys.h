#pragma once

#include <QString>

// The keys of the settings store. Each key has one writer and one value type.
struct SettingsKeys {
    // Text: the server address exactly as typed in the Edit Hostname dialog.
    static inline const QString hostname = QStringLiteral("hostname");
    // Text: the language code of the chosen language ("de", "en" or "hr").
    static inline const QString locale = QStringLiteral("locale");
    // Boolean: the first-start language marker.
    static inline const QString hasSelectedLanguage = QStringLiteral("has_selected_language");
    // Integer: failed sign-in attempts since the last success or cooldown.
    static inline const QString loginCounter = QStringLiteral("loginCounter");
    // Text: local ISO-8601 date-time (fractional seconds, no zone) when the login cooldown began.
    static inline const QString dateTime = QStringLiteral("dateTime");
    // Boolean: true while the registration cooldown runs.
    static inline const QString registerCoolDownValue = QStringLiteral("registerCoolDownValue");
    // Text: local ISO-8601 date-time when the registration cooldown began.
    static inline const QString registerDateTime = QStringLiteral("registerDateTime");
};
