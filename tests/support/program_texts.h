#pragma once

#include <QString>
#include <QStringList>

// What a program's own texts must agree with: the version of the top-level CMakeLists.txt and
// its manual page in packaging/linux.
namespace program_texts {

// The `project(ZelmoDesktop VERSION …)` of the checkout's CMakeLists.txt; empty when not found.
QString projectVersion();

// The options (--name, -x) and environment variables (NAME_WITH_CAPITALS) that `helpText`
// names and the manual page packaging/linux/<program>.1 does not; every name when the page
// cannot be read.
QStringList namesMissingFromManualPage(const QString& helpText, const QString& program);

} // namespace program_texts
