// The design family's ini file as the older roof library reads and writes
// it.
#include "familien_ini.h"

namespace older {

FamilienIni::FamilienIni(int32_t mode) {
  const char* pfad = GetIniPath();
  // Without a path h_ keeps its null, so ok() is false and schliessen() has nothing to close.
  if (!pfad || !*pfad) return;
  // Folder and file name, cut at the last separator.
  std::string p = pfad;
  // Either slash counts: a/b/fam.ini splits into folder a/b and file fam.ini, and the separator
  // itself goes to neither.
  const size_t cut = p.find_last_of("\\/");
  if (cut == std::string::npos) {
    h_ = mini_open(nullptr, p.c_str(), mode);
  } else {
    const std::string ordner = p.substr(0, cut), datei = p.substr(cut + 1);
    h_ = mini_open(ordner.c_str(), datei.c_str(), mode);
  }
}

FamilienIni::~FamilienIni() { schliessen(); }

// True as well when nothing is open. The destructor drops this result, so code that writes has to
// call it directly to learn that the file could not be written.
bool FamilienIni::schliessen() {
  if (!h_) return true;
  return mini_close(&h_) == 0;
}

int32_t LiesDouble(DcIni* h, const std::string& sektion, int32_t key, double* feld) {
  double v = 0;
  const int32_t r = mini_read_double(h, sektion.c_str(), Text(key).c_str(), &v);
  if (r == 0) *feld = v;
  return r;
}

int32_t LiesDoubleN(DcIni* h, const std::string& sektion, int32_t key, int32_t n, double* feld) {
  double v = 0;
  const int32_t r = mini_read_double(h, sektion.c_str(), TextN(key, n).c_str(), &v);
  if (r == 0) *feld = v;
  return r;
}

int32_t LiesLong(DcIni* h, const std::string& sektion, int32_t key, int32_t* feld) {
  int32_t v = 0;
  const int32_t r = mini_read_long(h, sektion.c_str(), Text(key).c_str(), &v);
  if (r == 0) *feld = v;
  return r;
}

}  // namespace older
