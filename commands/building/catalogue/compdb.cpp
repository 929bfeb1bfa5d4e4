// The component database (see compdb.h).
#include "commands/building/catalogue/compdb.h"

#include <cstring>

#include "commands/building/catalogue/btlaccess.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dblinkquery.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/ui/msgbox.h"

namespace catalogue {

namespace {

// An empty path stays empty, because a lone backslash would turn "no folder" into the root of the
// drive. A path that already ends in either kind of slash is left as it is.
std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
  return s;
}

std::string Caption() {
  std::string c;
  GetResourceString(1000, c);
  return c.empty() ? "VELMAR" : c;
}

// A dot counts only after the last slash: "walls.dbf" has an extension, while "C:/a.b/walls" has
// none, since its dot at 4 lies before the slash at 6.
bool HasExt(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// Blanks go at both ends but NULs only at the tail. A text of blanks alone gives an empty string,
// which the callers read as "not given".
std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\0')) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

// ---- Data module ----------------------------------------------------------------------------

TDM& ComponentDb() {
  static TDM dm;
  static bool started = false;
  if (!started) {
    // Set before Create runs, so a call that came back here from inside Create would get dm
    // instead of starting it a second time.
    started = true;
    dm.Create();
  }
  return dm;
}

void DMCreate() { ComponentDb().Create(); }
void DMDestroy() { ComponentDb().Destroy(); }
// A delete only marks the record: packing after every delete would throw
// away what the user may still want back. Packing is asked for (dbPackTable).
void TblMainAfterDelete() {}

void TDM::Create() {
  RegisterCatalogueTexts();
  SetLocaleDecimalSeparator('.');
  TableNames.clear();
  ShortStr<255> p;
  GetPath(kPathDbase, p);
  std::string folder = p.str();
  if (!plat::DirectoryExists(folder)) {
    // The text is built while folder still holds the missing path; the lines below overwrite it
    // with the fallback, which the second half of the message names.
    const std::string first = BtlResText(2027, folder);
    folder = plat::ProgramFolder() + "DBF/";
    if (!plat::DirectoryExists(folder)) folder = plat::ProgramFolder();
    SetPath(kPathDbase, folder);
    plat::MessageBox(first + "\r\n" + BtlResText(2028, folder), Caption(),
                     plat::MB_OK | plat::MB_ICONWARNING);
  }
  // FillTableNames and OpenTable join file names straight onto directory_, so it must end in a
  // slash before either of them runs.
  directory_ = WithSlash(folder);
  FillTableNames();
  Status = kDmOk;
}

void TDM::Destroy() {
  Close();
  TableNames.clear();
}

void TDM::FillTableNames() {
  TableNames.clear();
  plat::SearchRec rec;
  if (plat::FindFirst(directory_ + "*", 0, &rec) == 0) {
    do {
      const std::string n = rec.name;
      // The length test leaves out a file called just ".dbf". The names are kept with their
      // extension, as found on disk.
      if (n.size() > 4 && plat::AnsiSameText(n.substr(n.size() - 4), ".dbf")) TableNames.push_back(n);
    } while (plat::FindNext(&rec) == 0);
    plat::FindClose(&rec);
  }
}

void TDM::Close() {
  main_.table.reset();
  main_.name.clear();
  main_.recNo = 0;
  main_.index = TTableIndex{};
  // -1 stands for "index not read": it makes IndexSync load the index of the next table instead of
  // taking over the tags of this one.
  main_.indexStamp = -1;
  main_.indexName.clear();
}

void TDM::CloseIfTable(const std::string& path) {
  // FileOf gives both sides an extension and SlashPath evens out the slashes, so a path given
  // without ".dbf" or with other slashes still finds the open table. Case is ignored.
  if (main_.Active() && plat::AnsiSameText(plat::SlashPath(main_.table->Path()), plat::SlashPath(TCatTable::FileOf(path))))
    Close();
}

void TDM::SetDirectory(const std::string& folder) {
  // A folder that does not exist changes nothing but Status: directory_, the name list and an open
  // table stay as they were.
  if (dbSetDirectory(folder) != 0) {
    Status = kDmNoFolder;
    plat::MessageBox(BtlResText(2027, folder), Caption(), plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  const std::string f = WithSlash(folder);
  // OpenTable recognises the open table by its name alone, which works because a change of folder
  // closes it here. Without this, a table of the same name in the new folder would be taken for
  // the one already open.
  if (f != directory_) Close();
  directory_ = f;
  DbLinkCacheClear();
  Status = kDmOk;
  FillTableNames();
}

// Status is written here on failure only; a success leaves the value it had. A caller that judges
// by Status must therefore have kDmOk in it beforehand, as OpenForValue gets from SetDirectory.
void TDM::OpenTable(const std::string& name) {
  if (main_.Active() && plat::AnsiSameText(name, main_.name)) {
    // Asking for the open table again keeps its record position and index and just picks up
    // changes from disk. A failed re-read is not reported.
    try {
      main_.table->Reload();
    } catch (const ECatTable&) {
    }
    return;
  }
  DbLinkCacheClear();
  std::string path = directory_ + name;
  if (!HasExt(name)) path += ".dbf";
  // These two bring flag and index file into step: a flag without its ".mdx" is cleared, then a
  // ".mdx" without a flag is deleted. They change the file on disk, so they must run before
  // TCatTable reads the header into memory.
  dbCheckMdxFlag(path);
  dbDeleteOrphanMdx(path);
  Close();
  if (OnBeforeOpen) OnBeforeOpen(*this);
  if (!plat::FileExists(path)) {
    Status = kDmNotFound;
    plat::MessageBox(BtlResText(3016, path), Caption(), plat::MB_OK | plat::MB_ICONINFORMATION);
    return;
  }
  if (plat::FileHeldOpen(path)) {
    Status = kDmExclusive;
    plat::MessageBox(BtlResText(3015, path), Caption(), plat::MB_OK | plat::MB_ICONINFORMATION);
    return;
  }
  try {
    main_.table = std::make_unique<TCatTable>(path);
  } catch (const ECatTable& e) {
    Status = kDmRefused;
    plat::MessageBox(e.what(), Caption(), plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  main_.name = name;
  // Record numbers count from 1 while table rows count from 0, so record n is row n - 1. A recNo
  // of 0 means there is no current record.
  main_.recNo = main_.table->RowCount() > 0 ? 1 : 0;
  EnsureFirstFieldIndex();
  if (OnAfterOpen) OnAfterOpen(*this);
}

void TDM::EnsureFirstFieldIndex() {
  if (!main_.Active() || main_.table->FieldCount() == 0) return;
  const std::string first = main_.table->Field(0).name;
  // Any index on the first field will do; a unique one is built only when there is none. If that
  // fails too, the table stays open with indexName empty.
  if (!dbIndexExists(main_, first) && !dbEnsureKeyIndex(main_, first)) return;
  main_.indexName = first;
}

bool TDM::GotoRecord(int recNo) { return dbGotoRecNo(main_, recNo); }

// ---- Table helpers ----------------------------------------------------------------------------

namespace {

int TypeOf(const TCatField& f) {
  switch (f.type) {
    case 'C': return kFtString;
    // Four characters hold at most 9999, which fits a 16-bit integer; five could hold 99999, which
    // does not. An N field with decimals counts as a float whatever its length.
    case 'N': return f.decimals > 0 ? kFtFloat : (f.length <= 4 ? kFtSmallint : kFtInteger);
    case 'F': return kFtFloat;
    case 'L': return kFtBoolean;
    case 'D': return kFtDate;
    case 'M': return kFtMemo;
    default: return kFtUnknown;
  }
}

// Searches row by row without an index. An exact match wins even when it comes later: with rows
// "ab1" and "AB1" and the key "AB1", row 0 is remembered as the loose match, but row 1 is
// returned. Texts go through OemToChar first, so that case is compared on ANSI letters.
int FindKey(const TDmTable& t, int key, const std::string& value) {
  const std::string want = Trimmed(value);
  int loose = -1;
  for (int r = 0; r < t.table->RowCount(); ++r) {
    const std::string k = t.table->Raw(r, key);
    if (Trimmed(k) == want) return r;
    if (loose < 0 && plat::AnsiSameText(plat::OemToChar(Trimmed(k)), plat::OemToChar(want))) loose = r;
  }
  return loose;
}

// The index checked against the table as it now stands: read (and rebuilt
// when it does not match) whenever the table's file changed since.
void IndexSync(TDmTable& t) {
  if (t.table->Stamp() == t.indexStamp) return;
  std::vector<std::string> first;
  if (t.table->FieldCount() > 0) first.push_back(t.table->Field(0).name);
  LoadTableIndex(*t.table, t.index, first);
  t.indexStamp = t.table->Stamp();
}

// After the table was written: its index follows. A failure to write the
// index leaves the file behind the table, which the next read finds and
// rebuilds; the table's data is never at stake.
void IndexFollow(TDmTable& t) {
  // With no claimed index or no tags there is nothing to bring up to date; the index is marked
  // unread, and the next IndexSync looks at the file again.
  if (!t.table->IndexFlag() || t.index.tags.empty()) {
    t.indexStamp = -1;
    return;
  }
  if (RebuildTableIndex(*t.table, t.index)) WriteTableIndex(*t.table, t.index);
  t.indexStamp = t.table->Stamp();
}

// The common end of the record changes below. On failure the forced Reload drops the edits from
// memory, so that a later Flush does not write a change its caller was told had failed. On success
// the index follows after the table, because it is made from the rows and takes the table's new
// stamp.
bool Write(TDmTable& t) {
  try {
    t.table->Flush();
  } catch (const ECatTable&) {
    try {
      t.table->Reload(true);
    } catch (const ECatTable&) {
    }
    t.indexStamp = -1;
    return false;
  }
  IndexFollow(t);
  DbLinkCacheClear();
  return true;
}

// The index tag for a key field: the one named after it, else one on it.
const TIndexTag* KeyTag(TDmTable& t, const std::string& field) {
  if (const TIndexTag* tag = t.index.Tag(field)) return tag;
  const int f = t.table->FieldIndex(field);
  // The test of f has to come before Field(f), which raises an exception for the index -1 of a
  // missing field.
  for (const TIndexTag& tag : t.index.tags)
    if (f >= 0 && tag.field == t.table->Field(f).name) return &tag;
  return nullptr;
}

// The record of a key by the index on the key field (made when missing):
// its row from 0, -1 when the key is not there, -2 when no index could be made.
int SeekKey(TDmTable& t, const std::string& keyField, const std::string& key) {
  if (!dbEnsureIndex(t, keyField)) return -2;
  const TIndexTag* tag = KeyTag(t, keyField);
  if (!tag) return -2;
  const std::string saved = t.indexName;
  t.indexName = tag->name;
  const uint32_t rec = IndexSeek(*tag, key);
  t.indexName = saved;
  // IndexSeek counts records from 1 and gives 0 for a missing key: record 5 becomes row 4, and 0
  // becomes -1.
  return rec == 0 ? -1 : int(rec) - 1;
}

// The claim of header byte 28, written with the table (read again first,
// so that changes made meanwhile are kept).
bool ClaimIndex(TDmTable& t) {
  if (t.table->IndexFlag()) return true;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  try {
    t.table->Reload();
  } catch (const ECatTable&) {
    return false;
  }
  t.table->SetIndexFlag(true);
  try {
    t.table->Flush();
  } catch (const ECatTable&) {
    // The flag was already set in memory; reading the table again by force takes it off, so that
    // it does not claim an index that was not recorded.
    try {
      t.table->Reload(true);
    } catch (const ECatTable&) {
    }
    return false;
  }
  return true;
}

bool EnsureIndex(TDmTable& t, const std::string& field, bool unique) {
  if (!t.Active() || !t.table->HasField(field)) return false;
  // The tags must match the present rows before they are searched or extended, or the new index
  // file would carry stale tags beside the new one.
  IndexSync(t);
  if (dbIndexExists(t, field)) return true;
  const int f = t.table->FieldIndex(field);
  // dbIndexExists compares field names exactly. This second look goes through FieldIndex, so a
  // name given in another case still finds its tag.
  if (const TIndexTag* named = t.index.Tag(field); named && named->field == t.table->Field(f).name) return true;
  auto tag = BuildIndexTag(*t.table, field, field, unique);
  if (!tag || t.index.tags.size() >= size_t(kIndexMaxTags)) return false;
  // The work is done on a copy: t.index changes only after both the index file and the claim are
  // written, so a failure leaves the tags in memory as they were.
  TTableIndex next = t.index;
  std::erase_if(next.tags, [&](const TIndexTag& x) { return plat::AnsiSameText(x.name, tag->name); });
  next.tags.push_back(std::move(*tag));
  next.records = uint32_t(t.table->LiveRowCount());
  // The index file first, then the claim: a claim never names a file that
  // is not there, and an index without its claim goes at the next open.
  if (!WriteTableIndex(*t.table, next)) return false;
  if (!ClaimIndex(t)) return false;
  t.index = std::move(next);
  // ClaimIndex may have rewritten the table and so changed its stamp. Taking the stamp afterwards
  // keeps IndexSync from reading back the index that was just built.
  t.indexStamp = t.table->Stamp();
  return true;
}

}  // namespace

bool dbGotoRecNo(TDmTable& t, int recNo) {
  if (!t.Active()) return false;
  const int count = t.table->RowCount();
  if (count == 0) {
    t.recNo = 0;
    return false;
  }
  // A number out of range still moves the position, to the nearest end, and returns false: of 10
  // records, asking for 12 gives recNo 10, and asking for 0 gives recNo 1.
  if (recNo < 1) return t.recNo = 1, false;
  if (recNo > count) return t.recNo = count, false;
  t.recNo = recNo;
  return true;
}

bool dbIndexExists(TDmTable& t, const std::string& fields) {
  if (!t.Active()) return false;
  IndexSync(t);
  for (const TIndexTag& tag : t.index.tags)
    if (tag.field == fields) return true;
  return false;
}

bool dbEnsureIndex(TDmTable& t, const std::string& field) { return EnsureIndex(t, field, false); }

bool dbEnsureKeyIndex(TDmTable& t, const std::string& field) { return EnsureIndex(t, field, true); }

bool dbAliasExists(const std::string&) { return false; }

// Only tests the folder and stores nothing: 0 when it exists, -9 when it is empty or missing.
// TDM::SetDirectory does the actual switch.
int dbSetDirectory(const std::string& folder) {
  return !folder.empty() && plat::DirectoryExists(folder) ? 0 : -9;
}

int dbFieldType(const TDmTable& t, const std::string& field) {
  if (!t.Active()) return kFtUnknown;
  const int i = t.table->FieldIndex(field);
  return i < 0 ? kFtUnknown : TypeOf(t.table->Field(i));
}

int dbFieldSize(const TDmTable& t, const std::string& field) {
  if (!t.Active()) return -1;
  const int i = t.table->FieldIndex(field);
  return i < 0 ? -3 : t.table->Field(i).length;
}

bool dbFieldExists(const TDmTable& t, const std::string& field) {
  return t.Active() && t.table->HasField(field);
}

// Success gives back the record number, which is at least 1, so a negative result is an error: -1
// no open table, -3 no such field, -2 no such record. A successful read also moves the current
// record.
int dbGetValue(TDmTable& t, int recNo, const std::string& field, std::string& out) {
  out.clear();
  if (!t.Active()) return -1;
  const int f = t.table->FieldIndex(field);
  if (f < 0) return -3;
  if (recNo < 1 || recNo > t.table->RowCount()) return -2;
  t.recNo = recNo;
  out = Trimmed(t.table->Raw(recNo - 1, f));
  return recNo;
}

int dbGetValueByKey(TDmTable& t, const std::string& keyField, const std::string& key,
                    std::string& out, const std::string& field) {
  out.clear();
  if (!t.Active()) return -1;
  const int k = t.table->FieldIndex(keyField), f = t.table->FieldIndex(field);
  if (k < 0 || f < 0) return -3;
  try {
    t.table->Reload();
  } catch (const ECatTable&) {
  }
  int r = SeekKey(t, keyField, key);
  // Without an index the key is looked for on the field, case ignored.
  if (r == -2) r = FindKey(t, k, key);
  // The codes of SeekKey are not those returned here: its -1 (key not there) becomes -2 for the
  // caller, while its -2 (no index) was already dealt with by the search above.
  if (r < 0) return -2;
  t.recNo = r + 1;
  out = Trimmed(t.table->Raw(r, f));
  return r + 1;
}

int dbSetValue(TDmTable& t, int recNo, const std::string& field, const std::string& text) {
  if (!t.Active()) return -1;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  const int f = t.table->FieldIndex(field);
  if (recNo < 1 || recNo > t.table->RowCount()) return -2;
  if (f < 0) return -3;
  try {
    // The change goes onto freshly read rows, so that what another writer stored in the meantime
    // is not written over. SetRaw raises ECatTable for a text that does not fit, which gives -6
    // with nothing written.
    t.table->Reload();
    t.table->SetRaw(recNo - 1, f, text);
  } catch (const ECatTable&) {
    return -6;
  }
  if (!Write(t)) return -6;
  t.recNo = recNo;
  return recNo;
}

int dbSetRecord(TDmTable& t, int recNo, const std::vector<std::string>& texts) {
  if (!t.Active()) return -1;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  if (recNo < 1 || recNo > t.table->RowCount()) return -2;
  // Takes one text for each field, in table order; a shorter or longer list is refused before
  // anything is touched.
  if (int(texts.size()) != t.table->FieldCount()) return -3;
  try {
    t.table->Reload();
    for (size_t f = 0; f < texts.size(); ++f) t.table->SetRaw(recNo - 1, int(f), texts[f]);
  } catch (const ECatTable&) {
    // A text that does not fit: the fields set so far are dropped again.
    try {
      t.table->Reload(true);
    } catch (const ECatTable&) {
    }
    return -5;
  }
  if (!Write(t)) return -6;
  t.recNo = recNo;
  return recNo;
}

int dbSetValueByKey(TDmTable& t, const std::string& keyField, const std::string& key,
                    const std::string& text, const std::string& field) {
  if (!t.Active()) return -1;
  // Held from the search to the write, so the row found by key cannot be moved by another writer
  // in between. dbSetValue opens a further scope on the same table inside this one.
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  const int k = t.table->FieldIndex(keyField), f = t.table->FieldIndex(field);
  if (k < 0 || f < 0) return -3;
  try {
    t.table->Reload();
  } catch (const ECatTable&) {
  }
  const int r = SeekKey(t, keyField, key);
  // Unlike dbGetValueByKey, there is no row-by-row search when no index can be made. The separate
  // -4 lets WriteTableValue tell "could not look" from "not there", since only the latter makes it
  // insert a row.
  if (r == -2) return -4;
  if (r < 0) return -2;
  return dbSetValue(t, r + 1, field, text);
}

bool dbInsertRecord(TDmTable& t, const std::vector<std::string>& fields,
                    const std::vector<std::string>& texts) {
  if (!t.Active()) return false;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  try {
    t.table->Reload();
    const int row = t.table->AppendRow();
    // Fields not named stay blank, and surplus entries of the longer list are ignored. An unknown
    // field is raised as ECatTable so that it takes the same way out as a text that does not fit:
    // the forced Reload drops the half-filled row.
    for (size_t i = 0; i < fields.size() && i < texts.size(); ++i) {
      const int f = t.table->FieldIndex(fields[i]);
      if (f < 0) throw ECatTable("no field");
      t.table->SetRaw(row, f, texts[i]);
    }
  } catch (const ECatTable&) {
    try {
      t.table->Reload(true);
    } catch (const ECatTable&) {
    }
    return false;
  }
  if (!Write(t)) return false;
  t.recNo = t.table->RowCount();
  return true;
}

int dbDeleteRecord(TDmTable& t, int recNo) {
  if (!t.Active()) return -1;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  if (recNo < 1 || recNo > t.table->RowCount()) return -2;
  // Deleting a record that is already marked counts as success and writes nothing.
  if (t.table->IsDeleted(recNo - 1)) return 0;
  t.table->MarkDeleted(recNo - 1);
  if (!Write(t)) return -6;
  // With deleted rows hidden, the following records move up by one and the position stays on the
  // same number. After deleting record 5 of 5, the position is drawn back to 4; after deleting the
  // sole record it becomes 0.
  dbGotoRecNo(t, recNo);
  return 0;
}

int dbDeleteByKey(TDmTable& t, const std::string& keyField, const std::string& key) {
  if (!t.Active()) return -1;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  try {
    t.table->Reload();
  } catch (const ECatTable&) {
  }
  const int r = SeekKey(t, keyField, key);
  if (r == -2) return -4;
  if (r < 0) return -2;
  return dbDeleteRecord(t, r + 1);
}

int dbPackTable(TDmTable& t) {
  if (!t.Active()) return -1;
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  // Pack drops the marked records in memory only; they leave the file when Write succeeds. If it
  // fails, the forced Reload in Write brings them back from disk.
  t.table->Pack();
  return Write(t) ? 0 : -100;
}

bool dbShowDeleted(TDmTable& t) {
  if (!t.Active()) return false;
  // Marked rows follow the live ones, so with 10 live and 2 marked records, numbers 11 and 12 are
  // the deleted ones.
  t.table->SetShowDeleted(true);
  try {
    t.table->Reload(true);
  } catch (const ECatTable&) {
    return false;
  }
  return true;
}

// ---- Binary memos ------------------------------------------------------------------------------

namespace {

constexpr size_t kMemoBlock = 512;
constexpr uint32_t kBlobMax = 16u << 20;

// Cuts four characters without looking at them, so the path must end in a dot and three letters:
// "walls.dbf" gives "walls.dbt".
std::string MemoFileOf(const std::string& dbf) { return dbf.substr(0, dbf.size() - 4) + ".dbt"; }

uint32_t Le32(std::string_view b, size_t at) {
  uint32_t v = 0;
  // Goes from the highest byte down. The cast to uint8_t keeps a byte above 0x7F from being
  // sign-extended over the others. The caller must make sure that four bytes are there.
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}

}  // namespace

bool dbBitmapToBlob(TDmTable& t, const std::string& field, std::string_view bitmap) {
  if (!t.Active() || t.recNo < 1 || t.recNo > t.table->RowCount()) return false;
  // The table's lock covers the memo file as well: two writers that read the same memo end at once
  // would both choose the same block number.
  TCatTable::TChange change(*t.table);  // other writers of the table wait
  const int f = t.table->FieldIndex(field);
  if (f < 0 || t.table->Field(f).type != 'M') return false;
  if (bitmap.size() < 2 || bitmap.substr(0, 2) != "BM" || bitmap.size() > kBlobMax) return false;
  const std::string memoPath = MemoFileOf(t.table->Path());
  std::string memo;
  if (plat::FileExists(memoPath) && !plat::ReadWholeFile(memoPath, &memo)) return false;
  if (memo.size() < kMemoBlock) memo.assign(kMemoBlock, '\0');
  // Block 0 holds the memo header, and the size is rounded up to whole blocks so that the new
  // entry starts on a boundary. For a new memo file the size is 512 and block is 1.
  memo.resize((memo.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock, '\0');
  const uint32_t block = uint32_t(memo.size() / kMemoBlock);
  // The stored length includes the 8 bytes of entry header. A bitmap of 1000 bytes gives 1008,
  // written low byte first as F0 03 00 00.
  const uint32_t length = uint32_t(bitmap.size() + 8);
  memo += std::string("\xFF\xFF\x08\x00", 4);
  for (int i = 0; i < 4; ++i) memo += char((length >> (8 * i)) & 0xFF);
  memo += bitmap;
  memo.resize((memo.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock, '\0');
  const uint32_t next = uint32_t(memo.size() / kMemoBlock);
  // The first four bytes of the file name the next free block. Continuing the example, 512 + 1008
  // = 1520 bytes are padded to 1536, so next is 3. New data is appended, and the blocks of a
  // replaced picture stay in the file.
  for (int i = 0; i < 4; ++i) memo[size_t(i)] = char((next >> (8 * i)) & 0xFF);
  // The memo first (its old blocks stay valid), then the table that names it.
  if (!plat::WriteFileAtomic(memoPath, memo)) return false;
  const int row = t.recNo - 1;
  try {
    t.table->Reload();
    t.table->SetNumber(row, f, block);
  } catch (const ECatTable&) {
    return false;
  }
  return Write(t);
}

bool dbBlobRead(TDmTable& t, int recNo, const std::string& field, std::string& out) {
  out.clear();
  if (!t.Active() || recNo < 1 || recNo > t.table->RowCount()) return false;
  const int f = t.table->FieldIndex(field);
  if (f < 0 || t.table->IsNull(recNo - 1, f)) return false;
  const double n = t.table->Number(recNo - 1, f);
  // Written as a negation so that a NaN is refused too. Block 0 is the memo header and cannot hold
  // an entry.
  if (!(n >= 1) || n > 1e9) return false;
  std::string memo;
  if (!plat::ReadWholeFile(MemoFileOf(t.table->Path()), &memo)) return false;
  const size_t at = size_t(n) * kMemoBlock;
  if (memo.size() < at + 8 || memo.compare(at, 4, std::string("\xFF\xFF\x08\x00", 4)) != 0) return false;
  const uint32_t length = Le32(memo, at + 4);
  // The first test has to come first, since length - 8 is unsigned and would wrap for a smaller
  // length. The subtraction on the right cannot wrap, because at + 8 was checked against the size
  // above.
  if (length < 8 || length - 8 > memo.size() - at - 8) return false;
  out = memo.substr(at + 8, length - 8);
  return true;
}

bool dbCopyTable(const std::string& sourceFile, const std::string& destName) {
  const std::string src = TCatTable::FileOf(sourceFile);
  const size_t slash = src.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : src.substr(0, slash + 1);
  // The copy goes into the folder of the source, so destName is a bare name. An existing table of
  // that name is not overwritten.
  const std::string dst = TCatTable::FileOf(folder + destName);
  if (!plat::FileExists(src) || plat::FileExists(dst)) return false;
  try {
    TCatTable check(src);  // a damaged table is not copied
  } catch (const ECatTable&) {
    return false;
  }
  if (!plat::CopyFile(src, dst, true)) return false;
  const std::string memo = src.substr(0, src.size() - 4) + ".dbt";
  if (plat::FileExists(memo)) plat::CopyFile(memo, dst.substr(0, dst.size() - 4) + ".dbt", true);
  // The copy keeps its index; should this copy fail, its claim is cleared
  // when it opens.
  const std::string index = IndexFileOf(src);
  if (plat::FileExists(index)) plat::CopyFile(index, dst.substr(0, dst.size() - 4) + ".mdx", true);
  return true;
}

std::string GetSQLFieldType(int type, int size) {
  switch (type & 0x7F) {
    case kFtString:
      if (size < 1 || size > 254) throw ECatTable("GetSQLFieldType/dbAddField in DBLib");
      return "CHAR(" + std::to_string(size) + ")";
    case kFtSmallint: return "SMALLINT";
    case kFtInteger: return "INTEGER";
    case kFtBoolean: return "BOOLEAN";
    case kFtFloat: return "NUMERIC";
    case kFtCurrency: return "MONEY";
    case kFtDate: return "DATE";
    case kFtDateTime: return "TIMESTAMP";
    case kFtMemo: return "BLOB(1,1)";
    default: return {};
  }
}

int dbAddField(TDmTable& t, const std::string& field, int type, int size) {
  if (!t.Active()) return -1;
  TCatFieldDef d{field, 'C', size, 0};
  // The mask drops the high bit of the type before the choice. The widths leave room for the sign:
  // "-32768" needs 6 characters and "-2147483648" needs 11.
  switch (type & 0x7F) {
    case kFtString: d = {field, 'C', size, 0}; break;
    case kFtSmallint: d = {field, 'N', 6, 0}; break;
    case kFtInteger: case kFtWord: d = {field, 'N', 11, 0}; break;
    case kFtBoolean: d = {field, 'L', 1, 0}; break;
    case kFtFloat: case kFtCurrency: d = {field, 'N', 20, 6}; break;
    case kFtDate: case kFtDateTime: d = {field, 'D', 8, 0}; break;
    case kFtMemo: d = {field, 'M', 10, 0}; break;
    default: return -6;
  }
  try {
    t.table->AddField(d);
  } catch (const ECatTable&) {
    return -6;
  }
  DbLinkCacheClear();
  return 0;
}

char DbfTypeLetter(int type) {
  switch (type) {
    case kFtString: return 'C';
    case kFtSmallint: case kFtInteger: case kFtWord: return 'N';
    case kFtBoolean: return 'L';
    case kFtFloat: return 'F';
    case kFtDate: case kFtDateTime: return 'D';
    case kFtMemo: return 'M';
    default: return ' ';
  }
}

// ---- Table value service ------------------------------------------------------------------------

void ResolveShortTableName(PCStr reference, bool& found, PStr out, int cap) {
  const std::string ref = StrStd(reference);
  // Filled in first, so that a caller gets the reference back unchanged when no file is found.
  StrFromView(out, cap, ref);
  found = false;
  std::string disk;
  if (!plat::FindFileNoCase(ref + ".dbf", &disk)) return;
  const size_t slash = ref.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : ref.substr(0, slash + 1);
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is taken.
  std::string name = disk.substr(disk.find_last_of("/\\") + 1);
  name = name.substr(0, name.size() - 4);
  StrFromView(out, cap, folder + name);
  found = true;
}

namespace {

// Opens the reference's table in TblMain; false (result 1) when it does not.
bool OpenForValue(PCStr table) {
  std::string ref = Trimmed(StrView(table));
  if (ref.find('~') != std::string::npos) {
    ShortStr<255> resolved;
    bool found = false;
    ResolveShortTableName(ShortStr<255>(ref), found, resolved, resolved.cap);
    ref = resolved.str();
  }
  // The reference must contain a folder: "C:/dbf/walls" splits into "C:/dbf/" and "walls", while a
  // bare "walls" is refused.
  const size_t slash = ref.find_last_of("/\\");
  if (slash == std::string::npos || ref.empty()) return false;
  TDM& dm = ComponentDb();
  dm.SetDirectory(ref.substr(0, slash + 1));
  if (dm.Status != kDmOk) return false;
  dm.OpenTable(ref.substr(slash + 1));
  return dm.Status == kDmOk && dm.TblMain().Active();
}

std::string FirstField(const TDmTable& t) { return t.table->FieldCount() ? t.table->Field(0).name : ""; }

// Turns the negative codes of the db functions into service results: 0 for success, 3 for a
// missing field, 4 for the other failures.
int16_t Mapped(int r) { return r >= 0 ? 0 : r == -3 ? 3 : 4; }

}  // namespace

int16_t WriteTableValue(PCStr table, PCStr keyField, int16_t recNo, PCStr value, PCStr field, int,
                        PCStr keyValue) {
  if (!OpenForValue(table)) return 1;
  TDmTable& t = ComponentDb().TblMain();
  const std::string fieldName = plat::OemToChar(Trimmed(StrView(field)));
  std::string key = Trimmed(StrView(keyField));
  // A blank key field means the first field of the table, and a blank target field means the key
  // field itself.
  if (key.empty()) key = FirstField(t);
  const std::string target = fieldName.empty() ? key : fieldName;
  const std::string v = StrStd(value);
  const std::string kv = keyValue ? Trimmed(StrView(keyValue)) : std::string();
  if (!kv.empty()) {
    int r = dbSetValueByKey(t, key, kv, v, target);
    // A missing key adds a record. With key field CODE, key value A12, target PRICE and value 5,
    // the new row has CODE = A12 and PRICE = 5, the rest blank. When the target is the key field
    // itself, the row gets the key value alone.
    if (r == -2) {
      std::vector<std::string> names{key}, texts{kv};
      if (!plat::AnsiSameText(target, key)) names.push_back(target), texts.push_back(v);
      return dbInsertRecord(t, names, texts) ? 0 : 4;
    }
    return Mapped(r);
  }
  return Mapped(dbSetValue(t, recNo, target, v));
}

int16_t DeleteTableValue(PCStr table, PStr keyField, int keyFieldCap, PCStr keyValue, int16_t recNo) {
  if (!OpenForValue(table)) return 1;
  TDmTable& t = ComponentDb().TblMain();
  const std::string kv = keyValue ? Trimmed(StrView(keyValue)) : std::string();
  // Without a key value the record is chosen by number, which must be at least 1.
  if (kv.empty()) {
    if (recNo <= 0 || dbDeleteRecord(t, recNo) != 0) return 4;
    return 0;
  }
  std::string key = Trimmed(StrView(keyField));
  if (key.empty()) {
    key = FirstField(t);
    // keyField is also an output: a caller that left it blank gets back the name of the field that
    // was used.
    StrFromView(keyField, keyFieldCap, key);
  }
  return dbDeleteByKey(t, key, kv) == 0 ? 0 : 4;
}

bool FieldInfoByIndex(PCStr table, int16_t fieldNo, PStr typeLetter, int typeCap, PStr fieldName,
                      int nameCap, int16_t& fieldCount, int16_t& size, int16_t& decimals) {
  if (!OpenForValue(table)) return false;
  const TCatTable& t = *ComponentDb().TblMain().table;
  // Set before the range check, so a caller can learn the number of fields even from a call that
  // returns false. fieldNo counts from 0 here, but from 1 in DbfAddField.
  fieldCount = int16_t(t.FieldCount());
  if (fieldNo < 0 || fieldNo >= t.FieldCount()) return false;
  const TCatField& f = t.Field(fieldNo);
  size = int16_t(f.length);
  // The letter comes from the mapped type and can differ from the stored one: an N field with
  // decimals maps to a float and is reported as F.
  const char letter = DbfTypeLetter(TypeOf(f));
  StrFromView(typeLetter, typeCap, std::string(1, letter));
  decimals = letter == 'N' || letter == 'F' ? 6 : 0;
  StrFromView(fieldName, nameCap, f.name);
  return true;
}

int16_t FieldInfoByName(PCStr table, PCStr field, PStr typeLetter, int typeCap, int16_t& size) {
  if (!OpenForValue(table)) return 1;
  const TDmTable& t = ComponentDb().TblMain();
  const std::string name = plat::OemToChar(Trimmed(StrView(field)));
  const int s = dbFieldSize(t, name);
  if (s < 0) return 3;
  size = int16_t(s);
  const char letter = DbfTypeLetter(dbFieldType(t, name));
  StrFromView(typeLetter, typeCap, std::string(1, letter));
  return letter == ' ' ? 3 : 0;
}

int16_t DbfCreateFile(PCStr fileName, int16_t fieldCount) {
  const std::string name = Trimmed(StrView(fileName));
  if (name.empty() || fieldCount < 0 || fieldCount > kCatTableMaxFields) return 2;
  std::string data(32, '\0');
  const plat::CalendarTime now = plat::LocalNow();
  data[0] = 3;
  data[1] = char(now.year % 100);
  data[2] = char(now.month);
  data[3] = char(now.day);
  // 32 bytes of header, 32 for each field and 1 for the closing 0x0D: 3 fields give 129. The
  // largest count allowed, 254, gives 8161, which fits the two bytes.
  const uint16_t headerSize = uint16_t(fieldCount * 32 + 33);
  data[8] = char(headerSize & 0xFF);
  data[9] = char(headerSize >> 8);
  // The record length starts at 1 for the deletion byte; DbfAddField adds the length of each field
  // as it fills in the descriptors.
  data[10] = 1;
  data.append(size_t(fieldCount) * 32, '\0');
  data += '\x0D';
  data += '\x20';
  return plat::WriteFileAtomic(name, data) ? 0 : 2;
}

int16_t DbfAddField(PCStr fileName, int16_t fieldNo, int16_t decimals, int16_t length, PCStr type,
                    PCStr fieldName) {
  const std::string name = Trimmed(StrView(fileName));
  std::string data;
  if (!plat::ReadWholeFile(name, &data) || data.size() < 32) return 1;
  const int headerSize = uint8_t(data[8]) | (uint8_t(data[9]) << 8);
  // Descriptor n starts at byte n * 32 and must lie before the closing 0x0D. With 3 fields the
  // header has 129 bytes, so field 3 at 96 passes, and field 4 at 128 is refused.
  if (fieldNo < 1 || fieldNo * 32 >= headerSize - 1 || size_t(fieldNo) * 32 + 32 > data.size()) return -5;
  char d[32] = {};
  // At most 10 bytes of name leave byte 10 as the closing NUL, ahead of the type letter in byte
  // 11.
  const std::string fn = StrStd(fieldName).substr(0, 10);
  std::memcpy(d, fn.data(), fn.size());
  d[11] = type && type[0] ? char(type[1]) : ' ';
  d[16] = char(length >= 256 ? 255 : uint8_t(length));
  d[17] = char(decimals >= 256 ? 255 : uint8_t(decimals));
  data.replace(size_t(fieldNo) * 32, 32, d, 32);
  // The length is added to what the header already holds, so each descriptor is to be filled in
  // once. Fields of 20 and 8 characters bring the record from 1 to 21 and then to 29.
  const int record = (uint8_t(data[10]) | (uint8_t(data[11]) << 8)) + length;
  data[10] = char(record & 0xFF);
  data[11] = char((record >> 8) & 0xFF);
  return plat::WriteFileAtomic(name, data) ? 0 : 1;
}

bool TableServiceReady() { return true; }
void TableServiceReset() {}

}  // namespace catalogue
