#include "models/modules/workflow/workflow_entity.h"

#include "models/modules/bundle/record_text.h"

QString WorkflowEntity::toString() const {
    using namespace RecordText;
    return QStringLiteral("WorkflowEntity(id: %1, name: %2, type: %3, createdAt: %4, updatedAt: %5, thumbnailUrl: %6)")
        .arg(id, name, workflowTypeName(type), of(createdAt), of(updatedAt), thumbnailUrl);
}

size_t qHash(const WorkflowEntity& w, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("WorkflowEntity"), w.id, w.name, static_cast<int>(w.type),
                                  w.createdAt, w.updatedAt, w.thumbnailUrl);
}
