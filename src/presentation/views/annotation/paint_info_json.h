#pragma once

#include "presentation/views/annotation/paint_info.h"

#include <QByteArray>

namespace annotation {

// Finished annotations as a self-contained JSON document (for drafts), and back.
class PaintInfoJson {
public:
    static QByteArray encode(const QList<PaintInfo>& history);
    // nullopt for anything that is not a document `encode` could have written.
    static std::optional<QList<PaintInfo>> decode(const QByteArray& document);
};

} // namespace annotation
