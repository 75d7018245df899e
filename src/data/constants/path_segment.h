#pragma once

#include <QString>

// A name placed into a path as exactly one segment: every character other than the
// unreserved ones is percent-encoded, "/" and "%" included, so a name can never add or
// remove a segment of the path it is placed in.
QString pathSegment(const QString& name);
