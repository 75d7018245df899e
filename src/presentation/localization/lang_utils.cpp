#include "presentation/localization/lang_utils.h"

const QList<LangUtils::AppLanguage>& LangUtils::languages() {
    static const QList<AppLanguage> list{
        {{QStringLiteral("de"), QStringLiteral("Deutsch")}, QStringLiteral(":/res/assets/images/de.png")},
        {{QStringLiteral("en"), QStringLiteral("English")}, QStringLiteral(":/res/assets/images/uk.png")},
        {{QStringLiteral("hr"), QStringLiteral("Croatian")}, QStringLiteral(":/res/assets/images/hv.png")},
    };
    return list;
}

QList<LanguageModel> LangUtils::appLanguages() {
    QList<LanguageModel> result;
    for (const auto& entry : languages())
        result << entry.language;
    return result;
}

QList<QLocale> LangUtils::appLocales() {
    QList<QLocale> result;
    for (const auto& entry : languages())
        result << QLocale(entry.language.code);
    return result;
}

QStringList LangUtils::supportedCodes() {
    QStringList result;
    for (const auto& entry : languages())
        result << entry.language.code;
    return result;
}

const LanguageModel& LangUtils::english() { return languages().at(1).language; }
