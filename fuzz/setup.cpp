// Linked into every harness: one time zone with daylight saving for all, so
// that local-time rules (the 100-day cut, densify across a change) are met.
#include <cstdlib>
#include <ctime>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}
