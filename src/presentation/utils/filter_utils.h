#pragma once

#include <QDateTime>
#include <QStringList>

// The steps of the users' last-activity filter: eleven points in time from now back to two
// years ago, step 0 the newest.
namespace FilterUtils {
inline constexpr int activityStepCount = 11;
inline constexpr int lastActivityStep = activityStepCount - 1;

// The translation keys of the step labels, step 0 first.
QStringList activityStepKeys();
} // namespace FilterUtils

// The point in time that activity step `step` stands for: now minus an exact duration
// (days of 86 400 s, no calendar months). A step outside 0…10 counts as now.
QDateTime convertRangeToDateTime(int step);
