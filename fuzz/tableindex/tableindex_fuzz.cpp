// Fuzz target of the reader of a table's production index: the input is an
// index file. A sound one must be written back to the same tags and read
// again alike; then the input is laid beside a small table that claims it,
// and loading the index must leave it matching the table (rebuilt when
// needed) without changing a byte of the table.
//
//   build-fuzz/fuzz/tableindex_fuzz -max_len=20000 fuzz/tableindex/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/building/catalogue/cattable.h"
#include "commands/building/catalogue/tableindex.h"
#include "fuzz/fuzz_tempfile.h"
#include "platform/text/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace catalogue;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto parsed = ParseTableIndex(bytes, &error);
  if (parsed) {
    const auto again = ParseTableIndex(SerializeTableIndex(*parsed), &error);
    if (!again || again->tags != parsed->tags || again->records != parsed->records) std::abort();
  }
  const std::string base = FuzzTempName("tableindex");
  const std::string dbf = base + ".dbf";
  try {
    TCatTable t = TCatTable::Create(dbf, {{"ID", 'C', 8}, {"N", 'N', 6}}, true);
    for (const char* id : {"B", "A", "C", "A"}) {
      const int row = t.AppendRow();
      t.SetText(row, 0, id);
      t.SetNumber(row, 1, row);
    }
    t.SetIndexFlag(true);
    t.Flush();
    std::string before;
    plat::ReadWholeFile(dbf, &before);
    plat::WriteFileAtomic(IndexFileOf(dbf), bytes);
    TCatTable table(dbf);
    TTableIndex index;
    const IndexLoad load = LoadTableIndex(table, index, {"ID"});
    if (load != IndexLoad::Failed && !TableIndexMatches(table, index)) std::abort();
    std::string after;
    plat::ReadWholeFile(dbf, &after);
    if (after != before) std::abort();
  } catch (const ECatTable&) {
    std::abort();  // the table itself is sound
  }
  std::remove(dbf.c_str());
  std::remove(IndexFileOf(dbf).c_str());
  return 0;
}
