#include "presentation/common_widgets/delete_confirm_flow.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/one_request_at_a_time.h"
#include "presentation/localization/localization.h"

#include <QLabel>

DeleteConfirmFlow::DeleteConfirmFlow(QObject* parent) : QObject(parent), m_requests(new OneRequestAtATime(this)) {
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { retranslate(); });
}

void DeleteConfirmFlow::ask(const QString& questionKey, Removal removal, std::function<void()> onDeleted,
                            const QString& objectName) {
    if (m_confirm)
        return;
    QPointer<DeleteConfirmFlow> self(this);
    auto* question = new DeleteConfirmWidget(
        [self, removal = std::move(removal), onDeleted = std::move(onDeleted)](QPointer<DeleteConfirmWidget> asking) {
            if (self)
                confirm(self, std::move(asking), removal, onDeleted);
        },
        translate(questionKey));
    if (!objectName.isEmpty())
        question->setObjectName(objectName);
    m_questionKey = questionKey;
    m_confirm = question;
    AppDialogs::openSimpleDialog(question);
}

QCoro::Task<> DeleteConfirmFlow::confirm(QPointer<DeleteConfirmFlow> self, QPointer<DeleteConfirmWidget> confirm,
                                         Removal removal, std::function<void()> onDeleted) {
    if (!self)
        co_return;
    QCoro::Task<bool> accepted = OneRequestAtATime::run(self->m_requests, std::move(removal));
    if (!co_await std::move(accepted))
        co_return;
    if (confirm)
        confirm->closeDialog();
    if (onDeleted)
        onDeleted();
}

void DeleteConfirmFlow::retranslate() {
    if (m_confirm)
        m_confirm->questionLabel()->setText(translate(m_questionKey));
}

DeleteConfirmWidget* DeleteConfirmFlow::confirmation() const { return m_confirm; }
