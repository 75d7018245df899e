#include "db/substring_search.h"

#include "db/sql_connection.h"

#include <QList>
#include <QString>

namespace zserver {

std::string SubstringSearch::phraseOf(const std::string& folded) {
    std::string phrase = "\"";
    for (const char c : folded) {
        if (c == '"')
            phrase += '"';
        phrase += c;
    }
    return phrase + "\"";
}

std::string SubstringSearch::patternOf(const std::string& folded) {
    std::string pattern = "%";
    for (const char c : folded) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

std::string SubstringSearch::indexQuery(const SqlConnection& connection, const std::string& folded) {
    return connection.dialect() == SqlConnection::Dialect::Postgres ? patternOf(folded) : phraseOf(folded);
}

bool SubstringSearch::throughIndex(SqlConnection& connection, const char* indexTable,
                                   const std::string& folded) {
    if (folded.find('\0') != std::string::npos ||
        QString::fromStdString(folded).toUcs4().size() < MinIndexedCharacters)
        return false;
    if (connection.dialect() == SqlConnection::Dialect::Postgres)
        return true;
    const std::string table = indexTable;
    auto probe = connection.prepare("SELECT count(*) FROM (SELECT 1 FROM " + table + " WHERE " + table +
                                    " MATCH ?1 LIMIT ?2)");
    probe.bindAll(phraseOf(folded), FewMatches);
    probe.step();
    return probe.integer(0) < FewMatches;
}

} // namespace zserver
