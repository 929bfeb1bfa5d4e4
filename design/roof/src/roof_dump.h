// Where the roof's debug dumps and test files go.
#pragma once

#include <string>

// The user's log folder (created when missing); "" when it cannot be made.
std::string DachDumpOrdner();
// True when the host's setting asks for the test roofs' files: the
// environment variable ROOFLIB_TEST_FILES set and not "0".
bool bDachTestdateienAn();
