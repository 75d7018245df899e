#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DeleteConfirmWidget;
class OneRequestAtATime;

// Asks before deleting and then deletes: the confirmation stays open while the server works;
// a refusal shows the server's message in the warning dialog and leaves the question open, so
// the user can try again or go back; success closes it and runs the follow-up. One question at
// a time; the question follows the language.
class DeleteConfirmFlow : public QObject {
    Q_OBJECT
public:
    // Deletes; yields the message key of a failure, empty on success.
    using Removal = std::function<QCoro::Task<QString>()>;

    explicit DeleteConfirmFlow(QObject* parent = nullptr);

    // Opens the confirmation with the translated `questionKey`, unless one is open already.
    void ask(const QString& questionKey, Removal removal, std::function<void()> onDeleted,
             const QString& objectName = QString());

    // The confirmation on screen, if any.
    DeleteConfirmWidget* confirmation() const;

private:
    static QCoro::Task<> confirm(QPointer<DeleteConfirmFlow> self, QPointer<DeleteConfirmWidget> confirm,
                                 Removal removal, std::function<void()> onDeleted);
    void retranslate();

    QPointer<DeleteConfirmWidget> m_confirm;
    QString m_questionKey;
    OneRequestAtATime* m_requests;
};
