#pragma once
// Writes a small dBase table of character fields for tests of linked
// records: field names with their lengths, then rows (a row may be marked
// deleted).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "libs/dbfread/dbfread.h"

struct DbfTestRow {
  std::vector<std::string> values;
  bool deleted = false;
};

inline void WriteDbfTable(const std::string& path, const std::vector<std::pair<std::string, int>>& fields,
                          const std::vector<DbfTestRow>& rows) {
  std::vector<DbfFieldDef> defs;
  for (const auto& [name, len] : fields) {
    DbfFieldDef d{};
    std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
    d.type = 'C';
    d.length = uint8_t(len);
    defs.push_back(d);
  }
  defs.push_back(DbfFieldDef{});
  ASSERT_EQ(dbase_dbcreate(path.c_str(), defs.data()), kDbfOk);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(path.c_str(), &h), kDbfOk);
  int n = 0;
  for (const DbfTestRow& r : rows) {
    std::string rec = " ";
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string v = i < r.values.size() ? r.values[i] : "";
      v.resize(size_t(fields[i].second), ' ');
      rec += v;
    }
    ASSERT_EQ(dbase_dbappend(&h, rec.data()), kDbfOk);
    ++n;
    if (r.deleted) {
      ASSERT_EQ(dbase_dbdelete(&h, n), kDbfOk);
    }
  }
  ASSERT_EQ(dbase_dbclose(&h), kDbfOk);
}
