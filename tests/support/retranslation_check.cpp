#include "support/retranslation_check.h"

#include "core/json.h"
#include "presentation/localization/localization.h"

#include <QAction>
#include <QCoreApplication>
#include <functional>
#include <QHash>
#include <QMenu>
#include <QMetaProperty>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace test_support {
namespace {

// The properties through which a widget shows text.
const char* const kTextProperties[] = {"text", "placeholderText", "hintText", "title", "label", "toolTip"};

QHash<QString, QString> tableOf(const QString& code) {
    QHash<QString, QString> table;
    const Json json = Localization::loadTable(code);
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.value().is_string())
            table.insert(fromStd(it.key()), fromStd(it.value().get<std::string>()));
    return table;
}

struct Shown {
    QPointer<QObject> owner;
    QString where;
    // Reads the text now; empty once the owner is gone.
    std::function<QString()> read;
    QString before;
};

QString describe(const QObject* object) {
    const QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral("#") + name);
}

QList<Shown> shownTexts(QWidget* root) {
    QList<Shown> shown;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        for (const char* property : kTextProperties) {
            const int index = widget->metaObject()->indexOfProperty(property);
            if (index < 0 || widget->metaObject()->property(index).userType() != QMetaType::QString)
                continue;
            QPointer<QWidget> guard(widget);
            const QByteArray name(property);
            auto read = [guard, name]() { return guard ? guard->property(name.constData()).toString() : QString(); };
            const QString text = read();
            if (!text.trimmed().isEmpty())
                shown.append({widget, describe(widget) + QLatin1Char('.') + QLatin1String(property), read, text});
        }
        if (widget == root && widget->isWindow() && !widget->windowTitle().isEmpty()) {
            QPointer<QWidget> guard(widget);
            shown.append({widget, describe(widget) + QStringLiteral(".windowTitle"),
                          [guard] { return guard ? guard->windowTitle() : QString(); }, widget->windowTitle()});
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            for (QAction* action : menu->actions()) {
                QPointer<QAction> guard(action);
                if (!action->text().isEmpty())
                    shown.append({action, describe(menu) + QStringLiteral(" action"),
                                  [guard] { return guard ? guard->text() : QString(); }, action->text()});
            }
        }
    }
    return shown;
}

// The keys whose text in `table` reads as `text`, allowing a trailing colon.
QStringList keysReadingAs(const QMultiHash<QString, QString>& byText, const QString& text) {
    QStringList keys = byText.values(text);
    QString bare = text.trimmed();
    if (bare.endsWith(QLatin1Char(':')))
        keys += byText.values(bare.chopped(1).trimmed());
    return keys;
}

} // namespace

QStringList staleTextsAfterSwitch(QWidget* root, const QString& language) {
    const QString from = Localization::instance().currentCode();
    const QHash<QString, QString> oldTable = tableOf(from);
    const QHash<QString, QString> newTable = tableOf(language);
    QMultiHash<QString, QString> oldByText;
    for (auto it = oldTable.cbegin(); it != oldTable.cend(); ++it)
        oldByText.insert(it.value(), it.key());

    const QList<Shown> before = shownTexts(root);
    Localization::instance().setLanguage(language);
    // Rebuilds that a page schedules for after the event run now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QStringList stale;
    for (const Shown& entry : before) {
        if (!entry.owner)
            continue; // replaced by a rebuilt part, which shows the new language
        if (auto* widget = qobject_cast<QWidget*>(entry.owner.data()); widget && !widget->isVisible())
            continue;
        const QString now = entry.read();
        if (now != entry.before)
            continue;
        for (const QString& key : keysReadingAs(oldByText, now)) {
            const QString translated = newTable.value(key, key);
            if (translated != oldTable.value(key)) {
                stale.append(QStringLiteral("%1: \"%2\" (key \"%3\", %4 \"%5\")")
                                 .arg(entry.where, now, key, language, translated));
                break;
            }
        }
    }
    return stale;
}

} // namespace test_support
