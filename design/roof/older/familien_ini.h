// The design family's ini file as the older roof library reads and writes
// it: opened on the path the family gives, section texts copied out of the
// string table's shared buffer, values that keep their field when a key is
// absent or unreadable.
#ifndef ROOF_OLDER_FAMILIEN_INI_H
#define ROOF_OLDER_FAMILIEN_INI_H

#include <stdint.h>

#include <string>

#include "libs/designcore/include/designcore.h"

namespace older {

// Opens the family ini file (DC_INI_READ or DC_INI_WRITE); ok() is false
// without a path or a file. The destructor closes it.
class FamilienIni {
 public:
  explicit FamilienIni(int32_t mode);
  ~FamilienIni();
  FamilienIni(const FamilienIni&) = delete;
  FamilienIni& operator=(const FamilienIni&) = delete;

  bool ok() const { return h_ != nullptr; }
  DcIni* handle() const { return h_; }
  // Closes now; false when the file could not be written.
  bool schliessen();

 private:
  DcIni* h_ = nullptr;
};

// A string-table text copied out of the loader's shared buffer.
inline std::string Text(int32_t id) { return LoadStringID(id); }
inline std::string TextN(int32_t id, int32_t n) { return LoadStrID_n(id, n); }

// Readers: the field changes only when the key reads (result 0).
int32_t LiesDouble(DcIni* h, const std::string& sektion, int32_t key, double* feld);
int32_t LiesDoubleN(DcIni* h, const std::string& sektion, int32_t key, int32_t n, double* feld);
int32_t LiesLong(DcIni* h, const std::string& sektion, int32_t key, int32_t* feld);

}  // namespace older

#endif
