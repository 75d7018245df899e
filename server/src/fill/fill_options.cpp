#include "fill/fill_options.h"

#include "base/iso_time.h"

namespace zserver {

namespace {

constexpr int MaxCount = 10'000'000;

std::optional<int> countOf(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > MaxCount)
        return std::nullopt;
    return value;
}

// "N" or "LOW-HIGH".
std::optional<FillOptions::Range> rangeOf(const QString& text) {
    const QStringList parts = text.split(u'-');
    if (parts.size() > 2)
        return std::nullopt;
    const auto low = countOf(parts.front());
    const auto high = countOf(parts.back());
    if (!low || !high || *low > *high)
        return std::nullopt;
    return FillOptions::Range{*low, *high};
}

} // namespace

const char* FillOptions::usage() {
    return "usage: zelmo-fill --data DIR [--bundles N] [--pictures N|LOW-HIGH] [--workflows N]\n"
           "                  [--steps N|LOW-HIGH] [--users N] [--days N] [--seed N] [--now ISO-TIME]\n"
           "                  [--cached-variants]\n";
}

std::optional<FillOptions> FillOptions::parse(const QStringList& arguments, std::string& error) {
    FillOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--cached-variants") {
            options.cachedVariants = true;
            continue;
        }
        if (!argument.startsWith(u"--") || i + 1 >= arguments.size()) {
            error = argument.startsWith(u"--") ? argument.toStdString() + " needs a value"
                                               : "unknown argument " + argument.toStdString();
            return std::nullopt;
        }
        const QString value = arguments[++i];
        bool valid = true;
        if (argument == u"--data") {
            options.dataDir = value.toStdString();
        } else if (argument == u"--pictures" || argument == u"--steps") {
            const auto range = rangeOf(value);
            valid = range.has_value();
            if (range)
                (argument == u"--pictures" ? options.pictures : options.steps) = *range;
        } else if (argument == u"--seed") {
            options.seed = value.toULongLong(&valid);
        } else if (argument == u"--now") {
            const auto now = IsoTime::parse(value.toStdString());
            valid = now.has_value();
            if (now)
                options.now = now->toUTC();
        } else if (argument == u"--bundles" || argument == u"--workflows" || argument == u"--users" ||
                   argument == u"--days") {
            const auto count = countOf(value);
            valid = count.has_value() && (argument != u"--days" || *count > 0);
            const int number = count.value_or(0);
            if (argument == u"--bundles")
                options.bundles = number;
            else if (argument == u"--workflows")
                options.workflows = number;
            else if (argument == u"--users")
                options.users = number;
            else
                options.days = number;
        } else {
            error = "unknown argument " + argument.toStdString();
            return std::nullopt;
        }
        if (!valid) {
            error = "invalid value for " + argument.toStdString() + ": " + value.toStdString();
            return std::nullopt;
        }
    }
    if (options.dataDir.empty()) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    return options;
}

} // namespace zserver
