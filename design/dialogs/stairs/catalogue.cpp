// The stair maker's catalogue (see catalogue.h).
#include "design/dialogs/stairs/catalogue.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/paths.h"
#include "platform/text/numtext.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

// ---- the cells, tables and the plan-shape list -----------------------------------------

void CKenngottTexturListe::SetSize(int32_t n) {
  // Earlier entries are discarded, and a negative size counts as 0, so count and the vector's
  // length stay equal.
  entries.assign(size_t(n > 0 ? n : 0), std::string());
  count = int32_t(entries.size());
}

void CKenngottTabelle::AllocRow(int32_t row, int32_t n) {
  // A row can be sized once: a later call for a row that has columns changes nothing, which keeps
  // its names and cells. The count, the names and the cells are set together and have the same
  // length.
  if (row < 0 || row > 3 || n <= 0 || counts_[row] > 0) return;
  counts_[row] = n;
  names_[row].assign(size_t(n), std::string());
  cells_[row].assign(size_t(n), CKenngottTexturListe());
}

void CKenngottTabelle::SetName(int32_t row, int32_t column, const std::string& name) {
  // A column outside the row is ignored here, while Name falls back to column 0 for it.
  if (row >= 0 && row <= 3 && column >= 0 && column < counts_[row]) names_[row][size_t(column)] = name;
}

int32_t CKenngottTabelle::Count(int32_t row) const { return row >= 0 && row <= 3 ? counts_[row] : 0; }

std::string CKenngottTabelle::Name(int32_t row, int32_t column) const {
  // The test for an empty row comes first, because the fallback to column 0 below needs at least
  // one name.
  if (row < 0 || row > 3 || names_[row].empty()) return {};
  if (column < 0 || column >= counts_[row]) column = 0;
  return names_[row][size_t(column)];
}

int32_t CKenngottTabelle::FindName(int32_t row, const std::string& name) const {
  // Letter case is ignored, and the first of several equal names is found.
  for (int32_t c = 0; c < Count(row); ++c)
    if (plat::AnsiSameText(names_[row][size_t(c)], name)) return c;
  return -1;
}

int32_t CKenngottTabelle::AllocCell(int32_t row, int32_t column, int32_t n) {
  if (row < 0 || row > 3 || column < 0 || column >= counts_[row] || cells_[row].empty()) return 0;
  // Replaces the whole list of the cell. The result is 1 even for n = 0, as it tells that the cell
  // exists and not that it has entries.
  cells_[row][size_t(column)].SetSize(n);
  return 1;
}

const CKenngottTexturListe* CKenngottTabelle::Cell(int32_t row, int32_t column) const {
  // Null stands for a cell that does not exist; an existing cell without entries comes back with
  // count 0. The other cell methods build on this check.
  if (row < 0 || row > 3 || column < 0 || column >= counts_[row] || cells_[row].empty()) return nullptr;
  return &cells_[row][size_t(column)];
}

void CKenngottTabelle::SetCellName(int32_t row, int32_t column, int32_t index, const std::string& entry) {
  // Dropping const is allowed here because this method is not const, so the cell belongs to a
  // table that may be changed.
  auto* c = const_cast<CKenngottTexturListe*>(Cell(row, column));
  if (c && index >= 0 && index < c->count) c->entries[size_t(index)] = entry;
}

std::string CKenngottTabelle::CellName(int32_t row, int32_t column, int32_t index) const {
  const CKenngottTexturListe* c = Cell(row, column);
  return c && index >= 0 && index < c->count ? c->entries[size_t(index)] : std::string();
}

int32_t CKenngottTabelle::CellCount(int32_t row, int32_t column) const {
  const CKenngottTexturListe* c = Cell(row, column);
  return c ? c->count : 0;
}

// The result 0 has two meanings: the first entry matched, or the cell is missing or has no
// entries. An empty name, or one not found in a filled cell, gives -1, so a caller that must be
// sure has to look at CellCount as well.
int32_t CKenngottTabelle::FindCellName(int32_t row, int32_t column, const std::string& entry) const {
  if (entry.empty()) return -1;
  const CKenngottTexturListe* c = Cell(row, column);
  if (!c || c->count == 0) return 0;
  for (int32_t i = 0; i < c->count; ++i)
    if (plat::AnsiSameText(c->entries[size_t(i)], entry)) return i;
  return -1;
}

