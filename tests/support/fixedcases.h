// Fixed-point texts as the history file and the texts write them: rounded
// from the exact binary value with ties to even (0.125 is a tie, 2.675 lies
// below its half), the sign of a negative value that rounds to zero kept,
// and numbers far beyond the program's to show that no digit is lost. The
// native tests and the Windows-layer tests read the same rows, so that both
// C libraries are held to the same digits.
#pragma once

struct fixedCase {
    double x;
    int decimals;
    const char* text;
};

inline constexpr fixedCase fixedCases[] = {
    {0, 2, "0.00"},
    {0.005, 2, "0.01"},  // 0.005000000000000000104…
    {0.015, 2, "0.01"},  // 0.01499999999999999944…
    {0.125, 2, "0.12"},
    {0.375, 2, "0.38"},
    {2.675, 2, "2.67"},
    {42.505, 2, "42.51"},
    {99.995, 2, "100.00"},
    {80.125, 2, "80.12"},
    {-0.001, 2, "-0.00"},
    {-1, 2, "-1.00"},
    {1e6 + 0.125, 2, "1000000.12"},
    {33.333333, 1, "33.3"},
    {37.5, 0, "38"},
    {38.5, 0, "38"},
    {0.5, 0, "0"},
    {12.25, 1, "12.2"},
    {12.35, 1, "12.3"},  // 12.3499999999999996447…
    {9007199254740993.0, 2, "9007199254740992.00"},
    {1e22, 0, "10000000000000000000000"},
    {1e300, 2, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.00"},
    {5e-324, 2, "0.00"},
};
