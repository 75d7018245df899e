#pragma once

#include <QSet>
#include <QStringList>

// Which pictures of a grid are marked, kept by name in the order they were first marked, so a
// reload that reorders or drops pictures cannot shift the marks onto other pictures. A picture
// without a name is never marked: no request could name it. Marking and asking cost the same
// for ten thousand marks as for one.
class PictureSelection {
public:
    const QStringList& names() const { return m_names; }
    bool isEmpty() const { return m_names.isEmpty(); }
    qsizetype size() const { return m_names.size(); }
    bool contains(const QString& name) const { return m_marked.contains(name); }

    // Marks an unmarked name (at the end) or unmarks a marked one.
    void toggle(const QString& name);
    void mark(const QString& name);
    void clear() {
        m_names.clear();
        m_marked.clear();
    }
    // Marks every name of `ordered` from `from` to `to` (either way round), keeping earlier marks.
    void markRange(const QStringList& ordered, qsizetype from, qsizetype to);
    // Drops marks of names that are no longer listed; true when something was dropped.
    bool retainListed(const QStringList& listed);

private:
    QStringList m_names;
    // The same names, for asking whether one is marked without going through the list.
    QSet<QString> m_marked;
};
