#include "presentation/views/checklists/document_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
DocumentOpener::Opener& replacement() {
    static DocumentOpener::Opener opener;
    return opener;
}
} // namespace

bool DocumentOpener::open(const QString& path) {
    if (replacement())
        return replacement()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DocumentOpener::setOpener(Opener opener) { replacement() = std::move(opener); }
