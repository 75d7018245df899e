#pragma once

#include <QString>

class QMimeData;

// Puts a secret (a generated password) on the system clipboard as plain text, marked so that
// clipboard managers and the clipboard history leave it out: KDE's password-manager hint on
// Linux, the exclusion formats on Windows. Each platform reads only its own marks.
class SecretClipboard {
public:
    static inline const QString kdeHintFormat = QStringLiteral("x-kde-passwordManagerHint");
    static inline const QString windowsExcludeFormat =
        QStringLiteral("application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"");
    static inline const QString windowsHistoryFormat =
        QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"");

    // The clipboard content for `secret`; the caller owns it.
    static QMimeData* mimeData(const QString& secret);
    static void copy(const QString& secret);
};
