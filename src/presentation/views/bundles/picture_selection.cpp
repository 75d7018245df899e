#include "presentation/views/bundles/picture_selection.h"

#include <QSet>
#include <algorithm>

void PictureSelection::toggle(const QString& name) {
    if (name.isEmpty())
        return;
    if (m_marked.remove(name)) {
        m_names.removeOne(name);
        return;
    }
    m_marked.insert(name);
    m_names.append(name);
}

void PictureSelection::mark(const QString& name) {
    if (name.isEmpty() || m_marked.contains(name))
        return;
    m_marked.insert(name);
    m_names.append(name);
}

void PictureSelection::markRange(const QStringList& ordered, qsizetype from, qsizetype to) {
    if (ordered.isEmpty())
        return;
    const qsizetype last = ordered.size() - 1;
    const qsizetype low = std::clamp(std::min(from, to), qsizetype(0), last);
    const qsizetype high = std::clamp(std::max(from, to), qsizetype(0), last);
    for (qsizetype index = low; index <= high; ++index)
        mark(ordered.at(index));
}

bool PictureSelection::retainListed(const QStringList& listed) {
    const QSet<QString> present(listed.cbegin(), listed.cend());
    const qsizetype before = m_names.size();
    m_names.removeIf([&](const QString& name) { return !present.contains(name); });
    if (m_names.size() != before)
        m_marked = QSet<QString>(m_names.cbegin(), m_names.cend());
    return m_names.size() != before;
}
