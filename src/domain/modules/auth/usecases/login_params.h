#pragma once

#include <QString>

struct LoginParams {
    QString username;
    QString password;
    bool operator==(const LoginParams&) const = default;
};
