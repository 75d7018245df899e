#pragma once

#include <stdexcept>
#include <string>

// A reply or a stored record that does not have the shape its reader requires. Data sources
// catch it (with every other exception) and return a LocalFailure.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
