// The test program is per-monitor DPI aware from its start, as Zeigwerk.exe
// is by its manifest, so that the windows the tests make behave as the
// program's do when their DPI changes. The awareness must be set before the
// first window exists, hence at static initialisation.
#include "render.h"

namespace {

const bool perMonitorAware = (initDPI(), true);

}  // namespace
