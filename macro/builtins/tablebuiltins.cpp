// Component-table built-ins: values looked up in a dBase table, a record
// found by number or by a field's text, and the table's field descriptors.
// Tables are only read here. A bare table name is taken from the folder of
// the dBase tables (path-table entry 18); a name with a folder as given.
#include <iterator>
#include <string>

#include "shell/elemactions.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/dataquery.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "platform/text/trim.h"

namespace {

using StrArg = TVmStrArg;

std::string TablePath(const StrArg& table) {
  const std::string name = MacroFileName(table.s.view());
  if (!DataQueryPlainTableName(name)) return name;
  Str255 folder;
  GetPath(kPathDbTables, folder);
  return folder.str() + name;
}

// The lookup results of the built-ins: 0 found, 1 table not open, 3 not
// found, 4 any other failure (a missing field).
int16_t LookupResult(int16_t r) {
  switch (r) {
    case kLookupFound: return 0;
    case kLookupNotOpened: return 1;
    case kLookupNotFound: return 3;
    default: return 4;
  }
}

int16_t Lookup(const StrArg& table, const StrArg& keyField, int16_t recNo, Str255& value, PCStr resultField,
               PCStr search) {
  const Str255 path(TablePath(table));
  return LookupResult(LookupTableValue(path, keyField.s, recNo, 255, value, resultField, 255, search));
}

// B58: table, field, recno, s4 (the field answered), s5 (search text), value.
void B58(int16_t&) {
  const StrArg value = VmPopStrArg(), s5 = VmPopStrArg(), s4 = VmPopStrArg();
  const int16_t recNo = VmPopInt16();
  const StrArg field = VmPopStrArg(), table = VmPopStrArg();
  if (VmStopped()) return;
  Str255 v;
  const int16_t r = Lookup(table, field, recNo, v, s4.s, s5.s);
  s4.put(s4.s);
  value.put(r == 0 ? v.view() : std::string_view());
  VmPushInt(r);
}
// B185: table, field, recno, text (search), value.
void B185(int16_t&) {
  const StrArg value = VmPopStrArg(), text = VmPopStrArg();
  const int16_t recNo = VmPopInt16();
  const StrArg field = VmPopStrArg(), table = VmPopStrArg();
  if (VmStopped()) return;
  Str255 v;
  const int16_t r = Lookup(table, field, recNo, v, Str255(), text.s);
  value.put(r == 0 ? v.view() : std::string_view());
  VmPushInt(r);
}
// B59: table, field, recno, s4 (the field), s5 (search text), s6 (not used): the
// lookup's result only.
void B59(int16_t&) {
  VmPopStrArg();
  const StrArg s5 = VmPopStrArg(), s4 = VmPopStrArg();
  const int16_t recNo = VmPopInt16();
  const StrArg field = VmPopStrArg(), table = VmPopStrArg();
  if (VmStopped()) return;
  Str255 v;
  VmPushInt(Lookup(table, field, recNo, v, s4.s, s5.s));
}

// B179: table, field, var recno, text, var f (untouched).
void B179(int16_t&) {
  VmPopLong();
  const StrArg text = VmPopStrArg();
  const int32_t recAt = VmPopLong();
  const StrArg field = VmPopStrArg(), table = VmPopStrArg();
  if (VmStopped()) return;
  DbfRows t;
  if (!t.Open(TablePath(table))) {
    VmPushInt(1);
    return;
  }
  std::string wanted(text.s.view());
  wanted.resize(plat::TrimTextRightOf(wanted, " ").size());
  if (wanted.empty()) {
    const int16_t n = VmPeekInt(recAt);
    VmPushInt(n >= 1 && t.Read(uint32_t(n)) ? 0 : 4);
    return;
  }
  int key = 0;
  if (field.s.len() == 0) {
    DbfRows::Field f;
    if (t.FieldAt(0, f)) field.put(f.name);
  } else {
    key = t.FieldIndex(field.s.view());
  }
  for (uint32_t n = 1; key >= 0 && n <= t.Count(); ++n) {
    if (!t.Read(n) || t.Deleted() || t.Text(key) != wanted) continue;
    VmPokeInt(recAt, int16_t(n));
    VmPushInt(0);
    return;
  }
  VmPushInt(4);
}

// B57, B137: the component-table browser. table (in/out), s2 and s3 (not
// used), n: the record to start at (0: at the search text), var a := the
// chosen record's number, var b := 0 chosen / 1 not, flag (not used), text:
// the search text in, the chosen value out, var k1 and k2 := the key that
// closed the browser (13 chosen, 27 not). B137 browses a picture table:
// s2 names the field a record needs for its picture to be previewed; it
// also writes the chosen value to last. The info line names the value
// chosen (message 8611) or says nothing was (8612). Without a browser
// nothing is chosen.
constexpr int16_t kMsgBrowseChosen = 8611, kMsgBrowseNone = 8612;

template <bool WithLast>
void Browse(int16_t&) {
  StrArg last;
  if (WithLast) {
    last = VmPopStrArg();
    VmPopBool();
  }
  const int32_t k2At = VmPopLong(), k1At = VmPopLong();
  const StrArg text = VmPopStrArg();
  VmPopBool();
  const int32_t bAt = VmPopLong(), aAt = VmPopLong();
  int16_t recNo = VmPopInt16();
  VmPopStrArg();
  const StrArg field = VmPopStrArg();
  const StrArg table = VmPopStrArg();
  if (VmStopped()) return;
  Str255 name(table.s), value(text.s);
  int16_t key = 27;
  uint8_t flag = 1;
  const TElemCatalogue& c = ElemCatalogue();
  if (WithLast && c.browsePicture)
    c.browsePicture(name, name.cap, field.s, key, flag, value.cap, value, recNo);
  else if (!WithLast && c.browseRecord)
    c.browseRecord(name, name.cap, key, flag, value.cap, value, recNo);
  const bool chosen = key == 13 && flag == 0;
  table.put(name);
  if (chosen) {
    text.put(value);
    if (WithLast) last.put(value);
    VmPokeInt(aAt, recNo);
  }
  VmPokeInt(bAt, flag);
  VmPokeInt(k1At, key);
  VmPokeInt(k2At, key);
  Str255 info;
  MsgSet(info, 255, chosen ? kMsgBrowseChosen : kMsgBrowseNone);
  if (chosen) MsgAddStr(info, 255, value.view());
  ShowInfoText(info);
  VmPushInt(0);
}

// B190: the colour table browser. table (in/out), s2 (not used), n: the
// record to start at, var a := the chosen record's number, var b := 0
// chosen / 1 not, text: the search text in, the chosen value out, flag (not
// used), var k1 and k2 := the key that closed the browser, var k3: the pen
// whose colour the records' colours are shown beside (-1 none), var k4:
// the value kind (2: the components are reals from 0 to 1), both kept.
// Pushes that key.
void B190(int16_t&) {
  const int32_t k4At = VmPopLong(), k3At = VmPopLong(), k2At = VmPopLong(), k1At = VmPopLong();
  VmPopBool();
  const StrArg text = VmPopStrArg();
  const int32_t bAt = VmPopLong(), aAt = VmPopLong();
  int16_t recNo = VmPopInt16();
  VmPopStrArg();
  const StrArg table = VmPopStrArg();
  if (VmStopped()) return;
  Str255 name(table.s), value(text.s);
  int16_t key = 27;
  uint8_t flag = 1;
  const int16_t pen = VmPeekInt(k3At), kind = VmPeekInt(k4At);
  if (ElemCatalogue().browseColour)
    ElemCatalogue().browseColour(name, name.cap, pen, kind, key, flag, value.cap, value, recNo);
  const bool chosen = key == 13 && flag == 0;
  table.put(name);
  if (chosen) {
    text.put(value);
    VmPokeInt(aAt, recNo);
  }
  VmPokeInt(bAt, flag);
  VmPokeInt(k1At, key);
  VmPokeInt(k2At, key);
  VmPokeInt(k3At, pen);
  VmPokeInt(k4At, kind);
  VmPushInt(key);
}

// A memo-like field holds no value a macro can read.
bool MemoLike(char type) { return type == 'M' || type == 'B' || type == 'G' || type == 'P'; }

// B95: table, name, type, var index.
void B95(int16_t&) {
  const int32_t indexAt = VmPopLong();
  const StrArg type = VmPopStrArg(), name = VmPopStrArg(), table = VmPopStrArg();
  if (VmStopped()) return;
  DbfRows t;
  if (!t.Open(TablePath(table))) {
    VmPushInt(1);
    return;
  }
  const int i = t.FieldIndex(name.s.view());
  DbfRows::Field f;
  const bool found = i >= 0 && t.FieldAt(i, f);
  table.put(table.s);
  name.put(name.s);
  type.put(found ? std::string(1, f.type) : std::string());
  VmPokeInt(indexAt, int16_t(found ? i : -1));
  VmPushInt(found && !MemoLike(f.type) ? 0 : 3);
}

// B97: table, var index (from 0), var code, var size, var count, name, type -> boolean.
void B97(int16_t&) {
  const StrArg type = VmPopStrArg(), name = VmPopStrArg();
  const int32_t countAt = VmPopLong(), sizeAt = VmPopLong(), codeAt = VmPopLong(), indexAt = VmPopLong();
  const StrArg table = VmPopStrArg();
  if (VmStopped()) return;
  DbfRows t;
  const bool open = t.Open(TablePath(table));
  const int16_t index = VmPeekInt(indexAt);
  DbfRows::Field f;
  const bool ok = open && t.FieldAt(index, f);
  table.put(table.s);
  VmPokeInt(indexAt, index);
  VmPokeInt(countAt, int16_t(t.FieldCount()));
  VmPokeInt(sizeAt, int16_t(ok ? f.length : 0));
  // The code is 6 for the numeric types, as the catalogue's field records give it.
  VmPokeInt(codeAt, int16_t(ok && (f.type == 'N' || f.type == 'F') ? 6 : 0));
  name.put(ok ? std::string_view(f.name) : std::string_view());
  type.put(ok ? std::string(1, f.type) : std::string());
  VmPushBool(ok);
}

using enum VmTable;
const TVmBuiltin kTableBuiltins[] = {
    {B, 57, Browse<false>, "TableBrowse"},    {B, 137, Browse<true>, "TableBrowseLast"},
    {B, 190, B190, "TableBrowse3"},
    {B, 58, B58, "TableLookup"},       {B, 59, B59, "TableLookupCheck"}, {B, 95, B95, "TableFieldByName"},
    {B, 97, B97, "TableFieldByIndex"}, {B, 179, B179, "TablePosition"},  {B, 185, B185, "TableLookupValue"},
};

}  // namespace

void VmRegisterTableBuiltins() { VmRegisterBuiltins(kTableBuiltins, int(std::size(kTableBuiltins))); }
