#!/usr/bin/env bash
# Writes the skeleton of a use case through every layer, with its registrations and a test that
# builds and passes, the way docs/architecture.md ("Add a use case, end to end") describes.
#
#   scripts/new-use-case.sh MODULE Operation [--calls METHOD] [--root DIR]
#
#   MODULE     snake_case (release_notes); Operation: UpperCamelCase (GetReleaseNotes)
#
# A new MODULE gets the whole slice for one GET request of "/<module-with-dashes>": its record,
# repository, data source and API service on the main client, its addresses in a header of its
# own (no header that much of the tree includes is touched), its injection container -- added
# to initDi's module list, which also reaches the screen tests' world -- the use case and a
# test over the fake network. A MODULE this command made gains the operation along the same
# slice, at the marked places of its files. Any other existing MODULE (one written by hand) gets
# a use case over an operation its repository already has, `--calls METHOD`, registered in its
# container and tested over the module's in-memory repository (tests/support/fake_<m>_repository.h).
#
# Nothing is overwritten: the command stops before writing when a file it would create exists.
set -euo pipefail

usage() {
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
}

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
calls=""
positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    --calls) calls="${2:-}"; shift 2 ;;
    --root) root="$(cd "${2:?}" && pwd)"; shift 2 ;;
    -h|--help) usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -eq 2 ] || usage
module="${positional[0]}"
operation="${positional[1]}"
[[ "$module" =~ ^[a-z][a-z0-9]*(_[a-z0-9]+)*$ ]] || { echo "new-use-case: MODULE must be snake_case: $module" >&2; exit 2; }
[[ "$operation" =~ ^[A-Z][A-Za-z0-9]*$ ]] || { echo "new-use-case: Operation must be UpperCamelCase: $operation" >&2; exit 2; }
[ -z "$calls" ] || [[ "$calls" =~ ^[a-z][A-Za-z0-9]*$ ]] || { echo "new-use-case: --calls needs a method name" >&2; exit 2; }

# Names: Module (UpperCamel), op (snake), opMethod (lowerCamel), path (dashes).
Module="$(sed -E 's/(^|_)([a-z0-9])/\U\2/g' <<<"$module")"
op="$(sed -E 's/([a-z0-9])([A-Z])/\1_\2/g; s/([A-Z])([A-Z][a-z])/\1_\2/g' <<<"$operation" | tr 'A-Z' 'a-z')"
opMethod="$(sed -E 's/^(.)/\L\1/' <<<"$operation")"
path="/$(tr '_' '-' <<<"$module")"
marker="// new operations: above this line (scripts/new-use-case.sh)"

src="$root/src"
repository_h="$src/domain/modules/$module/repositories/${module}_repository.h"
usecases="$src/domain/modules/$module/usecases"
remote="$src/data/modules/$module/remote"
impl="$src/data/modules/$module/repositories/${module}_repository_impl"
urls="$src/data/constants/api_constants_${module}_urls.h"
container="$src/di/modules/${module}_injection_container"
entity="$src/models/modules/$module/${module}_entity"
test_dir="$root/tests/data/modules/$module"
test_file="$test_dir/tst_${op}.cpp"

written=()
# Writes stdin to a new file; never replaces one.
create() {
  mkdir -p "$(dirname "$1")"
  cat >"$1"
  written+=("${1#$root/}")
}
must_not_exist() {
  for file in "$@"; do
    if [ -e "$file" ]; then
      echo "new-use-case: ${file#$root/} exists already; nothing was written" >&2
      exit 1
    fi
  done
}
# Puts stdin before the marker line of a file the command made earlier.
insert_at_marker() {
  local file="$1" text
  text="$(cat)"
  grep -qF "$marker" "$file" || { echo "new-use-case: no marker in ${file#$root/}" >&2; exit 1; }
  MARKER="$marker" TEXT="$text" python3 - "$file" <<'EOF'
import os, sys
path = sys.argv[1]
marker, text = os.environ["MARKER"], os.environ["TEXT"]
with open(path) as f:
    lines = f.read().split("\n")
out = []
for line in lines:
    if line.strip() == marker:
        indent = line[: len(line) - len(line.lstrip())]
        out.extend(indent + t if t else t for t in text.split("\n"))
    out.append(line)
with open(path, "w") as f:
    f.write("\n".join(out))
EOF
  written+=("${file#$root/} (edited)")
}

