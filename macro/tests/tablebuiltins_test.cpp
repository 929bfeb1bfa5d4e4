// The component-table built-ins on a small dBase table whose name and
// values carry Czech text: lookups by text and by number, positioning, and
// the field descriptors.
#include <cstring>
#include <filesystem>

#include "shell/elemactions.h"
#include "kernel/base/paths.h"
#include "libs/dbfread/dbf_format.h"
#include "libs/dbfread/dbfread.h"
#include "macro/tests/builtin_fixture.h"
#include "platform/sys/paths.h"

namespace fs = std::filesystem;

namespace {

using enum VmTable;

// Every test works on a fresh table of two records, A1 and B2, written directly through the dBase
// library. The built-ins are then given only its name, without the extension, and report most
// failures as a result code on the stack.
class TableBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // The macro names the table in the drawing's code page; on disk the name is UTF-8.
    table_ = (dir_ / "work").string() + "/" + plat::Utf8ToOem("Příliš žluťoučký kůň");
    // Three descriptors are filled and the fourth stays zeroed to end the list, since
    // dbase_dbcreate is given no count.
    DbfFieldDef fields[4] = {};
    std::strcpy(fields[0].name, "KOD");
    fields[0].type = 'C', fields[0].length = 6;
    std::strcpy(fields[1].name, "NAZEV");
    fields[1].type = 'C', fields[1].length = 60;
    std::strcpy(fields[2].name, "CENA");
    fields[2].type = 'N', fields[2].length = 8, fields[2].decimals = 2;
    const std::string file = (dir_ / "work").string() + "/Příliš žluťoučký kůň.dbf";
    ASSERT_EQ(dbase_dbcreate(file.c_str(), fields), kDbfOk);
    DbfHandle h{};
    ASSERT_EQ(dbase_dbopen(file.c_str(), &h), kDbfOk);
    for (auto [kod, nazev] : {std::pair{"A1", plat::Utf8ToOem("úpěl ďábelské ódy")}, std::pair{"B2", std::string("druhy")}}) {
      // A dBase record starts with its deletion mark, a blank for a live record. KOD therefore
      // begins at byte 1 and NAZEV at 1 + 6 = 7; CENA, from byte 67, stays blank.
      std::string rec(1 + 6 + 60 + 8, ' ');
      rec.replace(1, std::strlen(kod), kod);
      rec.replace(7, nazev.size(), nazev);
      // The order of appending sets the record numbers the tests rely on: A1 is record 1 and B2 is
      // record 2.
      ASSERT_EQ(dbase_dbappend(&h, rec.data()), kDbfOk);
    }
    dbase_dbclose(&h);
  }
  void PushStr(const std::string& s) { PushStrVar(StrVar(s)); }
  std::string table_;
};

TEST_F(TableBuiltinTest, ValuesAreFoundByTextOrNumber) {
  struct Case {
    const char* what;
    std::string field, answer, search;
    int16_t recNo;
    int16_t result;
    // A search text that is not empty decides the record; otherwise recNo does, counted from 1. An
    // empty field name means the table's first field, and an empty answer name means the field
    // searched, so "B2" answers itself. Result 3 is a missing record, 4 a missing field.
    std::string value;
  } cases[] = {
      {"by text", "KOD", "NAZEV", "A1", 0, 0, plat::Utf8ToOem("úpěl ďábelské ódy")},
      {"by number", "KOD", "NAZEV", "", 2, 0, "druhy"},
      {"key field answered", "", "", "B2", 0, 0, "B2"},
      {"no such record", "KOD", "NAZEV", "Z9", 0, 3, ""},
      {"record 0", "KOD", "NAZEV", "", 0, 3, ""},
      {"no such field", "CHYBI", "NAZEV", "A1", 0, 4, ""},
  };
  for (const Case& c : cases) {
    // The old content makes it visible that a failed lookup empties the variable instead of
    // leaving it.
    const int32_t value = StrVar("stare");
    PushStr(table_);
    PushStr(c.field);
    VmPushInt(c.recNo);
    PushStr(c.answer);
    PushStr(c.search);
    PushStrVar(value);
    Call(B, 58);
    EXPECT_EQ(VmPopInt16(), c.result) << c.what;
    EXPECT_EQ(Str(value), c.value) << c.what;
    // The second routine answers the key field's value the same way.
    const int32_t v2 = StrVar("");
    // B185 takes the same arguments without the answer field and must give the same result code.
    PushStr(table_);
    PushStr(c.field);
    VmPushInt(c.recNo);
    PushStr(c.search);
    PushStrVar(v2);
    Call(B, 185);
    EXPECT_EQ(VmPopInt16(), c.result) << c.what;
    EXPECT_TRUE(StackEmpty()) << c.what;
  }
  // A table that does not exist gives result 1 and no run error.
  PushStr(table_ + "_chybi");
  PushStr("KOD");
  VmPushInt(1);
  PushStr("");
  PushStr("");
  PushStr("");
  Call(B, 59);
  EXPECT_EQ(VmPopInt16(), 1);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(StackEmpty());
}

