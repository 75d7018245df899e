#include "bundles/bundle_names.h"

#include "base/api_error.h"
#include "base/error_code.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace zserver {

BundleRow::Kind BundleNames::kindOf(const std::string& name) {
    return name.rfind(WorkflowPrefix, 0) == 0 ? BundleRow::Kind::Workflow : BundleRow::Kind::Bundle;
}

void BundleNames::check(const std::string& name) {
    const QString text = QString::fromStdString(name);
    const bool hasControl = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
    const bool fits = !text.isEmpty() && text.size() <= MaxLength && text.trimmed() == text && !hasControl &&
                      text.toUtf8().toStdString() == name;
    if (!fits ||
        (kindOf(name) == BundleRow::Kind::Workflow && text.size() <= qsizetype(std::strlen(WorkflowPrefix))))
        throw ApiError::badRequest(ErrorCode::InvalidName,
                                   "A name has 1 to 200 characters, no control characters "
                                   "and no spaces at its ends.");
}

} // namespace zserver