# Adds `#include "HEADER"` among a file's project includes, in order; SKIP (1 in a .cpp) leaves its
# own header first.
add_include() {
  python3 - "$1" "$2" "${3:-0}" <<'EOF'
import sys
path, header, skip = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(path) as f:
    lines = f.read().split("\n")
include = f'#include "{header}"'
includes = [i for i, l in enumerate(lines) if l.startswith('#include "')][skip:]
at = next((i for i in includes if lines[i] > include), includes[-1] + 1)
lines.insert(at, include)
with open(path, "w") as f:
    f.write("\n".join(lines))
EOF
}

params_and_use_case() {
  local returns="$1" forward="$2"
  create "$usecases/${op}_params.h" <<EOF
#pragma once

// What ${operation} is asked with; an operation that takes a single id takes it directly instead.
struct ${operation}Params {
    bool operator==(const ${operation}Params&) const = default;
};
EOF
  create "$usecases/${op}_use_case.h" <<EOF
#pragma once

#include "domain/modules/${module}/repositories/${module}_repository.h"
#include "domain/modules/${module}/usecases/${op}_params.h"

#include <memory>

// ${operation}: a use case of the ${module} module. Logic that belongs to no single request (a
// choice between what the repository gives, a rule of the records) lives here.
class ${operation}UseCase {
public:
    explicit ${operation}UseCase(std::shared_ptr<${Module}Repository> repository)
        : m_repository(std::move(repository)) {}

    ${returns} call(${operation}Params params) {
${forward}
    }

private:
    std::shared_ptr<${Module}Repository> m_repository;
};
EOF
}

# The definitions of one operation in the API service, the data source and the repository
# implementation (for a new module's files and for an operation added to them).
api_service_method() {
  cat <<EOF
QCoro::Task<JsonResponse> ${Module}ApiService::${opMethod}() {
    return m_api->getApiResponse(ApiMethods::GET, ApiConstants${Module}Urls::${opMethod}Endpoint);
}
EOF
}
data_source_method() {
  cat <<EOF
QCoro::Task<Result<${Module}Entity>> ${Module}ApiDataSource::${opMethod}() {
    auto service = m_service;
    return ApiDecoding::sendAndDecode<${Module}Entity>(
        [service] { return service->${opMethod}(); },
        [](const std::optional<Json>& data) { return ${Module}Entity::fromJson(data.value_or(Json())); });
}
EOF
}
impl_method() {
  cat <<EOF
QCoro::Task<Result<${Module}Entity>> ${Module}RepositoryImpl::${opMethod}(${operation}Params) {
    return m_api->${opMethod}();
}
EOF
}

new_module() {
  must_not_exist "$entity.h" "$entity.cpp" "$repository_h" "$usecases/${op}_params.h" "$usecases/${op}_use_case.h" \
    "$urls" "$remote/${module}_api_service.h" "$remote/${module}_api_service.cpp" \
    "$remote/${module}_api_data_source.h" "$remote/${module}_api_data_source.cpp" "$impl.h" "$impl.cpp" \
    "$container.h" "$container.cpp" "$test_file"
  grep -qF "// new modules: above this line" "$src/di/init_di.cpp" ||
    { echo "new-use-case: src/di/init_di.cpp has no module-list marker" >&2; exit 1; }

  create "$entity.h" <<EOF
#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

// What the server answers for the ${module} module. Read-only and never stored, it is the
// transfer record and the entity at once (no hive record, no mapper). Decoding throws
// (DecodeError) on a missing or mistyped field.
struct ${Module}Entity {
    QString id; // "id"

    static ${Module}Entity fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const ${Module}Entity&) const = default;
};

inline size_t qHash(const ${Module}Entity& record, size_t seed = 0) { return qHash(record.id, seed); }
EOF
  create "$entity.cpp" <<EOF
#include "models/modules/${module}/${module}_entity.h"

#include "core/json_reader.h"

${Module}Entity ${Module}Entity::fromJson(const Json& json) {
    const JsonReader read(json, "${module} reply");
    return ${Module}Entity{.id = read.requiredString("id")};
}

Json ${Module}Entity::toJson() const {
    return Json{{"id", id.toStdString()}};
}

QString ${Module}Entity::toString() const {
    return QStringLiteral("${Module}Entity(id: %1)").arg(id);
}
EOF
  create "$repository_h" <<EOF
#pragma once

#include "core/result.h"
#include "domain/modules/${module}/usecases/${op}_params.h"
#include "models/modules/${module}/${module}_entity.h"

