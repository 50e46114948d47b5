// JSON numbers whose exponent lies near the ends of the int range, alone or
// with thousands of fraction digits: a reader that adds the fraction digits
// to the exponent in an int overflows there. Every parser of outside text is
// run over them; fits says whether a double holds the value (all of those
// are 0 or round to it), the others are beyond a double.
#pragma once
#include <string>
#include <vector>

struct extremeNumber {
    std::string text;
    bool fits;
};

inline std::vector<extremeNumber> extremeNumbers() {
    const std::string zeros(5000, '0'), nines(5000, '9');
    return {
        {"0.0000000000e-2147483639", true},
        {"0.0000000000e+2147483639", true},
        {"-0.0000000000e2147483647", true},
        {"0.0000000000e-99999999999999999999", true},
        {"0." + zeros + "e-2147483639", true},
        {"0." + zeros + "1e-2147483648", true},
        {"1." + nines + "e-2147483639", true},
        {"1." + nines + "e+2147483639", false},
        {"0." + zeros + "1e2147483647", false},
        {"1e400", false},
    };
}
