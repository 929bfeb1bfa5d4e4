#pragma once
// A Czech station's numbers for the time of a test, whatever the locale the
// suite was started in: the C library's LC_NUMERIC (as a companion program,
// which never sets it back to C, has it) and the toolkit's default locale
// (what the fields show). Both come back as they were at the end.
//
//   CzechNumbers cs;
//   ASSERT_TRUE(cs.ok()) << CzechNumbers::kMissing;

#include <QLocale>

#include <clocale>
#include <string>

class CzechNumbers {
 public:
  static constexpr const char* kMissing = "cs_CZ.UTF-8 is missing: scripts/deps.sh makes it";
  // `library`: false leaves LC_NUMERIC as it is (the window program's C).
  explicit CzechNumbers(bool library = true) : old_(std::setlocale(LC_NUMERIC, nullptr)), qt_(QLocale()) {
    ok_ = !library || std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
  }
  ~CzechNumbers() {
    std::setlocale(LC_NUMERIC, old_.c_str());
    QLocale::setDefault(qt_);
  }
  CzechNumbers(const CzechNumbers&) = delete;
  CzechNumbers& operator=(const CzechNumbers&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string old_;
  QLocale qt_;
  bool ok_ = false;
};
