#include "list_reference.h"

#include "base/folded_text.h"
#include "base/role.h"
#include "db/sql_connection.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Whether a text holds more than spaces (as length(trim(…)) > 0 did).
bool filled(const std::optional<std::string>& text) {
    return text && text->find_first_not_of(' ') != std::string::npos;
}

bool holds(const std::string& text, const std::optional<std::string>& search) {
    return !search || text.find(*search) != std::string::npos;
}

// The sort value of a folder in the list's order; ties are broken by the id.
std::tuple<std::string, int> sortValue(const zserver::BundleSummary& folder, zserver::BundleListQuery::SortKey key) {
    using Key = zserver::BundleListQuery::SortKey;
    switch (key) {
    case Key::UpdatedAt:
        return {folder.bundle.updatedAt, 0};
    case Key::CreatedAt:
        return {folder.bundle.createdAt, 0};
    case Key::Name:
        return {zserver::FoldedText::of(folder.bundle.name), 0};
    case Key::Count:
        return {std::string(), folder.count};
    }
    return {};
}

template <typename T> std::vector<T> page(std::vector<T> rows, int limit, int offset) {
    const std::size_t first = std::min(rows.size(), std::size_t(std::max(offset, 0)));
    const std::size_t last = limit < 0 ? rows.size() : std::min(rows.size(), first + std::size_t(limit));
    return std::vector<T>(rows.begin() + std::ptrdiff_t(first), rows.begin() + std::ptrdiff_t(last));
}

} // namespace

// Only plain reads of the rows: the aggregate, the conditions and the order are computed here,
// so that the reference holds on either store and shares nothing with the server's SQL.
std::vector<zserver::BundleSummary> ListReference::folders(zserver::SqlConnection& connection,
                                                           const zserver::BundleListQuery& query) {
    std::map<std::string, zserver::BundleSummary> folders;
    {
        auto rows = connection.prepare("SELECT id, name, created_at, updated_at FROM bundles WHERE kind = ?");
        rows.bindAll(query.kind == zserver::BundleRow::Kind::Workflow ? "workflow" : "bundle");
        while (rows.step()) {
            zserver::BundleSummary summary;
            summary.bundle.id = rows.text(0);
            summary.bundle.name = rows.text(1);
            summary.bundle.kind = query.kind;
            summary.bundle.createdAt = rows.text(2);
            summary.bundle.updatedAt = rows.text(3);
            folders.emplace(summary.bundle.id, summary);
        }
    }
    auto pictures = connection.prepare("SELECT bundle_id, trashed, broke, solved, title, description FROM pictures");
    while (pictures.step()) {
        const auto folder = folders.find(pictures.text(0));
        if (folder == folders.end())
            continue;
        auto& summary = folder->second;
        const bool trashed = pictures.integer(1) != 0;
        const bool broke = pictures.integer(2) != 0;
        const bool solved = pictures.integer(3) != 0;
        if (trashed) {
            ++summary.trashed;
            continue;
        }
        ++summary.count;
        summary.broken += broke ? 1 : 0;
        summary.openBroken += broke && !solved ? 1 : 0;
        summary.completeSteps += filled(pictures.optionalText(4)) && filled(pictures.optionalText(5)) ? 1 : 0;
    }
    std::vector<zserver::BundleSummary> kept;
    for (const auto& [id, summary] : folders) {
        const bool completed = summary.count > 0 && summary.completeSteps == summary.count;
        if (holds(zserver::FoldedText::of(summary.bundle.name), query.search) &&
            (!query.changedFrom || summary.bundle.updatedAt >= *query.changedFrom) &&
            (!query.changedTo || summary.bundle.updatedAt <= *query.changedTo) &&
            (!query.countFrom || summary.count >= *query.countFrom) &&
            (!query.countTo || summary.count <= *query.countTo) &&
            (!query.hasBroken || (summary.broken > 0) == *query.hasBroken) &&
            (!query.completed || completed == *query.completed))
            kept.push_back(summary);
    }
    std::sort(kept.begin(), kept.end(), [&](const zserver::BundleSummary& a, const zserver::BundleSummary& b) {
        const auto left = std::tuple_cat(sortValue(a, query.sortKey), std::tie(a.bundle.id));
        const auto right = std::tuple_cat(sortValue(b, query.sortKey), std::tie(b.bundle.id));
        return query.descending ? right < left : left < right;
    });
    return page(std::move(kept), query.limit, query.offset);
}

std::vector<std::string> ListReference::users(zserver::SqlConnection& connection,
                                              const zserver::UserQuery& query) {
    auto rows = connection.prepare("SELECT id, username, email, role, last_activity FROM users");
    std::vector<std::pair<std::string, std::string>> kept; // folded name, id
    while (rows.step()) {
        const std::string name = zserver::FoldedText::of(rows.text(1));
        const std::string email = zserver::FoldedText::of(rows.optionalText(2).value_or(""));
        const auto activity = rows.optionalText(4);
        const bool found = !query.search || holds(name, query.search) || holds(email, query.search);
        if (found && (!query.role || rows.text(3) == zserver::RoleText::of(*query.role)) &&
            (!query.activeFrom || (activity && *activity >= *query.activeFrom)) &&
            (!query.activeTo || (activity && *activity <= *query.activeTo)))
            kept.emplace_back(name, rows.text(0));
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> ids;
    for (const auto& [name, id] : page(std::move(kept), query.limit, query.offset))
        ids.push_back(id);
    return ids;
}
