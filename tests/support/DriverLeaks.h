#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// While one lives, the leak checker ignores what this thread allocates. The graphics drivers
// under SDL (Mesa's) keep allocations for the life of the process and are unloaded before the
// checker runs, so their leaks cannot even be named; our own code is leak-checked by the tests
// that draw nothing.
class DriverLeakPass {
public:
    DriverLeakPass() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverLeakPass() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverLeakPass(const DriverLeakPass&) = delete;
    DriverLeakPass& operator=(const DriverLeakPass&) = delete;
};
