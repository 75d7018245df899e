#pragma once

#include <QCoroTask>

#include <functional>

// Asked when a stored session has expired: answers whether it could be renewed.
using SessionRenewalHook = std::function<QCoro::Task<bool>()>;
