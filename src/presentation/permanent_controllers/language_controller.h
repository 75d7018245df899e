#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "models/common/language_model.h"

#include <functional>

class SettingsStore;

// Holds the language the interface is in. The change itself is carried out by the handler
// the root view installs (onLanguageChange).
class LanguageController : public Controller {
    Q_OBJECT
public:
    explicit LanguageController(SettingsStore* settings, QObject* parent = nullptr);

    void onInit() override;

    // Rebuilds the home screen's section titles in the new language.
    void updateListsOnChangingLanguage();

    Observable<LanguageModel> currentLanguage;
    std::function<void(const LanguageModel&)> onLanguageChange;

    // Hook for the home screen's sections; set by whoever owns them.
    std::function<void()> rebuildSections;

private:
    SettingsStore* m_settings;
};
