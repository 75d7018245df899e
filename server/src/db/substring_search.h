#pragma once

#include <string>

namespace zserver {

class SqlConnection;

// How a list finds the rows whose folded text holds a search: through a trigram index (an FTS5
// table of the schema) when the search is long enough for one and the index finds few rows, so
// only the matches are read and sorted; otherwise by walking the list in its order and testing
// each row until the page is full, which costs about the page divided by the share of rows that
// match. A search that many rows match is thus cheap either way, and so is one that few match.
// Either way the row is tested with instr() as well, so the index only ever narrows.
//
// In PostgreSQL the index is a pg_trgm GIN index on the folded text, asked through LIKE; its
// planner weighs the index against walking the order itself, so every search long enough for
// trigrams is written for the index.
class SubstringSearch {
public:
    static constexpr int MinIndexedCharacters = 3; // trigrams: shorter searches have none
    static constexpr int FewMatches = 2000;

    // The FTS5 query text that finds `folded` anywhere: one phrase, its quotes doubled.
    static std::string phraseOf(const std::string& folded);
    // The LIKE pattern that finds `folded` anywhere: its %, _ and \ escaped.
    static std::string patternOf(const std::string& folded);
    // What the index is asked with on this connection's store: phraseOf or patternOf.
    static std::string indexQuery(const SqlConnection& connection, const std::string& folded);
    // Whether `indexTable` (a table name of the schema, never request text) should answer.
    static bool throughIndex(SqlConnection& connection, const char* indexTable, const std::string& folded);
};

} // namespace zserver