int32_t CGrundrissListe::Init(int32_t n) {
  // A refused size leaves the previous list as it was.
  if (n < 1) return 0;
  entries.assign(size_t(n), CGrundrissEintrag());
  capacity = n;
  filled = 0;
  return 1;
}

void CGrundrissListe::Add(int32_t category, int32_t kind, const std::string& name, const std::string& label,
                          const std::string& info) {
  // A full list drops further entries silently; Init has to be given enough room beforehand.
  if (filled >= capacity) return;
  // The entry's fields stand in another order than the parameters: the three texts first, then the
  // two numbers.
  entries[size_t(filled++)] = {name, label, info, category, kind};
}

const CGrundrissEintrag* CGrundrissListe::At(int32_t i) const {
  // An empty name marks an unused slot, so slots between filled and capacity read as missing. The
  // accessors below then return -1 or an empty text.
  if (i < 0 || i >= capacity || entries[size_t(i)].name.empty()) return nullptr;
  return &entries[size_t(i)];
}
int32_t CGrundrissListe::Category(int32_t i) const { return At(i) ? At(i)->category : -1; }
int32_t CGrundrissListe::Kind(int32_t i) const { return At(i) ? At(i)->kind : -1; }
std::string CGrundrissListe::Name(int32_t i) const { return At(i) ? At(i)->name : std::string(); }
std::string CGrundrissListe::Label(int32_t i) const { return At(i) ? At(i)->label : std::string(); }
std::string CGrundrissListe::Info(int32_t i) const { return At(i) ? At(i)->info : std::string(); }
int32_t CGrundrissListe::Find(const std::string& name) const {
  // Runs over the capacity and leaves it to At to pass over unused slots.
  for (int32_t i = 0; i < capacity; ++i)
    if (At(i) && plat::AnsiSameText(entries[size_t(i)].name, name)) return i;
  return -1;
}

// The list itself stays in the ANSI code page; texts are converted on the way out and the name
// searched for on the way in.
std::string CGrundrissListeUtf8::Label(int32_t i) const { return plat::AnsiToUtf8(l.Label(i)); }
std::string CGrundrissListeUtf8::Name(int32_t i) const { return plat::AnsiToUtf8(l.Name(i)); }
std::string CGrundrissListeUtf8::Info(int32_t i) const { return plat::AnsiToUtf8(l.Info(i)); }
int32_t CGrundrissListeUtf8::Find(const std::string& utf8) const { return l.Find(plat::Utf8ToAnsi(utf8)); }

// ---- reading the catalogue -----------------------------------------------------------

namespace {

// Greatest lengths in bytes, counted in the file's own encoding before any conversion to UTF-8.
constexpr size_t kName = 15, kSection = 255, kText = 79;

// A refusal's text: the string-table text with the name for %1.
void Refuse(KenngottKatalog* k, int id, const std::string& what) {
  // Message and name are both converted before they are joined, so the result is in one encoding.
  // A message without %1 is kept as it is, without the name.
  std::string t = plat::AnsiToUtf8(LoadStringID(id));
  const size_t at = t.find("%1");
  if (at != std::string::npos) t.replace(at, 2, plat::AnsiToUtf8(what));
  k->refused.push_back(t);
}

// The catalogue as it was when the reading began: every section's keys,
// read from the file once (names found whatever their case; the first of
// two equal ones counts).
class Reader {
 public:
  Reader(plat::IniFile& ini, KenngottKatalog* k) : k_(k) {
    for (const std::string& section : ini.ReadSections()) {
      // Sections whose names differ only in case fall together into one map, and emplace keeps the
      // value that was there first.
      auto& keys = sections_[plat::AnsiUpper(section)];
      for (const auto& [key, value] : ini.ReadSectionLines(section)) keys.emplace(plat::AnsiUpper(key), value);
    }
  }
  // Missing keys read as absent (a key given empty counts).
  bool Read(const std::string& section, const std::string& key, std::string* value) {
    // When the section or the key is missing, *value keeps its old content, so callers must test
    // the result before using it.
    const auto s = sections_.find(plat::AnsiUpper(section));
    if (s == sections_.end()) return false;
    const auto v = s->second.find(plat::AnsiUpper(key));
    if (v == s->second.end()) return false;
    *value = v->second;
    return true;
  }
  // The values of prefix 1, prefix 2, ... up to the first missing key.
  std::vector<std::string> List(const std::string& section, const std::string& prefix, size_t limit) {
    // Keys 1, 2 and 4 yield two values, as the gap at 3 ends the list. A value over the limit is
    // reported and replaced by an empty one, not left out, so that position n - 1 still belongs to
    // key n; callers therefore have to expect empty names.
    std::vector<std::string> out;
    if (section.size() > kSection) {
      Refuse(k_, 9102, section.substr(0, 40) + "...");
      return out;
    }
    std::string v;
    for (int n = 1; Read(section, prefix + std::to_string(n), &v); ++n) {
      if (v.size() > limit) {
        // The limit also selects the message: 9101 for names, 9103 for longer texts.
        Refuse(k_, limit == kName ? 9101 : 9103, v);
        v.clear();
      }
      out.push_back(v);
    }
    return out;
  }
  // A texture list into a table's cell.
  void Cell(CKenngottTabelle& t, int32_t row, int32_t column, const std::string& section) {
    const std::vector<std::string> list = List(section, "", kText);
    // Without entries the cell is not allocated again and keeps what it had.
    if (list.empty()) return;
    t.AllocCell(row, column, int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i) t.SetCellName(row, column, int32_t(i), list[i]);
  }

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;
  KenngottKatalog* k_;
};

std::string Text(int id) { return LoadStringID(id); }

}  // namespace