TEST_F(TableBuiltinTest, ARecordIsPositionedOnAndTheKeyFieldNamed) {
  struct Case {
    const char* what;
    std::string field, text;
    int16_t recIn, result, recOut;
    std::string fieldOut;
  } cases[] = {
      {"by the first field", "", "B2", 0, 0, 2, "KOD"},
      {"by a named field", "NAZEV", plat::Utf8ToOem("úpěl ďábelské ódy"), 0, 0, 1, "NAZEV"},
      {"not there", "KOD", "Q", 5, 4, 5, "KOD"},
      {"by number", "", "", 2, 0, 2, ""},
      {"number beyond", "", "", 3, 4, 3, ""},
      {"number 0", "", "", 0, 4, 0, ""},
  };
  for (const Case& c : cases) {
    const int32_t field = StrVar(c.field), rec = Var(2), flag = Var(1);
    VmPokeInt(rec, c.recIn);
    PushStr(table_);
    PushStrVar(field);
    VmPushLong(rec);
    PushStr(c.text);
    VmPushLong(flag);
    Call(B, 179);
    EXPECT_EQ(VmPopInt16(), c.result) << c.what;
    EXPECT_EQ(VmPeekInt(rec), c.recOut) << c.what;
    EXPECT_EQ(Str(field), c.fieldOut) << c.what;
    EXPECT_TRUE(StackEmpty()) << c.what;
  }
}

TEST_F(TableBuiltinTest, FieldDescriptorsByNameAndByIndex) {
  const int32_t type = StrVar(""), index = Var(2);
  PushStr(table_);
  // Field names are matched without regard to case, and the index answered counts from 0, so CENA
  // is 2.
  PushStr("cena");
  PushStrVar(type);
  VmPushLong(index);
  Call(B, 95);
  EXPECT_EQ(VmPopInt16(), 0);
  EXPECT_EQ(VmPeekInt(index), 2);
  EXPECT_EQ(Str(type), "N");
  PushStr(table_);
  PushStr("CHYBI");
  PushStrVar(type);
  VmPushLong(index);
  Call(B, 95);
  // An unknown field is result 3 here, whereas B58 answers 4 for it.
  EXPECT_EQ(VmPopInt16(), 3);

  struct Case {
    int16_t index;
    bool ok;
    int16_t code, size;
    std::string name, type;
  } cases[] = {{0, true, 0, 6, "KOD", "C"}, {2, true, 6, 8, "CENA", "N"}, {3, false, 0, 0, "", ""},
               {-1, false, 0, 0, "", ""}};
  for (const Case& c : cases) {
    const int32_t ix = Var(2), code = Var(2), size = Var(2), count = Var(2), name = StrVar("x"), t = StrVar("x");
    VmPokeInt(ix, c.index);
    PushStr(table_);
    // The index goes in and the other three receive values; the built-in expects the addresses in
    // exactly this order.
    for (int32_t a : {ix, code, size, count}) VmPushLong(a);
    PushStrVar(name);
    PushStrVar(t);
    Call(B, 97);
    EXPECT_EQ(VmPopBool(), c.ok) << c.index;
    EXPECT_EQ(VmPeekInt(count), 3) << c.index;
    EXPECT_EQ(VmPeekInt(code), c.code) << c.index;
    EXPECT_EQ(VmPeekInt(size), c.size) << c.index;
    EXPECT_EQ(Str(name), c.name) << c.index;
    EXPECT_EQ(Str(t), c.type) << c.index;
  }
  EXPECT_TRUE(StackEmpty());
}

// The browser as the user answers it: the table and starting place it was
// given, and the record chosen (or not).
struct BrowserDouble {
  // Static, because the catalogue's hooks are called without an object. The values outlive a call,
  // so the test sets choose and mode anew for every case.
  static inline std::string table, value;
  static inline int16_t recNo = 0;
  static inline bool choose = true;
  static int16_t Browse(PStr t, int tcap, int16_t& key, uint8_t& flag, int vcap, PStr v, int16_t& rec) {
    // The inputs are noted before the answer below overwrites the same variables.
    table = StrStd(t), value = StrStd(v), recNo = rec;
    // Enter (13) with flag 0 stands for a choice, Escape (27) with flag 1 for none; in the latter
    // case the texts and the record stay as they came.
    key = choose ? 13 : 27;
    flag = choose ? 0 : 1;
    if (choose) {
      StrFromView(v, vcap, plat::Utf8ToOem("úpěl ďábelské ódy"));
      // A name other than the one passed in shows that the table variable is written back too.
      StrFromView(t, tcap, "JINA");
      rec = 1;
    }
    return 0;
  }
  // The picture and colour modes: what they were asked to preview.
  static inline std::string mode, field;
  static inline int16_t pen = 0, kind = 0;
  static int16_t Picture(PStr t, int tcap, PCStr f, int16_t& key, uint8_t& flag, int vcap, PStr v, int16_t& rec) {
    // Only the hook's own extras are noted here; Browse does the rest. Browse itself leaves mode
    // alone, which is how the plain browser is recognised.
    mode = "picture", field = StrStd(f);
    return Browse(t, tcap, key, flag, vcap, v, rec);
  }
  static int16_t Colour(PStr t, int tcap, int16_t p, int16_t k, int16_t& key, uint8_t& flag, int vcap, PStr v,
                        int16_t& rec) {
    mode = "colour", pen = p, kind = k;
    return Browse(t, tcap, key, flag, vcap, v, rec);
  }
};

