#pragma once
// A Czech station's numbers for the time of a test, whatever the locale the
// suite was started in: the C library's LC_NUMERIC (as a companion program,
// which never sets it back to C, has it) and the toolkit's default locale
// (what the fields show). Both come back as they were at the end.
//
//   CzechNumbers cs;
//   ASSERT_TRUE(cs.ok()) << CzechNumbers::kMissing;

#include <QLocale>

#include <cmath>

#include <clocale>
#include <string>

#include "design/dialogs/fields/fieldnumber.h"

class LocaleNumbers {
 public:
  // `czech`: cs_CZ's numbers, or C's. `library`: false leaves LC_NUMERIC as
  // it is (the window program's C) and sets only the toolkit's.
  LocaleNumbers(bool czech, bool library) : old_(std::setlocale(LC_NUMERIC, nullptr)), qt_(QLocale()) {
    ok_ = !library || std::setlocale(LC_NUMERIC, czech ? "cs_CZ.UTF-8" : "C") != nullptr;
    QLocale::setDefault(czech ? QLocale(QLocale::Czech, QLocale::Czechia) : QLocale::c());
  }
  ~LocaleNumbers() {
    std::setlocale(LC_NUMERIC, old_.c_str());
    QLocale::setDefault(qt_);
  }
  LocaleNumbers(const LocaleNumbers&) = delete;
  LocaleNumbers& operator=(const LocaleNumbers&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string old_;
  QLocale qt_;
  bool ok_ = false;
};

class CzechNumbers : public LocaleNumbers {
 public:
  static constexpr const char* kMissing = "cs_CZ.UTF-8 is missing: scripts/deps.sh makes it";
  explicit CzechNumbers(bool library = true) : LocaleNumbers(true, library) {}
};

// The number a field shows, in the form it shows it (NaN for no number).
inline double ShownValue(const QString& text) {
  double v = std::nan("");
  ReadShownNumber(text, v);
  return v;
}
