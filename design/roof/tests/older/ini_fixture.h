// A family ini file of its own per test, the design family's string table,
// and the older library's caches emptied around each test.
#ifndef ROOF_TESTS_OLDER_INI_FIXTURE_H
#define ROOF_TESTS_OLDER_INI_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

class OlderIniTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Section and key texts of the string table.
  static std::string T(int32_t id) { return LoadStringID(id); }
  static std::string TN(int32_t id, int32_t n) { return LoadStrID_n(id, n); }
  // Writes values into the test's ini file (section and key as texts).
  void Long(const std::string& section, const std::string& key, int32_t v);
  void Double(const std::string& section, const std::string& key, double v);
  void String(const std::string& section, const std::string& key, const std::string& v);
  // The file's whole text replaced.
  void Raw(const std::string& text);
  // Read results of the test's ini file (0 when the key reads).
  int32_t ReadLong(const std::string& section, const std::string& key, int32_t* v);
  int32_t ReadDouble(const std::string& section, const std::string& key, double* v);
  std::string ReadString(const std::string& section, const std::string& key);
  // Makes the ini path point to a file that cannot be written.
  void UnwritableIni();

  std::filesystem::path dir_, ini_;
  std::vector<std::string> messages_;
};

// A dormer's set-up: kind index typ picked on face `flaeche` of the roof
// along y (m) from x1 to x2 (m).
inline tGaubenSetup GaubenSetup(int32_t typ, int32_t flaeche, float x1, float x2, float y, DACH_Struktur* dach) {
  tGaubenSetup s{};
  s.lTyp = typ;
  s.lFlaeche = flaeche;
  s.lAnzahlPunkte = 2;
  s.fPunkte[0] = x1, s.fPunkte[1] = y, s.fPunkte[2] = x2, s.fPunkte[3] = y;
  s.pDach = dach;
  return s;
}

// "Příliš žluťoučký kůň úpěl ďábelské ódy" in the family's CP1250.
std::string CzechCp1250();

#endif