TEST_F(TableBuiltinTest, TheBrowserHandsBackTheChosenRecordOrNothing) {
  // The catalogue is shared by the whole program, so it is put back at the end. The checks in the
  // loop are EXPECTs for that reason too: a failing ASSERT would return early and leave the
  // doubles installed.
  const TElemCatalogue saved = ElemCatalogue();
  struct Case {
    bool installed, choose;
    uint8_t builtin;
  };
  // A missing browser must look to the macro just like one the user left without choosing.
  for (const Case& c : {Case{true, true, 57}, Case{true, true, 137}, Case{true, false, 57}, Case{false, true, 57},
                        Case{true, true, 190}, Case{true, false, 190}}) {
    ElemCatalogue().browseRecord = c.installed ? &BrowserDouble::Browse : nullptr;
    ElemCatalogue().browsePicture = c.installed ? &BrowserDouble::Picture : nullptr;
    ElemCatalogue().browseColour = c.installed ? &BrowserDouble::Colour : nullptr;
    BrowserDouble::choose = c.choose;
    BrowserDouble::mode = "plain";
    const int32_t table = StrVar(table_), text = StrVar("A1"), a = Var(2), b = Var(2), k1 = Var(2), k2 = Var(2),
                  last = StrVar(""), k3 = Var(2), k4 = Var(2);
    // The -5 shows whether a was written. k3 and k4 are inputs of B190, pen 7 and kind 2, and must
    // come back unchanged.
    VmPokeInt(a, -5);
    VmPokeInt(k3, 7);
    VmPokeInt(k4, 2);
    PushStrVar(table);
    PushStr("OBRAZ");
    if (c.builtin == 190) {
      // The third variant: table, s2, n, a, b, text, flag, k1..k4.
      VmPushInt(0);
      VmPushLong(a);
      VmPushLong(b);
      PushStrVar(text);
      VmPushBool(false);
      for (int32_t k : {k1, k2, k3, k4}) VmPushLong(k);
    } else {
      // B57 and B137 take a third string that B190 lacks, and they take the flag before the text
      // instead of after it.
      PushStr("");
      VmPushInt(0);
      VmPushLong(a);
      VmPushLong(b);
      VmPushBool(false);
      PushStrVar(text);
      VmPushLong(k1);
      VmPushLong(k2);
    }
    // B137 has two more arguments, a flag and a string that receives the chosen text.
    if (c.builtin == 137) {
      VmPushBool(false);
      PushStrVar(last);
    }
    Call(B, c.builtin);
    const bool chosen = c.installed && c.choose;
    // The third variant pushes the key that closed the browser.
    EXPECT_EQ(VmPopInt16(), c.builtin == 190 ? (chosen ? 13 : 27) : 0);
    if (c.builtin == 190) {
      EXPECT_EQ(VmPeekInt(k3), 7);
      EXPECT_EQ(VmPeekInt(k4), 2);
    }
    // Without a hook nothing is recorded, and the double would still hold the values of the case
    // before.
    if (c.installed) {
      // B57 browses a plain table, B137 a picture table whose records name
      // their picture in field s2, B190 a colour table beside pen k3.
      EXPECT_EQ(BrowserDouble::mode, c.builtin == 57 ? "plain" : c.builtin == 137 ? "picture" : "colour");
      if (c.builtin == 137) EXPECT_EQ(BrowserDouble::field, "OBRAZ");
      if (c.builtin == 190) {
        EXPECT_EQ(BrowserDouble::pen, 7);
        EXPECT_EQ(BrowserDouble::kind, 2);
      }
      EXPECT_EQ(BrowserDouble::table, table_);
      EXPECT_EQ(BrowserDouble::value, "A1");  // the search text it starts at
    }
    EXPECT_EQ(Str(text), chosen ? plat::Utf8ToOem("úpěl ďábelské ódy") : "A1") << int(c.builtin);
    EXPECT_EQ(Str(table), chosen ? "JINA" : table_);
    // a receives the record number, b the flag, and k1 and k2 both the closing key. Without a
    // choice a keeps its -5, while b becomes 1 and the keys 27, even when no browser is installed.
    EXPECT_EQ(VmPeekInt(a), chosen ? 1 : -5);
    EXPECT_EQ(VmPeekInt(b), chosen ? 0 : 1);
    EXPECT_EQ(VmPeekInt(k1), chosen ? 13 : 27);
    EXPECT_EQ(VmPeekInt(k2), chosen ? 13 : 27);
    if (c.builtin == 137) {
      // This holds without a condition only because the one B137 row chooses a record.
      EXPECT_EQ(Str(last), plat::Utf8ToOem("úpěl ďábelské ódy"));
    }
    EXPECT_TRUE(StackEmpty());
  }
  ElemCatalogue() = saved;
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
