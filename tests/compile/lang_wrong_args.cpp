// Must not compile: a text with one placeholder called without an argument
// (ctest expects the compiler to name wrongNumberOfArguments).
#include "lang.h"

std::string_view shown() { return tr("Stand {1}"); }
