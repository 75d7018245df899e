#include "models/modules/workflow/workflow_picture_entity.h"

#include "models/modules/bundle/record_text.h"

QString WorkflowPictureEntity::toString() const {
    using namespace RecordText;
    return QStringLiteral("WorkflowPictureEntity(name: %1, username: %2, type: %3, description: %4, "
                          "createdAt: %5, imageUrl: %6, isTrashed: %7, title: %8)")
        .arg(name, username, workflowTypeName(type), of(description), of(createdAt), imageUrl, of(isTrashed),
             of(title));
}

size_t qHash(const WorkflowPictureEntity& p, size_t seed) {
    return RecordText::hashFields(seed, QStringLiteral("WorkflowPictureEntity"), p.name, p.username,
                                  static_cast<int>(p.type), p.description, p.createdAt, p.imageUrl, p.isTrashed,
                                  p.title);
}
