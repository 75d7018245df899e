#pragma once

#include <stdexcept>

// Everything the record store reports goes up as this one exception type; the data
// sources above decide whether it becomes a failure value or is raised again.
class RecordStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