#include <QCoroTask>

// The ${module} module's requests, as the use cases see them.
class ${Module}Repository {
public:
    virtual ~${Module}Repository() = default;

    virtual QCoro::Task<Result<${Module}Entity>> ${opMethod}(${operation}Params params) = 0;
    ${marker}
};
EOF
  params_and_use_case "QCoro::Task<Result<${Module}Entity>>" "        return m_repository->${opMethod}(std::move(params));"
  create "$urls" <<EOF
#pragma once

#include <QString>

// Paths of the ${module} module, relative to the versioned base. A header of the module's own,
// not a member of ApiConstants, so that the module's addresses rebuild only the module.
class ApiConstants${Module}Urls {
public:
    static inline const QString base = QStringLiteral("${path}");
    static inline const QString ${opMethod}Endpoint = base;
    ${marker}
};
EOF
  create "$remote/${module}_api_service.h" <<EOF
#pragma once

#include "data/core/network/api_service.h"

#include <memory>

// The ${module} requests, on the authorised main client (di/modules/${module}_injection_container.cpp).
class ${Module}ApiService {
public:
    explicit ${Module}ApiService(std::shared_ptr<ApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<JsonResponse> ${opMethod}();
    ${marker}

private:
    std::shared_ptr<ApiService> m_api;
};
EOF
  create "$remote/${module}_api_service.cpp" <<EOF
#include "data/modules/${module}/remote/${module}_api_service.h"

#include "data/constants/api_constants_${module}_urls.h"

$(api_service_method)
EOF
  create "$remote/${module}_api_data_source.h" <<EOF
#pragma once

#include "core/result.h"
#include "data/modules/${module}/remote/${module}_api_service.h"
#include "models/modules/${module}/${module}_entity.h"

#include <memory>

// Sends the ${module} requests and decodes their replies (ApiDecoding): a refusal becomes an
// ApiFailure, anything thrown on the way a LocalFailure.
class ${Module}ApiDataSource {
public:
    explicit ${Module}ApiDataSource(std::shared_ptr<${Module}ApiService> service) : m_service(std::move(service)) {}

    QCoro::Task<Result<${Module}Entity>> ${opMethod}();
    ${marker}

private:
    std::shared_ptr<${Module}ApiService> m_service;
};
EOF
  create "$remote/${module}_api_data_source.cpp" <<EOF
#include "data/modules/${module}/remote/${module}_api_data_source.h"

#include "data/utils/api_decoding.h"

$(data_source_method)
EOF
  create "$impl.h" <<EOF
#pragma once

#include "data/modules/${module}/remote/${module}_api_data_source.h"
#include "domain/modules/${module}/repositories/${module}_repository.h"

#include <memory>

class ${Module}RepositoryImpl final : public ${Module}Repository {
public:
    explicit ${Module}RepositoryImpl(std::shared_ptr<${Module}ApiDataSource> api) : m_api(std::move(api)) {}

    QCoro::Task<Result<${Module}Entity>> ${opMethod}(${operation}Params params) override;
    ${marker}

private:
    std::shared_ptr<${Module}ApiDataSource> m_api;
};
EOF
  create "$impl.cpp" <<EOF
#include "data/modules/${module}/repositories/${module}_repository_impl.h"

$(impl_method)
EOF
  local fn
  fn="$(sed -E 's/^(.)/\L\1/' <<<"$Module")InjectionContainer"
  create "$container.h" <<EOF
#pragma once

class ServiceRegistry;

// The ${module} module: its API service, data source, repository and use cases.
void ${fn}(ServiceRegistry& registry);
EOF
  create "$container.cpp" <<EOF
#include "di/modules/${module}_injection_container.h"

#include "core/service_registry.h"
#include "data/core/network/api_service.h"
#include "data/core/network/api_service_names.h"
#include "data/modules/${module}/remote/${module}_api_data_source.h"
#include "data/modules/${module}/remote/${module}_api_service.h"
#include "data/modules/${module}/repositories/${module}_repository_impl.h"
#include "di/lazy_registration.h"
#include "domain/modules/${module}/usecases/${op}_use_case.h"

void ${fn}(ServiceRegistry& registry) {
    // On the authorised main client; a module that downloads what the server builds meanwhile
    // takes ApiServiceNames::downloading, one that runs before sign-in ApiServiceNames::noAuth.
    registry.registerLazySingleton<${Module}ApiService>([](ServiceRegistry& services) {
        return std::make_shared<${Module}ApiService>(services.get<ApiService>(ApiServiceNames::main));
    });
    registerLazy<${Module}ApiDataSource, ${Module}ApiService>(registry);
    if (!registry.isRegistered<${Module}Repository>()) // tests may stand in for the server
        registerLazyAs<${Module}Repository, ${Module}RepositoryImpl, ${Module}ApiDataSource>(registry);
    registerLazy<${operation}UseCase, ${Module}Repository>(registry);
    ${marker}
}
EOF
  # The module list: the include among the others, the registration before the marker.
  add_include "$src/di/init_di.cpp" "di/modules/${module}_injection_container.h" 1
  python3 - "$src/di/init_di.cpp" "$fn" <<'EOF'
import sys
path, fn = sys.argv[1:]
with open(path) as f:
    lines = f.read().split("\n")
marker = next(i for i, l in enumerate(lines) if "// new modules: above this line" in l)
indent = lines[marker][: len(lines[marker]) - len(lines[marker].lstrip())]
lines.insert(marker, f"{indent}&{fn},")
with open(path, "w") as f:
    f.write("\n".join(lines))
EOF
  written+=("src/di/init_di.cpp (edited)")
  data_test "$fn"
}

