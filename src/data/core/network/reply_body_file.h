#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;

// Writes the body of a successful reply into a file as it arrives, so a download of any size
// holds one chunk in memory, not the whole. The file is created (or emptied) when the first
// bytes of a 2xx reply come; a reply with another status keeps its body for the error. A write
// that fails stops the reply. Whoever named the file removes it when the request fails.
class ReplyBodyFile : public QObject {
    Q_OBJECT
public:
    ReplyBodyFile(QNetworkReply* reply, QString path);

    // Once the reply has finished: writes what is left and closes the file.
    void finish();
    bool failed() const { return m_state == State::failed; }
    QString errorText() const { return m_error; }

private:
    enum class State { undecided, writing, keptInReply, failed };

    void onReadyRead();
    void fail(const QString& reason);

    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    State m_state = State::undecided;
    QString m_error;
};
