#pragma once

#include <QString>

// The kind of bundle list a bundles screen shows; on the wire a kind is its name.
enum class BundleType { reports };

inline QString bundleTypeName(BundleType type) {
    switch (type) {
    case BundleType::reports:
        break;
    }
    return QStringLiteral("reports");
}
