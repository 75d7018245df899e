#pragma once

#include <QByteArray>
#include <QString>

// winnt.h defines DELETE as an access-right mask; the enumerator must keep its name.
#ifdef DELETE
#undef DELETE
#endif

// The HTTP methods of the request engine, in this order.
enum class ApiMethods { GET, POST, PUT, DELETE, PATCH };

// "ApiMethods." followed by the value's name.
QString toString(ApiMethods method);
// The verb sent on the wire.
QByteArray httpVerb(ApiMethods method);