data_test() {
  local fn="$1"
  create "$test_file" <<EOF
#include "core/service_registry.h"
#include "di/modules/${module}_injection_container.h"
#include "domain/modules/${module}/usecases/${op}_use_case.h"
#include "support/await_task.h"
#include "support/network_testbed.h"

#include <QTest>

// ${operation} through the module as start-up registers it, over the fake network: what it
// asks the server, what it makes of the answer and of a refusal.
class Test${operation} : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NetworkTestbed> bed;

    Result<${Module}Entity> call() {
        auto useCase = ServiceRegistry::instance().get<${operation}UseCase>();
        return test_support::awaitTask(useCase->call(${operation}Params{}));
    }

private Q_SLOTS:
    void init() {
        bed = std::make_unique<NetworkTestbed>();
        bed->sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        ${fn}(ServiceRegistry::instance());
    }
    void cleanup() { bed.reset(); }

    void asksTheServerAndDecodesItsAnswer() {
        bed->fake()->addReply("GET", "/v1${path}", CannedReply::json(200, {{"id", "7"}}));
        const Result<${Module}Entity> result = call();
        QVERIFY(result.isValue());
        QCOMPARE(result.value().id, QStringLiteral("7"));
        const QList<RecordedRequest> sent = bed->fake()->requestsTo(QStringLiteral("/v1${path}"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
    }

    void aRefusalIsTheServersFailure() {
        bed->fake()->addReply("GET", "/v1${path}",
                              CannedReply::json(404, {{"message", "not_found"}, {"details", {{"error", "not_found"}}}}));
        QVERIFY(call().isFailure());
    }
};

QTEST_GUILESS_MAIN(Test${operation})
#include "tst_${op}.moc"
EOF
}

existing_generated_module() {
  must_not_exist "$usecases/${op}_params.h" "$usecases/${op}_use_case.h" "$test_file"
  for file in "$repository_h" "$urls" "$remote/${module}_api_service.h" "$remote/${module}_api_data_source.h" \
    "$impl.h" "$container.cpp"; do
    grep -qF "$marker" "$file" || { echo "new-use-case: ${file#$root/} has no marker" >&2; exit 1; }
  done
  local fn
  fn="$(grep -oE '^void [a-zA-Z]+InjectionContainer' "$container.cpp" | cut -d' ' -f2)"
  params_and_use_case "QCoro::Task<Result<${Module}Entity>>" "        return m_repository->${opMethod}(std::move(params));"
  insert_at_marker "$repository_h" <<EOF
virtual QCoro::Task<Result<${Module}Entity>> ${opMethod}(${operation}Params params) = 0;
EOF
  add_include "$repository_h" "domain/modules/${module}/usecases/${op}_params.h"
  insert_at_marker "$urls" <<EOF
static inline const QString ${opMethod}Endpoint = base + QStringLiteral("/${op//_/-}");
EOF
  insert_at_marker "$remote/${module}_api_service.h" <<EOF
QCoro::Task<JsonResponse> ${opMethod}();
EOF
  { echo; api_service_method; } >>"$remote/${module}_api_service.cpp"
  insert_at_marker "$remote/${module}_api_data_source.h" <<EOF
QCoro::Task<Result<${Module}Entity>> ${opMethod}();
EOF
  { echo; data_source_method; } >>"$remote/${module}_api_data_source.cpp"
  insert_at_marker "$impl.h" <<EOF
QCoro::Task<Result<${Module}Entity>> ${opMethod}(${operation}Params params) override;
EOF
  { echo; impl_method; } >>"$impl.cpp"
  written+=("src/data/modules/$module/remote/${module}_api_service.cpp (edited)" \
    "src/data/modules/$module/remote/${module}_api_data_source.cpp (edited)" \
    "src/data/modules/$module/repositories/${module}_repository_impl.cpp (edited)")
  insert_at_marker "$container.cpp" <<EOF
registerLazy<${operation}UseCase, ${Module}Repository>(registry);
EOF
  add_include "$container.cpp" "domain/modules/${module}/usecases/${op}_use_case.h" 1
  path="$path/${op//_/-}"
  data_test "$fn"
}

hand_written_module() {
  local fake="$root/tests/support/fake_${module}_repository.h"
  local test_file="$root/tests/domain/modules/$module/tst_${op}.cpp"
  [ -n "$calls" ] || {
    echo "new-use-case: ${module} was written by hand; name the repository operation the use case builds on" \
      "with --calls METHOD" >&2
    exit 2
  }
  grep -qE "\b${calls}\(" "$repository_h" || { echo "new-use-case: ${Module}Repository has no ${calls}()" >&2; exit 1; }
  [ -e "$fake" ] || { echo "new-use-case: no tests/support/fake_${module}_repository.h to test with" >&2; exit 1; }
  [ -e "$container.cpp" ] || { echo "new-use-case: no ${container#$root/}.cpp" >&2; exit 1; }
  must_not_exist "$usecases/${op}_params.h" "$usecases/${op}_use_case.h" "$test_file"
  # The result is whatever the repository's operation yields, until the use case's logic says.
  params_and_use_case "auto" "        Q_UNUSED(params);
        return m_repository->${calls}();"
  # The registration after the container's last one, the include among its use cases'.
  python3 - "$container.cpp" "$operation" "$Module" <<'EOF'
import re, sys
path, operation, Module = sys.argv[1:]
with open(path) as f:
    lines = f.read().split("\n")
last = max(i for i, l in enumerate(lines) if re.search(r"\bregisterLazy(As)?<", l))
indent = lines[last][: len(lines[last]) - len(lines[last].lstrip())]
lines.insert(last + 1, f"{indent}registerLazy<{operation}UseCase, {Module}Repository>(registry);")
with open(path, "w") as f:
    f.write("\n".join(lines))
EOF
  add_include "$container.cpp" "domain/modules/${module}/usecases/${op}_use_case.h" 1
  written+=("${container#$root/}.cpp (edited)")
  create "$test_file" <<EOF
#include "core/service_registry.h"
#include "domain/modules/${module}/usecases/${op}_use_case.h"
#include "support/await_task.h"
#include "support/fake_${module}_repository.h"

#include <QTest>

// ${operation} over the ${module} module's repository in memory.
class Test${operation} : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ServiceRegistry::instance().reset(); }
    void cleanup() { ServiceRegistry::instance().reset(); }

    void buildsOnTheRepositorysOperation() {
        auto repository = Fake${Module}Repository::install(ServiceRegistry::instance());
        ${operation}UseCase useCase(repository);
        const auto result = test_support::awaitTask(useCase.call(${operation}Params{}));
        Q_UNUSED(result);
        QCOMPARE(repository->calls.size(), 1);
        QVERIFY(repository->calls.first().startsWith(QStringLiteral("${calls}")));
    }
};

QTEST_GUILESS_MAIN(Test${operation})
#include "tst_${op}.moc"
EOF
}

if [ ! -e "$repository_h" ]; then
  [ -z "$calls" ] || { echo "new-use-case: --calls is for modules that exist; ${module} does not" >&2; exit 2; }
  new_module
elif grep -qF "$marker" "$repository_h"; then
  existing_generated_module
else
  hand_written_module
fi

echo "new-use-case: ${operation} in module ${module}:"
printf '  %s\n' "${written[@]}"
echo "Next: fill in the record's fields and the request (docs/architecture.md, section 2), then"
echo "  cmake -S . -B build/test && cmake --build build/test --target <test> && ctest --test-dir build/test -R '^<test>$'"
