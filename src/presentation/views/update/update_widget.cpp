#include "presentation/views/update/update_widget.h"

#include "core/logging.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

const QColor UpdateWidget::spinnerColor = AppColors::accentYellow;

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
        QCoro::Task<WindowsUpdater::Outcome> checking = m_updater->initializeUpdate();
        outcome = co_await checking;
    } catch (const std::exception& error) {
        qCWarning(lcUpdate) << "the update check failed:" << error.what();
    }
    if (!self)
        co_return;
    m_outcome = outcome;
    AppDialogs::close(this);
}
