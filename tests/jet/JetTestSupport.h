// Helpers of the Jet tests: the fixture rows beside the common test support.
#pragma once

#include "JetFixtureRows.h"
#include "TestSupport.h"
