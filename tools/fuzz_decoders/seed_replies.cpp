#include "seed_replies.h"

#include "core/json.h"

namespace {

QByteArray text(const Json& json) { return QByteArray::fromStdString(json.dump()); }

Json listReply(Json items) { return Json{{"data", std::move(items)}, {"count", 2}}; }

const Json fullUser{{"id", "5f1c"},          {"username", "Željko"},
                    {"last_activity", "2024-05-01T10:00:00.000Z"},
                    {"email", "z@example.org"}, {"profile_picture", "pictures/5f1c.png"},
                    {"role", "SUPER_ADMIN"},    {"mobile", true},
                    {"app_version", "1.4.2"}};
const Json bareUser{{"id", "u1"},     {"username", "ann"}, {"last_activity", nullptr}, {"email", nullptr},
                    {"profile_picture", nullptr}, {"role", nullptr},  {"mobile", nullptr},
                    {"app_version", nullptr}};

const Json bundleItem{{"id", "b1"},
                      {"name", "Hall 3 / line 2"},
                      {"count", 2},
                      {"hasBroken", 1},
                      {"is_trashed_images", 0},
                      {"updated_at", "2024-05-01T10:00:00.123+02:00"},
                      {"is_solved", nullptr},
                      {"images", {"pictures/b1/1.jpg", "pictures/b1/2.jpg"}}};

const Json pictureItem{{"imageUrl", "pictures/b1/1.jpg"}, {"name", "1.jpg"},    {"type", "report"},
                       {"username", "ann"},               {"broke", true},      {"is_trashed", false},
                       {"created_at", "2024-05-01T10:00:00Z"}, {"is_solved", nullptr}};

const Json workflowItem{{"id", "w1"},
                        {"name", "WF_Pump check"},
                        {"type", "uncompleted"},
                        {"created_at", "2024-04-30T08:00:00.000Z"},
                        {"updated_at", "2024-05-01T10:00:00.000Z"},
                        {"images", {"pictures/w1/1.jpg"}}};

const Json stepItem{{"imageUrl", "pictures/w1/1.jpg"}, {"name", "1.jpg"},        {"username", "ann"},
                    {"description", "Open the valve"},  {"type", "uncompleted"}, {"created_at", "2024-04-30T08:00:00Z"},
                    {"is_trashed", false},              {"title", "Step 1"}};

const Json refusal{{"message", "Bundle not found"},
                   {"details", {{"error", "bundle_not_found"}, {"message", "No bundle with this name"}}}};

QByteArray selected(int selector, const QByteArray& body) { return char(selector) + body; }

} // namespace

namespace SeedReplies {

QList<SeedInput> user() {
    return {{QStringLiteral("list"), text(listReply({fullUser, bareUser}))},
            {QStringLiteral("empty_list"), text(listReply(Json::array()))},
            {QStringLiteral("profile"), text(fullUser)},
            {QStringLiteral("bare_profile"), text(bareUser)},
            {QStringLiteral("password"), text(Json{{"secret_phrase", "k9-Xw4t-2mQ"}})}};
}

QList<SeedInput> session() {
    return {{QStringLiteral("login"),
             text(Json{{"access_token", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI1ZjFjIiwiZXhwIjo0MTAyNDQ0ODAwfQ.c2ln"}})},
            {QStringLiteral("login_no_exp"), text(Json{{"access_token", "eyJhbGciOiJIUzI1NiJ9.e30.c2ln"}})},
            {QStringLiteral("registration"), text(Json{{"user", fullUser}, {"secret_phrase", "k9"}})}};
}

QList<SeedInput> bundle() {
    Json plain = bundleItem;
    plain["hasBroken"] = nullptr;
    plain["images"] = Json::array();
    return {{QStringLiteral("list"), text(listReply({bundleItem, plain}))},
            {QStringLiteral("empty_list"), text(listReply(Json::array()))}};
}

QList<SeedInput> picture() {
    Json bare{{"imageUrl", "pictures/b1/2.jpg"}};
    return {{QStringLiteral("list"), text(listReply({pictureItem, bare}))}};
}

QList<SeedInput> workflow() {
    Json completed = workflowItem;
    completed["type"] = "completed";
    return {{QStringLiteral("list"), text(listReply({workflowItem, completed}))}};
}

QList<SeedInput> workflowStep() {
    Json bare = stepItem;
    bare["description"] = nullptr;
    bare["title"] = nullptr;
    return {{QStringLiteral("list"), text(listReply({stepItem, bare}))}};
}

QList<SeedInput> version() {
    const Json release{{"last_version", "1.10.0"}, {"changes", {"Faster start", "Fixed upload"}}};
    const Json test{{"last_version", "1.11.0.3"}, {"changes", Json::array()}};
    return {{QStringLiteral("both"), text(Json{{"test", test}, {"release", release}})},
            {QStringLiteral("release_only"), text(Json{{"release", release}, {"test", nullptr}})}};
}

// The selector byte: status index + 12 * content-type index + 48 when the caller wants bytes
// (see the envelope target).
QList<SeedInput> envelope() {
    const QByteArray list = text(listReply({bundleItem}));
    return {{QStringLiteral("ok_json"), selected(0, list)},
            {QStringLiteral("no_content"), selected(2, QByteArray())},
            {QStringLiteral("refused_json"), selected(9, text(refusal))},
            {QStringLiteral("refused_problem"), selected(10 + 12, text(refusal))},
            {QStringLiteral("refused_text"), selected(11 + 24, QByteArrayLiteral("Internal Server Error"))},
            {QStringLiteral("ok_bytes"), selected(48, QByteArrayLiteral("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"))},
            {QStringLiteral("refused_bytes"), selected(6 + 48, text(refusal))}};
}

QList<SeedInput> errorBody() {
    return {{QStringLiteral("details"), selected(3, text(refusal))},
            {QStringLiteral("message_only"), selected(0, text(Json{{"message", "invalid_credentials"}}))},
            {QStringLiteral("non_text_message"), selected(6, text(Json{{"message", {{"code", 7}}}}))},
            {QStringLiteral("session_expired"), selected(1, text(Json{{"session_expired", "session_expired"}}))}};
}

} // namespace SeedReplies
