// The usage endpoint's answer: any body gives a record that keeps the
// record's rules (percentages 0…100, extra windows sorted and unique), or
// errFormat.
#include "anthropic.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    usageResult r = parseUsageJSON(fuzzText(data, size), fuzzNow());
    checkOneOf(r.u.has_value(), r.err, {&errFormat});
    if (!r.u) return 0;
    checkUsage(*r.u, "usage");
    // A record from this source always carries one of the two main windows.
    FUZZ_CHECK(!r.u->session.key.empty() || !r.u->week.key.empty());
    FUZZ_CHECK(!r.u->credits);
    return 0;
}
