#include "presentation/views/update/update_widget.h"

#include "core/controller_registry.h"
#include "core/logging.h"
#include "core/service_registry.h"
#include "domain/modules/auth/usecases/get_session_use_case.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/views/update/update_window_opener.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

const QColor UpdateWidget::spinnerColor = AppColors::accentYellow;

namespace {
QCoro::Task<std::optional<QString>> storedAccessToken() {
    auto& services = ServiceRegistry::instance();
    if (!services.isRegistered<GetSessionUseCase>())
        co_return std::nullopt;
    const std::shared_ptr<GetSessionUseCase> useCase = services.get<GetSessionUseCase>();
    QCoro::Task<std::optional<SessionEntity>> reading = useCase->call();
    const std::optional<SessionEntity> session = co_await reading;
    co_return session ? std::optional<QString>(session->accessToken) : std::nullopt;
}
} // namespace

UpdateWidget::UpdateWidget(UpdaterOptions options, bool checkOnShow, QWidget* parent)
    : QWidget(parent), m_updater(new WindowsUpdater(std::move(options), this)), m_checkOnShow(checkOnShow) {
    setObjectName(QStringLiteral("updateWidget"));
    setFixedSize(boxSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(gap);
    column->addStretch(1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("updateStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    TextStyles::apply(m_status, TextStyles::avenir20());
    column->addWidget(m_status);

    m_spinner = new ProgressSpinnerWidget(spinnerColor, spinnerDiameter, this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_updater->status.watch(this, [this](const std::optional<QString>&) { retranslate(); });
}

void UpdateWidget::retranslate() {
    const std::optional<QString>& key = m_updater->status.get();
    m_status->setText(key ? translate(*key) : QString());
}

void UpdateWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void UpdateWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_checkOnShow && !m_started) {
        m_started = true;
        initializeUpdate();
    }
}

QCoro::Task<> UpdateWidget::initializeUpdate() {
    const QPointer<UpdateWidget> self(this);
    WindowsUpdater::Outcome outcome = WindowsUpdater::Outcome::failed;
    try {
        QCoro::Task<WindowsUpdater::Outcome> checking = check();
        outcome = co_await checking;
    } catch (const std::exception& error) {
        qCWarning(lcUpdate) << "the update check failed:" << error.what();
    }
    if (!self)
        co_return;
    m_outcome = outcome;
    AppDialogs::close(this);
}

QCoro::Task<WindowsUpdater::Outcome> UpdateWidget::check() {
    const QPointer<UpdateWidget> self(this);
    auto* app = ControllerRegistry::instance().find<AppController>();
    if (!app) {
        qCWarning(lcUpdate) << "no update check: the server address is unknown";
        co_return WindowsUpdater::Outcome::failed;
    }
    const QString base = app->getHostname();
    const QString running = UpdateWindowOpener::runningVersion();
    QCoro::Task<std::optional<QString>> reading = storedAccessToken();
    const std::optional<QString> token = co_await reading;
    if (!self)
        co_return WindowsUpdater::Outcome::failed;
    QCoro::Task<WindowsUpdater::Outcome> updating = m_updater->initializeUpdate(base, token, running);
    co_return co_await updating;
}
