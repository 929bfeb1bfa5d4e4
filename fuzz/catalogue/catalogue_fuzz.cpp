// Fuzz target of the catalogue's table reader: the input is a table file.
// It is read whole (a damaged file must be refused, never read past its
// end), every field of every row is taken as text and as a number, a row is
// appended and the table written and read back, which must give the same
// rows; then the file is read as a category table.
//
//   build-fuzz/fuzz/catalogue_fuzz -max_len=20000 fuzz/catalogue/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/building/catalogue/categories.h"
#include "commands/building/catalogue/cattable.h"
#include "fuzz/fuzz_tempfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace catalogue;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool sound = ParseDbf(bytes, &error).has_value();
  const std::string path = FuzzTempName("catalogue") + ".dbf";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);  // an empty input may come without a buffer
  std::fclose(f);
  try {
    TCatTable t(path);
    if (!sound) std::abort();  // the table and the parser must agree
    for (int r = 0; r < t.RowCount() && r < 2000; ++r)
      for (int i = 0; i < t.FieldCount(); ++i) {
        (void)t.Text(r, i);
        (void)t.Number(r, i);
      }
    const int rows = t.RowCount();
    const int row = t.AppendRow();
    try {
      t.SetText(row, 0, "x");
    } catch (const ECatTable&) {
    }
    t.Flush();
    TCatTable back(path);
    if (back.RowCount() != rows + 1 || back.FieldCount() != t.FieldCount()) std::abort();
  } catch (const ECatTable&) {
  }
  try {
    TCategories c;
    c.LoadFromFile(path);
  } catch (const ECategories&) {
  }
  std::remove(path.c_str());
  return 0;
}
