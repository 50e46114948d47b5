// The program's own version, shown in the options panel and compared with
// the releases it hears of.
#pragma once

inline constexpr const char* appVersion = "1.5.1";
