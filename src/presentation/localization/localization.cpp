#include "presentation/localization/localization.h"

#include "core/logging.h"
#include "core/settings_store.h"
#include "presentation/localization/lang_utils.h"
#include "presentation/localization/qt_catalogue.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace {
const QString kLocaleKey = QStringLiteral("locale");
}

Localization& Localization::instance() {
    static Localization localization;
    return localization;
}

Json Localization::loadTable(const QString& code) {
    QFile file(QStringLiteral(":/res/locale/%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    const Json table = Json::parse(file.readAll().toStdString(), nullptr, false);
    return table.is_object() ? table : Json::object();
}

void Localization::init(SettingsStore* store) {
    m_store = store;
    const QStringList supported = LangUtils::supportedCodes();
    QString code = store ? store->getString(kLocaleKey).value_or(QString()) : QString();
    if (!supported.contains(code)) {
        const QString system = QLocale::system().name().section(u'_', 0, 0);
        code = supported.contains(system) ? system : supported.first();
    }
    apply(code);
}

void Localization::setLanguage(const QString& code) {
    if (!LangUtils::supportedCodes().contains(code))
        return;
    apply(code);
    if (m_store)
        m_store->setString(kLocaleKey, code);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A widget that rebuilds itself on the change may delete others still on the list.
        QList<QPointer<QWidget>> widgets;
        for (QWidget* widget : QApplication::allWidgets())
            widgets.append(widget);
        for (const QPointer<QWidget>& widget : std::as_const(widgets)) {
            if (!widget)
                continue;
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(widget, &event);
        }
    }
    Q_EMIT languageChanged(code);
}

void Localization::apply(const QString& code) {
    m_code = code;
    m_table.clear();
    m_reportedMissing.clear();
    const Json table = loadTable(code);
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.value().is_string())
            m_table.insert(fromStd(it.key()), fromStd(it.value().get<std::string>()));
    QLocale::setDefault(QLocale(code));
    // Before the widgets hear of the change, so that Qt's own texts change with ours.
    QtCatalogue::instance().use(code);
}

QString Localization::text(const QString& key) const {
    const auto it = m_table.constFind(key);
    if (it != m_table.constEnd())
        return *it;
    if (!m_reportedMissing.contains(key)) {
        m_reportedMissing.insert(key);
        qCWarning(lcLocale) << "no translation of" << key << "in" << m_code;
    }
    return key;
}

QString translate(const QString& key) { return Localization::instance().text(key); }

QString translateIfKey(const QString& text) {
    return Localization::instance().has(text) ? translate(text) : text;
}
