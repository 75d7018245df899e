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
    // "." and ".." are no names: addresses holding them as a segment are rewritten by URL
    // libraries, and they name folders when a client saves the pictures. A workflow is shown
    // without its prefix, so the same holds for what follows the prefix.
    const bool workflow = kindOf(name) == BundleRow::Kind::Workflow;
    const std::string shown = workflow ? name.substr(std::strlen(WorkflowPrefix)) : name;
    if (!fits || shown.empty() || shown == "." || shown == "..")
        throw ApiError::badRequest(ErrorCode::InvalidName,
                                   "A name has 1 to 200 characters, no control characters "
                                   "and no spaces at its ends, and is not \".\" or \"..\".");
}

} // namespace zserver
