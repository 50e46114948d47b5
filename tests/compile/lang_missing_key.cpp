// Must not compile: a text that is not in the table (ctest expects the
// compiler to name textNotInTable).
#include "lang.h"

std::string_view shown() { return tr("Diesen Text gibt es nicht"); }
