#pragma once

// The value of an operation that succeeds without producing anything.
struct Unit {
    bool operator==(const Unit&) const = default;
};
