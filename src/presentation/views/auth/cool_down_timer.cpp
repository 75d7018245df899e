#include "presentation/views/auth/cool_down_timer.h"

#include "core/clock.h"
#include "core/decode_error.h"
#include "core/iso_date_time.h"
#include "core/logging.h"
#include "core/settings_store.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <limits>

namespace {
std::chrono::milliseconds& interval() {
    static std::chrono::milliseconds value{1000};
    return value;
}

// One timer per start key, so that reopening a form continues the countdown instead of
// starting a second one beside it.
QHash<QString, QPointer<CoolDownTimer>>& running() {
    static QHash<QString, QPointer<CoolDownTimer>> timers;
    return timers;
}

std::optional<QDateTime> storedStart(const SettingsStore& settings, const QString& key) {
    const std::optional<QString> text = settings.getString(key);
    if (!text)
        return std::nullopt;
    try {
        return IsoDateTime::parse(*text);
    } catch (const DecodeError&) {
        // Treated as no cooldown: the next refused press stores a fresh start.
        qCWarning(lcApp) << "the stored cooldown start under" << key << "is not a time";
        return std::nullopt;
    }
}
} // namespace

std::chrono::milliseconds CoolDownTimer::tickInterval() {
    return interval();
}

void CoolDownTimer::setTickInterval(std::chrono::milliseconds value) {
    interval() = value;
}

CoolDownTimer::CoolDownTimer(std::shared_ptr<SettingsStore> settings, Config config, QDateTime start)
    : QObject(QCoreApplication::instance()), m_settings(std::move(settings)), m_config(std::move(config)),
      m_start(std::move(start)) {
    connect(&m_timer, &QTimer::timeout, this, &CoolDownTimer::onTick);
    m_timer.start(interval());
}

CoolDownTimer* CoolDownTimer::resume(std::shared_ptr<SettingsStore> settings, Config config) {
    if (!settings)
        return nullptr;
    const std::optional<QDateTime> start = storedStart(*settings, config.startKey);
    if (!start)
        return nullptr;
    QPointer<CoolDownTimer>& slot = running()[config.startKey];
    if (slot && slot->isRunning() && slot->m_settings == settings && slot->m_start == *start)
        return slot;
    if (slot) {
        slot->m_timer.stop();
        slot->deleteLater();
    }
    slot = new CoolDownTimer(std::move(settings), std::move(config), *start);
    return slot;
}

CoolDownTimer* CoolDownTimer::begin(std::shared_ptr<SettingsStore> settings, Config config) {
    if (!settings)
        return nullptr;
    settings->setString(config.startKey, IsoDateTime::formatLocal(Clock::now()));
    return resume(std::move(settings), std::move(config));
}

void CoolDownTimer::onTick() {
    if (!isTimeToResetTimer()) {
        Q_EMIT ticked(m_text);
        return;
    }
    m_timer.stop();
    m_text.clear();
    for (const QString& key : std::as_const(m_config.clearedKeys))
        m_settings->remove(key);
    Q_EMIT finished();
    deleteLater();
}

bool CoolDownTimer::isTimeToResetTimer() {
    const QDateTime now = Clock::now();
    if (m_start > now) {
        // A start in the future (the clock was set back) would lock the form for as long
        // as the clock was moved; count from now instead.
        m_start = now;
        m_settings->setString(m_config.startKey, IsoDateTime::formatLocal(now));
    }
    // Whole seconds, the fraction dropped.
    const qint64 elapsed = m_start.msecsTo(now) / 1000;
    const qint64 left = m_config.seconds - elapsed;
    if (left < 0)
        return true;
    m_text = m_config.text ? m_config.text(int(std::min<qint64>(left, std::numeric_limits<int>::max())))
                           : QString();
    return false;
}
