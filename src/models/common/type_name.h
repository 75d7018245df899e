#pragma once

#include "core/json.h"
#include "core/unit.h"

#include <QByteArray>
#include <QString>

// The name a record's text form uses for a type argument.
template <typename T>
struct TypeName {
    static QString get() { return QStringLiteral("dynamic"); }
};
template <>
struct TypeName<Json> {
    static QString get() { return QStringLiteral("Json"); }
};
template <>
struct TypeName<QByteArray> {
    static QString get() { return QStringLiteral("Bytes"); }
};
template <>
struct TypeName<Unit> {
    static QString get() { return QStringLiteral("void"); }
};
