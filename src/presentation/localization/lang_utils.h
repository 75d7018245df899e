#pragma once

#include "models/common/language_model.h"

#include <QList>
#include <QLocale>

// The languages the interface speaks, in the order the language dialog shows them.
class LangUtils {
public:
    struct AppLanguage {
        LanguageModel language;
        QString flagAsset;
    };

    static const QList<AppLanguage>& languages();
    static QList<LanguageModel> appLanguages();
    static QList<QLocale> appLocales();
    static QStringList supportedCodes();
    static const LanguageModel& english();
};
