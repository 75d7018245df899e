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

bool SubstringSearch::throughIndex(SqlConnection& connection, const char* indexTable,
                                   const std::string& folded) {
    if (folded.find('\0') != std::string::npos ||
        QString::fromStdString(folded).toUcs4().size() < MinIndexedCharacters)
        return false;
    const std::string table = indexTable;
    auto probe = connection.prepare("SELECT count(*) FROM (SELECT 1 FROM " + table + " WHERE " + table +
                                    " MATCH ?1 LIMIT ?2)");
    probe.bindAll(phraseOf(folded), FewMatches);
    probe.step();
    return probe.integer(0) < FewMatches;
}

} // namespace zserver