int32_t LadeKatalog(const std::string& path, KenngottKatalog* k) {
  *k = KenngottKatalog();
  // The catalogue has been reset before this test, so a failed load leaves no entries of an
  // earlier one behind. The later return of 0, for a file without shapes, may come after heights
  // and captions were filled in.
  if (path.empty() || !fio_exist(nullptr, path.c_str())) return 0;
  plat::IniFile ini(path, false);
  Reader r(ini, k);
  std::string v;
  // A key that is absent leaves the default of the fresh catalogue in place.
  const std::string general = Text(62095);
  // The catalogue's heights have a point whatever the process's locale.
  if (r.Read(general, Text(62115), &v)) k->minHeight = float(plat::NumOr(v));
  if (r.Read(general, Text(62116), &v)) k->maxHeight = float(plat::NumOr(v));
  // Checking of the model files is on for the number 1 and off for any other value or a missing
  // key.
  k->control = r.Read(general, Text(62117), &v) && std::strtol(v.c_str(), nullptr, 10) == 1;
  const std::string caps = Text(62127);
  if (r.Read(caps, Text(62128), &v)) k->capGeneral = v;
  if (r.Read(caps, Text(62129), &v)) k->capAlternative = v;

  // These lines hold five fields each, so the limit is wide here and the fields are checked one by
  // one further down.
  const std::vector<std::string> lines = r.List(Text(62103), "", 1 << 20);
  // There is a slot for each line, so Add cannot run out of room. Lines skipped below leave unused
  // slots at the end.
  if (lines.empty() || !k->shapes.Init(int32_t(lines.size()))) return 0;
  const StairCalls& calls = Stairs();
  for (const std::string& line : lines) {
    // Name, category, kind, label, info: the last four split off from the
    // right, so that the name may hold commas.
    size_t cut[4];
    // For "Rund, links,2,3,Text,Info" the cuts are found from the right: before Info, Text, 3 and
    // 2. What is left in front is the name "Rund, links". A comma inside the label or the info
    // would shift the fields.
    size_t end = line.size();
    bool whole = true;
    for (int i = 3; i >= 0; --i) {
      // With end at 0 the subtraction would wrap round to the largest size and the search would
      // start again from the line's end, so this case counts as no comma found.
      const size_t c = end == 0 ? std::string::npos : line.rfind(',', end - 1);
      if (c == std::string::npos) {
        whole = false;
        break;
      }
      cut[i] = c;
      end = c;
    }
    if (!whole) continue;
    const std::string name = line.substr(0, cut[0]);
    const long category = std::strtol(line.substr(cut[0] + 1, cut[1] - cut[0] - 1).c_str(), nullptr, 10);
    const long kind = std::strtol(line.substr(cut[1] + 1, cut[2] - cut[1] - 1).c_str(), nullptr, 10);
    const std::string label = line.substr(cut[2] + 1, cut[3] - cut[2] - 1);
    const std::string info = line.substr(cut[3] + 1);
    // Text that is not a number is read as 0 and is dropped here too. Neither this nor a line with
    // too few commas is reported among the refusals.
    if (category < 1 || kind < 1) continue;
    if (name.size() > kName) {
      Refuse(k, 9101, name);
      continue;
    }
    if (label.size() > kText || info.size() > kText) {
      Refuse(k, 9103, label.size() > kText ? label : info);
      continue;
    }
    // A missing model file brings up a message, but the shape is still added. Without the function
    // that gives the model's path, the file counts as missing.
    if (k->control) {
      char model[256] = {};
      const bool there = calls.KenngottModellDateiPath && calls.KenngottModellDateiPath(name.c_str(), model) &&
                         fio_exist(nullptr, model);
      if (!there) {
        const std::string text = "Soubor modelu neexistuje: " + name + "*";
        kq_message(text.c_str(), 0, 0, "TrKennGottDlg", 578);
      }
    }
    // The file counts categories and kinds from 1, the list from 0: "2,3" is stored as 1 and 2.
    k->shapes.Add(int32_t(category - 1), int32_t(kind - 1), name, label, info);
  }

  // The position in this array is the row number in all the tables filled below.
  const int types[4] = {62112, 62113, 62114, 62122};
  const int prefixes[3] = {62105, 62091, 62092};
  const std::string textures = "_Texturen_";
  for (int32_t row = 0; row < 4; ++row) {
    const std::string type = Text(types[row]);
    for (int t = 0; t < 3; ++t) {
      const std::vector<std::string> names = r.List(type, Text(prefixes[t]), kName);
      // A type without names leaves its row unallocated, and Count then gives 0 for it.
      if (names.empty()) continue;
      k->tables[t].AllocRow(row, int32_t(names.size()));
      for (size_t c = 0; c < names.size(); ++c) k->tables[t].SetName(row, int32_t(c), names[c]);
    }
    CKenngottTabelle& handrail = k->tables[KenngottKatalog::kHandrail];
    const std::string handrailSection = type + textures + Text(62089);
    // The handrail has one column without a name, created only when there are textures for it.
    if (!r.List(handrailSection, "", kText).empty()) {
      handrail.AllocRow(row, 1);
      r.Cell(handrail, row, 0, handrailSection);
    }
    const CKenngottTabelle& bars = k->tables[KenngottKatalog::kBars];
    CKenngottTabelle& sleeves = k->tables[KenngottKatalog::kSleeves];
    // One sleeve column for each bar, so that the same column number leads to both. This needs the
    // bar names, which were read above; a count of 0 leaves the row unallocated.
    sleeves.AllocRow(row, bars.Count(row));
    for (int32_t c = 0; c < bars.Count(row); ++c)
      if (!bars.Name(row, c).empty()) r.Cell(sleeves, row, c, type + textures + Text(62106) + "_" + bars.Name(row, c));
    for (int t = 0; t < 3; ++t) {
      const CKenngottTabelle& names = k->tables[t];
      // The texture table belonging to table t is found by adding t, so the three texture tables
      // must follow one another in the same order as the three name tables.
      CKenngottTabelle& own = k->tables[KenngottKatalog::kBarTextures + t];
      own.AllocRow(row, names.Count(row));
      for (int32_t c = 0; c < names.Count(row); ++c)
        if (!names.Name(row, c).empty()) r.Cell(own, row, c, type + textures + names.Name(row, c));
    }
  }
  CKenngottTabelle& steps = k->tables[KenngottKatalog::kSteps];
  const std::string stepSection = Text(62088);
  if (!r.List(stepSection, "", kText).empty()) {
    // The steps do not depend on the type and use row 0, column 0 alone.
    steps.AllocRow(0, 1);
    r.Cell(steps, 0, 0, stepSection);
  }
  return 1;
}

std::string KenngottTexturPfad(const std::string& entry, const std::string& textureFolder) {
  // ">" first: relative to the catalogue's texture folder, the ">" standing
  // for the separator (none without a folder); any other entry is a full
  // path, used as it stands. A texture is only read to be shown, whatever
  // file it names.
  if (entry.empty()) return {};
  if (entry[0] != '>') return entry;
  // A ">" with nothing after it gives an empty path too, not the folder itself.
  if (textureFolder.empty() || entry.size() == 1) return {};
  const char last = textureFolder.back();
  // A separator is put in only when the folder does not end in one: "C:/Tex" and "C:/Tex/" with
  // ">Buche.bmp" both lead to "C:/Tex/Buche.bmp".
  return plat::SlashPath(textureFolder + (last == '/' || last == '\\' ? "" : "/") + entry.substr(1));
}

std::string KenngottTexturName(const std::string& path) {
  // The folder is cut off before the dot is looked for, so a dot in a folder's name does no harm.
  // Only the last extension goes: "Tex/Buche.hell.bmp" gives "Buche.hell".
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
