// Shared fixture of the fitting-out tests: a family ini of the test's own
// (absent unless written), the messages the library shows, and a host
// object-function table whose entries leave the work to the library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/fitout/include/fitout.h"
#include "design/fitout/include/treppe.h"
#include "testing/tempdir.h"

class FitoutTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the family ini (bytes as given: CP1250) and forgets what was read.
  void WriteIni(const std::string& text);
  // The text of a string-table id (CP1250).
  static std::string Text(int32_t id);
  // A construction window of the type built into result; null on failure.
  FENSTER* Make(int32_t type, FENSTER_ERGEBNIS* result, float wall = 0.32f);
  bool Shown(const std::string& text) const;
  // The wire projection (a DV_VIEW_ value) of a 3D object, 320 x 240,
  // against the reviewed picture of that name in the test data; the object
  // is freed.
  ::testing::AssertionResult ProjectionMatches(lmobjtyp** object, const std::string& name,
                                               int32_t view);

  TestTempDir dir_{"fitout"};
  std::string ini_;
  int32_t live_ = 0;
  static std::vector<std::string> messages_;
  static FENSTER_OBJEKTFUNKTIONEN table_;
};

// A window made and deleted with its result.
struct Window {
  FENSTER* w = nullptr;
  FENSTER_ERGEBNIS result{};
  ~Window() {
    FensterLoescheFensterErgebnis(&result);
    FensterLoesche(&w);
  }
};

// The test sentence in CP1250.
inline const char* kCzech =
    "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2 \xfap\xecl \xef\xe1" "belsk\xe9 \xf3" "dy";
