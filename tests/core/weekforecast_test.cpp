// The week's forecast over the user's own week: the evaluation on seeded
// months of five kinds of user (tests/support/weeksim.h) against today's
// pace and the plain average, the rhythm read from small histories that
// show each rule (the walk lands in the user's hours, the scale, a week
// unlike the earlier ones, too little history), the moment on the hour,
// the texts of its precision, and the rhythm built once per history change.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "forecast.h"
#include "testutil.h"
#include "weeksim.h"

namespace {

// ================================================================ the rhythm

}  // namespace
