#pragma once

#include <QString>
#include <optional>

struct RegisterParams {
    QString username;
    std::optional<QString> password;
    bool operator==(const RegisterParams&) const = default;
};
