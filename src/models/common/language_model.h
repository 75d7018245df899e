#pragma once

#include <QHash>
#include <QString>

// One interface language: its code ("de", "en", "hr") and its name.
struct LanguageModel {
    QString code;
    QString name;

    bool operator==(const LanguageModel&) const = default;
    QString toString() const { return QStringLiteral("LanguageModel(code: %1, name: %2)").arg(code, name); }
};

inline size_t qHash(const LanguageModel& language, size_t seed = 0) {
    return qHashMulti(seed, language.code, language.name);
}
