#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// The language marker of the settings store and the server address of the endpoint catalogue.
class AppSettingsRepository {
public:
    virtual ~AppSettingsRepository() = default;

    virtual QCoro::Task<std::optional<bool>> checkHasSelectedLanguage() = 0;
    virtual QCoro::Task<> setHasSelectedLanguage() = 0;
    // The versioned base address every request goes to.
    virtual QString getHostname() const = 0;
    // Replaces the custom host name for this run; nothing is stored.
    virtual void setHostname(const QString& hostname) = 0;
    // Calls `onChange` with the new versioned base address after every change of it (the
    // fallback to the public server), for as long as `context` lives.
    virtual void watchHostname(QObject* context, std::function<void(const QString&)> onChange) = 0;
};
