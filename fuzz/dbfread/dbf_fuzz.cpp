// Fuzz target of the dBase table reader: the input is a table file. It is
// opened from memory, every record is read and every field taken as text and
// as a number, and deletion marks are written and taken back on a copy.
//
//   build-fuzz/fuzz/dbfread_fuzz -max_len=20000 fuzz/dbfread/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "libs/dbfread/dbengine.h"
#include "libs/dbfread/dbfread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> copy(data, data + size);
  FILE* f = fmemopen(copy.data(), copy.size(), "r+b");
  if (!f) return 0;
  DbfHandle h{};
  if (dbase_dbopen_stream(f, &h) != kDbfOk) {
    fclose(f);
    return 0;
  }
  EngTable t;
  t.dbf = h;
  t.fields = EngFieldsOf(h, &t);
  t.record.assign(DbfGet16(h.header + 10), ' ');
  const uint32_t count = DbfGet32(h.header + 4);
  const uint32_t limit = count < 2000 ? count : 2000;
  for (uint32_t n = 1; n <= limit; ++n) {
    if (dbase_dbread(&t.dbf, t.record.data(), int32_t(n)) != kDbfOk) break;
    for (int i = 1; i <= EngFieldCount(&t); ++i) {
      EngField* fld = EngFieldByNumber(&t, i);
      (void)EngFieldText(fld);
      (void)EngFieldDouble(fld);
      (void)EngFieldInt(fld);
    }
  }
  if (count > 0) {
    dbase_dbdelete(&t.dbf, 1);
    dbase_dbrecall(&t.dbf, 1);
  }
  dbase_dbread(&t.dbf, t.record.data(), int32_t(count) + 1);
  t.dbf.file = nullptr;  // the stream is closed here, the buffers by the handle
  fclose(f);
  dbase_dbclose(&t.dbf);
  return 0;
}
