#include "presentation/views/workflows/workflow_step_draft_store.h"

#include "core/logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr qint64 kMaxDraftBytes = 16LL * 1024 * 1024;

QString keyHash(const QString& workflowName, const QString& stepKey) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The separator cannot occur in either name's UTF-8, so ("a", "bc") and ("ab", "c") differ.
    hash.addData(workflowName.toUtf8());
    hash.addData(QByteArrayView("\xff", 1));
    hash.addData(stepKey.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}
} // namespace

QString WorkflowStepDraftStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/drafts");
}

WorkflowStepDraftStore::WorkflowStepDraftStore(QString folder) : m_folder(std::move(folder)) {}

QString WorkflowStepDraftStore::pathFor(const QString& workflowName, const QString& stepKey) const {
    return m_folder + QLatin1Char('/') + keyHash(workflowName, stepKey) + QStringLiteral(".json");
}

bool WorkflowStepDraftStore::write(const QString& workflowName, const QString& stepKey,
                                   const WorkflowStepDraft& draft) const {
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        qCWarning(lcStore) << "the drafts folder cannot be prepared";
        return false;
    }
    QJsonObject object;
    object.insert(QStringLiteral("workflow"), workflowName);
    object.insert(QStringLiteral("step"), stepKey);
    object.insert(QStringLiteral("title"), draft.title);
    object.insert(QStringLiteral("description"), draft.description);
    object.insert(QStringLiteral("annotations"), QString::fromLatin1(draft.annotations.toBase64()));
    QSaveFile file(pathFor(workflowName, stepKey));
    // The work file gets the owner-only rights before any content is in it.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0 || !file.commit()) {
        qCWarning(lcStore) << "a step draft could not be written:" << file.errorString();
        return false;
    }
    return true;
}

std::optional<WorkflowStepDraft> WorkflowStepDraftStore::read(const QString& workflowName,
                                                              const QString& stepKey) const {
    QFile file(pathFor(workflowName, stepKey));
    if (!file.exists() || file.size() > kMaxDraftBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    if (!document.isObject() || object.value(QStringLiteral("workflow")).toString() != workflowName ||
        object.value(QStringLiteral("step")).toString() != stepKey)
        return std::nullopt;
    WorkflowStepDraft draft;
    draft.title = object.value(QStringLiteral("title")).toString();
    draft.description = object.value(QStringLiteral("description")).toString();
    draft.annotations =
        QByteArray::fromBase64(object.value(QStringLiteral("annotations")).toString().toLatin1());
    return draft;
}

void WorkflowStepDraftStore::remove(const QString& workflowName, const QString& stepKey) const {
    QFile::remove(pathFor(workflowName, stepKey));
}

QStringList WorkflowStepDraftStore::stepsWithDrafts(const QString& workflowName) const {
    QStringList steps;
    const QDir folder(m_folder);
    static const QRegularExpression draftName(QStringLiteral("^[0-9a-f]{64}\\.json$"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!draftName.match(name).hasMatch())
            continue;
        QFile file(folder.filePath(name));
        if (file.size() > kMaxDraftBytes || !file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        const QString step = object.value(QStringLiteral("step")).toString();
        // Only a file that sits where its own key puts it counts, as read() has it.
        if (object.value(QStringLiteral("workflow")).toString() == workflowName &&
            name == keyHash(workflowName, step) + QStringLiteral(".json"))
            steps << step;
    }
    return steps;
}

bool WorkflowStepDraftStore::moveWorkflow(const QString& from, const QString& to) const {
    if (from == to)
        return true;
    bool moved = true;
    for (const QString& step : stepsWithDrafts(from)) {
        const std::optional<WorkflowStepDraft> draft = read(from, step);
        // Written anew before the old one goes: a failure in between keeps the work.
        if (draft && write(to, step, *draft))
            remove(from, step);
        else
            moved = false;
    }
    return moved;
}

void WorkflowStepDraftStore::removeWorkflow(const QString& workflowName) const {
    for (const QString& step : stepsWithDrafts(workflowName))
        remove(workflowName, step);
}

LeftoverSweeper::WorkFiles WorkflowStepDraftStore::leftovers() const {
    // QSaveFile writes "<name>.XXXXXX" beside the file and renames it over the file.
    return {m_folder, QRegularExpression(QStringLiteral("[0-9a-f]{64}\\.json\\.[A-Za-z0-9]{6}")), QString()};
}
