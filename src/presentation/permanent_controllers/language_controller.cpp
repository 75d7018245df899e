#include "presentation/permanent_controllers/language_controller.h"

#include "core/settings_store.h"
#include "presentation/localization/lang_utils.h"

LanguageController::LanguageController(SettingsStore* settings, QObject* parent)
    : Controller(parent), currentLanguage(LangUtils::english()), m_settings(settings) {}

void LanguageController::onInit() {
    if (!m_settings)
        return;
    const auto stored = m_settings->getString(QStringLiteral("locale"));
    if (!stored)
        return;
    const auto languages = LangUtils::appLanguages();
    const auto matches = std::count_if(languages.begin(), languages.end(),
                                       [&](const LanguageModel& language) { return language.code == *stored; });
    if (matches != 1)
        return;
    for (const auto& language : languages)
        if (language.code == *stored)
            currentLanguage.set(language);
}

void LanguageController::updateListsOnChangingLanguage() {
    if (rebuildSections)
        rebuildSections();
}
