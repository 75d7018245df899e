#include "presentation/views/users/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QMimeData* SecretClipboard::mimeData(const QString& secret) {
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(kdeHintFormat, QByteArrayLiteral("secret"));
    // A DWORD 0: "no" to the clipboard history; the exclusion format counts by its presence.
    const QByteArray zero(4, '\0');
    data->setData(windowsExcludeFormat, zero);
    data->setData(windowsHistoryFormat, zero);
    return data;
}

void SecretClipboard::copy(const QString& secret) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(mimeData(secret));
}
