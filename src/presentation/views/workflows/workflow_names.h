#pragma once

#include <QString>

// Every workflow's folder on the server is named with a fixed prefix, which the screens never
// show. Requests always carry the name exactly as the server listed it; only a name the user
// types is turned into a server name here.
class WorkflowNames {
public:
    static const QString prefix;

    // The name without the first occurrence of the prefix (wherever it stands); a name without
    // it is shown unchanged.
    static QString displayName(const QString& serverName);
    // The server name for a name the user typed.
    static QString serverName(const QString& typedName);
};
