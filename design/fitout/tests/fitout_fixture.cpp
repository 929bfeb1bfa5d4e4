// The shared fixture of the fitting-out tests: a family ini of the test's
// own, the messages the library shows and the host's object functions.
#include "fitout_fixture.h"

#include <QImage>
#include <QString>

#include <fstream>

#include "libs/designcore/include/designcore.h"
#include "testing/imagecompare.h"

// Each test starts from a known library state: SetUp redirects messages into messages_, points the
// startup at an ini path in the test's own folder and drops earlier family data before the table
// is registered. TearDown compares the live count with the one SetUp took. messages_ is static
// because the capture-free sink lambda can reach nothing else.
std::vector<std::string> FitoutTest::messages_;
FENSTER_OBJEKTFUNKTIONEN FitoutTest::table_ = [] {
  FENSTER_OBJEKTFUNKTIONEN t{};
  // The remaining entries stay null through the value initialisation.
  t.FreeObject = [](lmiobjtyp** slot) -> int32_t { return lmDelIObj(slot, nullptr); };
  return t;
}();

void FitoutTest::SetUp() {
  messages_.clear();
  kq_set_sink([](int32_t, const char* text, int32_t, int32_t, const char*, int32_t) -> int32_t {
    messages_.push_back(text ? text : "");
    return 1;
  });
  live_ = dvis_live_count();
  ini_ = dir_ / "Parvo.ini";
  dc_set_startup(0, ini_.c_str(), nullptr);
  FensterFreeAll();
  int32_t total = 0, types = 0;
  char** names = nullptr;
  ASSERT_EQ(FensterHoleInfos(&table_, "", &total, &types, &names), 1);
}

void FitoutTest::TearDown() {
  // Every object and instance a test made is gone again.
  EXPECT_EQ(dvis_live_count(), live_);
  // Runs after the count check, so nothing it releases can hide a leftover object.
  FensterFreeAll();
  kq_set_sink(nullptr);
}

void FitoutTest::WriteIni(const std::string& text) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the family data is dropped.
  std::ofstream(ini_, std::ios::binary) << text;
  FensterFreeAll();
}

std::string FitoutTest::Text(int32_t id) { return LoadStringID(id); }

FENSTER* FitoutTest::Make(int32_t type, FENSTER_ERGEBNIS* result, float wall) {
  FENSTER* w = nullptr;
  if (!FensterErzeugeV3(type, &w, wall, 2.5f, 0, 0, result)) return nullptr;
  return w;
}

bool FitoutTest::Shown(const std::string& text) const {
  for (const std::string& m : messages_)
    if (m == text) return true;
  return false;
}

::testing::AssertionResult FitoutTest::ProjectionMatches(lmobjtyp** object, const std::string& name,
                                                         int32_t view) {
  lmiobjtyp* instance = nullptr;
  // A null object stops here before any instance is made.
  if (!*object || !lmMakeIObj(*object, 0, nullptr, 0, 0, 0, 0, nullptr, &instance)) {
    lmDelObj(object);
    return ::testing::AssertionFailure() << "no instance of " << name;
  }
  lmiobjtyp* list[2] = {instance, nullptr};
  const std::string out = dir_ / (name + ".png");
  const int32_t rc = dvis_project_png(list, view, DV_DRAW_WIRE, 320, 240, out.c_str());
  // The instance goes before the object it was made from, and both go before the picture is
  // judged, so a mismatch leaves nothing alive.
  lmDelIObj(&instance, nullptr);
  lmDelObj(object);
  QImage img(QString::fromStdString(out));
  if (rc != 0 || img.isNull()) return ::testing::AssertionFailure() << "no projection of " << name;
  return testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/" + name + ".png");
}
