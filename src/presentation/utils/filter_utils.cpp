#include "presentation/utils/filter_utils.h"

#include "core/clock.h"

#include <array>

namespace {
struct Step {
    const char* key;
    qint64 days;
};

constexpr std::array<Step, FilterUtils::activityStepCount> kSteps{{
    {"now", 0},
    {"one_day", 1},
    {"one_week", 7},
    {"two_week", 14},
    {"one_month", 30},
    {"two_month", 60},
    {"three_month", 90},
    {"six_month", 180},
    {"nine_month", 270},
    {"one_year", 365},
    {"two_year", 730},
}};

constexpr qint64 kSecondsPerDay = 86400;
} // namespace

QStringList FilterUtils::activityStepKeys() {
    QStringList keys;
    for (const Step& step : kSteps)
        keys << QString::fromLatin1(step.key);
    return keys;
}

QDateTime convertRangeToDateTime(int step) {
    const QDateTime now = Clock::now();
    if (step < 0 || step >= FilterUtils::activityStepCount)
        return now;
    return now.addSecs(-kSteps[std::size_t(step)].days * kSecondsPerDay);
}
