#pragma once

// Creates the three permanent controllers (language, auth, application) and registers
// them for the whole run, in that order.
class AppBinding {
public:
    static void dependencies();
};
