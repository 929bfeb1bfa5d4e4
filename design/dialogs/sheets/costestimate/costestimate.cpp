// The cost estimate: defaults, prices, totals, the result record and the
// stored block.
//
// Stored block, 32-bit little-endian numbers:
//   0   9  tag "KS-V01.01"        9  1  0
//   10  4  price table index (-1 none)
//   14  4  price choice (0 minimum, 1 mean, 2 maximum)
//   18 28  minimum unit prices of groups 100..700 (ints)
//   46 28  mean unit prices       74 28  maximum unit prices
//   102 28 masses (floats)
//   130 4  take-from-plan flags, bit 1 group 100 .. bit 7 group 700
//   134 4  load-table-prices flag
//   138 4  n = length of the table name + 1
//   142 4  0                     146 4  0
//   150 n  the table name and its zero
#include "design/dialogs/sheets/costestimate/costestimate.h"

#include <cstring>
#include <memory>

#include "libs/designcore/include/designcore.h"
#include "platform/sys/paths.h"
#include "platform/text/numtext.h"

namespace {

// Holds seven cost groups, each with a mass and three unit prices, and turns them into totals, a
// result record or a stored block. Prices come from the ini defaults, from a table file or from a
// loaded block, and masses from the project or the user. After a change to prices or choice,
// ChoosePrices copies the chosen column, and Compute then derives the totals from it. Result works
// from the full price columns instead, so it always gives minimum, mean and maximum together.
const char kTag[] = "KS-V01.01";

// Writing byte by byte gives the same order on every machine and needs no alignment, which offsets
// such as 10 and 14 do not have. 300 becomes 2C 01 00 00.
void Put32(uint8_t* p, uint32_t u) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  uint32_t u = 0;
  // The cast comes before the shift because a byte would otherwise be widened to a signed int, and
  // shifting by 24 could reach its sign bit.
  for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
  return u;
}
void PutFloat(uint8_t* p, float f) {
  uint32_t u;
  // Copies the bits rather than converting the value: 1.0 is stored as 00 00 80 3F.
  std::memcpy(&u, &f, 4);
  Put32(p, u);
}
float GetFloat(const uint8_t* p) {
  const uint32_t u = Get32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

std::string Text(int32_t id) { return LoadStringID(id); }

// Lets the Env pointer close its environment on every return path, including the early ones.
struct EnvCloser {
  void operator()(DcEnv* e) const { env_close(e, 0); }
};
using Env = std::unique_ptr<DcEnv, EnvCloser>;

// Gives null both when no environment can be opened and when the file cannot be read, so callers
// have a single failure to test for.
Env OpenTableFile(const std::string& path) {
  Env env(env_open(0, 0));
  if (!env || env_read_file(path.c_str(), env.get()) != 0) return nullptr;
  return env;
}

// The groups whose prices the family ini holds (index into the seven).
const int kIniGroups[] = {0, 1, 4, 5, 6};

}  // namespace

// Groups 300 and 400 (indices 2 and 3) are measured in the unit of the gross volume, the others in
// that of the floor areas. ReadDefaults comes last so that the ini can override the built-in price
// units.
CKostenschaetzung::CKostenschaetzung() {
  for (int g = 0; g < kGroups; ++g) {
    massUnit[size_t(g)] = Text(g == 2 || g == 3 ? 61945 : 61944);
    priceUnit[size_t(g)] = Text(g == 2 || g == 3 ? 61939 : 61938);
  }
  bgfaUnit = hnfaUnit = Text(61944);
  briaUnit = Text(61945);
  // The cost tables are the station's (the user's own copy when installed).
  const std::string path = plat::DefaultStationFolder() + Text(61920);
  // Splits after the last backslash, which stays with the folder; a path without one is entirely
  // the file name.
  const size_t cut = path.find_last_of('\\');
  tableFolder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  tableFile = cut == std::string::npos ? path : path.substr(cut + 1);
  ReadDefaults();
}

// Each entry is optional: a key that cannot be read leaves its member as it was, and without an
// ini the built-in values stay.
void CKostenschaetzung::ReadDefaults() {
  DcIni* ini = mini_open(nullptr, GetIniPath(), DC_INI_READ);
  if (!ini) return;
  const std::string section = Text(61924);
  auto str = [&](int32_t id, std::string* member) {
    char buffer[512];
    int32_t size = int32_t(sizeof buffer);
    if (mini_read_string(ini, section.c_str(), Text(id).c_str(), buffer, &size) == 0) *member = buffer;
  };
  for (int g = 0; g < kGroups; ++g) str(61925 + g, &priceUnit[size_t(g)]);
  str(61933, &costUnit);
  double f = 0;
  if (mini_read_double(ini, section.c_str(), Text(61934).c_str(), &f) == 0) factor = float(f);
  str(61936, &tableName);
  int32_t v = 0;
  // choice indexes prices, so a value outside 0 to 2 is ignored.
  if (mini_read_long(ini, section.c_str(), Text(61935).c_str(), &v) == 0 && v >= kMin && v <= kMax) choice = v;
  if (mini_read_long(ini, section.c_str(), Text(61937).c_str(), &v) == 0) SetFlagBits(v);
  // The keys are consecutive string ids, three to a group: for group 500 (i = 2) and the mean
  // price (c = 1) the id is 61953 + 6 + 1 = 61960. Groups 300 and 400 are left out because their
  // prices come from the tables.
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c)
      if (mini_read_long(ini, section.c_str(), Text(61953 + 3 * i + c).c_str(), &v) == 0)
        prices[c][kIniGroups[i]] = v;
  mini_close(&ini);
}

// Writes the table name, choice, flags and the prices of the five ini groups, under the same ids
// that ReadDefaults reads. Masses belong to a project and are not saved as defaults.
bool CKostenschaetzung::SaveDefaults() const {
  DcIni* ini = mini_open(nullptr, GetIniPath(), DC_INI_WRITE);
  if (!ini) return false;
  const std::string section = Text(61924);
  mini_write_string(ini, section.c_str(), Text(61936).c_str(), tableName.c_str());
  mini_write_long(ini, section.c_str(), Text(61935).c_str(), choice);
  mini_write_long(ini, section.c_str(), Text(61937).c_str(), FlagBits());
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 3; ++c) mini_write_long(ini, section.c_str(), Text(61953 + 3 * i + c).c_str(), prices[c][kIniGroups[i]]);
  return mini_close(&ini) == 0;
}

// Bit 0 stays unused. With groups 100 and 300 taken from the plan the result is 2 + 8 = 10. Both
// the ini and the stored block use this form.
int32_t CKostenschaetzung::FlagBits() const {
  int32_t bits = 0;
  for (int g = 0; g < kGroups; ++g)
    if (fromPlan[g]) bits |= 1 << (g + 1);
  return bits;
}

// The inverse of FlagBits: 10 sets indices 0 and 2 and clears the other five. Bits outside 1 to 7
// are ignored.
void CKostenschaetzung::SetFlagBits(int32_t bits) {
  for (int g = 0; g < kGroups; ++g) fromPlan[g] = (bits >> (g + 1)) & 1;
}

// Call it before computing, since it may replace masses. A null name keeps the former project
// name.
void CKostenschaetzung::TakeProject(const KostenProjektdaten& p) {
  if (p.name) projectName = p.name;
  // One decimal after a point whatever the process's locale (a companion's
  // is the user's): the dialog shows them with the comma from that point.
  const float* sizes[3] = {&p.bgfa, &p.bria, &p.hnfa};
  std::string* texts[3] = {&bgfa, &bria, &hnfa};
  for (int i = 0; i < 3; ++i) *texts[i] = plat::PrintfC("%.1f", double(*sizes[i]));
  // A plan value below the threshold, such as zero, counts as not supplied and leaves the group as
  // it was. A supplied value is remembered in plan for OnTakeFromPlan, but replaces the mass only
  // when the group's flag is set, so a typed mass survives.
  for (int g = 0; g < kGroups; ++g)
    if (p.plan[g] >= 0.000001f) {
      planGiven[g] = 1;
      plan[g] = p.plan[g];
      if (fromPlan[g]) mass[g] = p.plan[g];
    }
}

// Needed after each change of choice or prices, because Compute reads only chosen. It overwrites
// prices typed but not yet copied into their column.
void CKostenschaetzung::ChoosePrices() {
  for (int g = 0; g < kGroups; ++g) chosen[g] = prices[choice][g];
}

// Multiplies in double and rounds to one decimal: price 7, mass 172.96 and factor 1 give 1210.72,
// stored as 1210.7.
float CKostenschaetzung::Total(int g, int32_t price) const {
  return float(pround(double(price) * double(mass[g]) * double(factor), -1));
}

void CKostenschaetzung::Compute() {
  double sum = 0;
  // Adds the rounded totals, not the raw products, so the overall figure matches the rows the user
  // sees.
  for (int g = 0; g < kGroups; ++g) sum += total[g] = Total(g, chosen[g]);
  overall = float(pround(sum, -1));
}

std::string CostTableText(const std::string& name, const std::string& description) {
  std::string t = name + " ( " + description + ")";
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
  // Each "\r\n" pair becomes one space, making a single line: name "T" with description
  // "a\r\nb\r\n" gives "T ( a b )". A lone carriage return or line feed is copied unchanged.
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else {
      out += t[i];
    }
  }
  return out;
}

// Returns a record owned by the caller, or null when it cannot be allocated. Every string is a
// separate copy, even the repeated cost unit, because VernichteErgebnisdaten frees each one by
// itself.
KostenErgebnis* CKostenschaetzung::Result() const {
  auto* r = static_cast<KostenErgebnis*>(heap_calloc(1, sizeof(KostenErgebnis)));
  if (!r) return nullptr;
  double sums[3] = {};
  for (int g = 0; g < kGroups; ++g) {
    KostenGruppe& k = r->group[g];
    k.mass = mass[g];
    k.massUnit = str_alloc(massUnit[size_t(g)].c_str());
    k.priceMin = float(prices[kMin][g]);
    k.priceMean = float(prices[kMean][g]);
    k.priceMax = float(prices[kMax][g]);
    k.priceUnit = str_alloc(priceUnit[size_t(g)].c_str());
    // Computed from the price columns and not from chosen, so the record is independent of the
    // present choice.
    k.totalMin = Total(g, prices[kMin][g]);
    k.totalMean = Total(g, prices[kMean][g]);
    k.totalMax = Total(g, prices[kMax][g]);
    k.costUnit = str_alloc(costUnit.c_str());
    sums[0] += k.totalMin, sums[1] += k.totalMean, sums[2] += k.totalMax;
  }
  r->tableText = str_alloc(CostTableText(tableName, description).c_str());
  r->costUnit = str_alloc(costUnit.c_str());
  r->sumMin = float(pround(sums[0], -1));
  r->sumMean = float(pround(sums[1], -1));
  r->sumMax = float(pround(sums[2], -1));
  return r;
}

// An unreadable file and a file without tables both give an empty list.
std::vector<std::string> CKostenschaetzung::ListTables(const std::string& path) {
  std::vector<std::string> names;
  Env env = OpenTableFile(path);
  if (!env) return names;
  // 259 characters a table; once more with twice the room when they do not fit.
  int32_t room = 259 * std::max(1, env_count_elements(env.get(), 0, 0, 0));
  // The extra byte is for the terminating zero. Four tables get room for 1036 characters, and 2072
  // on the second try.
  std::vector<char> buffer(size_t(room) + 1);
  if (env_list_elem_names(env.get(), 0, 0, 0, 0, room, buffer.data()) != 0) {
    room *= 2;
    buffer.assign(size_t(room) + 1, 0);
    if (env_list_elem_names(env.get(), 0, 0, 0, 0, room, buffer.data()) != 0) return names;
  }
  std::string all(buffer.data());
  size_t start = 0;
  // Names are separated by a byte of value 1; empty names are skipped, and the last name needs no
  // separator after it.
  while (start < all.size()) {
    const size_t sep = all.find('\1', start);
    const std::string name = all.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (!name.empty()) names.push_back(name);
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
  return names;
}

// Returns false only when the file cannot be opened, and then leaves description and prices
// untouched. With withPrices false only the description is replaced, which keeps prices the user
// has changed.
bool CKostenschaetzung::ReadTable(const std::string& path, const std::string& name, bool withPrices) {
  Env env = OpenTableFile(path);
  if (!env) return false;
  char line[512];
  description.clear();
  // The description's lines have keys numbered from 1, and the first missing number ends it.
  for (int n = 1;; ++n) {
    const std::string key = Text(61921) + std::to_string(n);
    if (env_get(env.get(), name.c_str(), key.c_str(), line, int32_t(sizeof line)) < 0) break;
    description += std::string(line) + "\r\n";
  }
  // Only two price lines exist: k = 0 fills index 2 (group 300) and k = 1 index 3 (group 400). A
  // missing line keeps that group's prices.
  for (int k = 0; withPrices && k < 2; ++k) {
    if (env_get(env.get(), name.c_str(), Text(61922 + k).c_str(), line, int32_t(sizeof line)) < 0) continue;
    char* save = nullptr;
    int c = 0;
    // The values are minimum, mean and maximum in this order: "1100,1350,1700" fills prices[0],
    // prices[1] and prices[2]. Further values are ignored, and missing ones leave their column as
    // it was. strtok_r cuts up line itself, which is refilled for the next group.
    for (char* t = strtok_r(line, ",", &save); t && c < 3; t = strtok_r(nullptr, ",", &save)) prices[c++][2 + k] = convert_stol(t);
  }
  return true;
}

bool CKostenschaetzung::LoadTablePrices() {
  const std::vector<std::string> tables = ListTables(TablePath());
  if (tables.empty()) return false;
  int index = tableIndex;
  // A usable index wins over the name; otherwise the name is looked up, and the first table serves
  // when it is not found.
  if (index < 0 || index >= int(tables.size())) {
    index = 0;
    for (size_t i = 0; i < tables.size(); ++i)
      if (tables[i] == tableName) index = int(i);
  }
  tableIndex = index;
  tableName = tables[size_t(index)];
  ReadTable(TablePath(), tableName);
  // Cleared only after a table was found, so while the file is unavailable the next call tries
  // again.
  loadTablePrices = 0;
  return true;
}

int32_t CKostenschaetzung::Save(uint8_t* buffer, int32_t size) const {
  if (!buffer || size != BlockSize()) return 0;
  // Zeroing first also sets the reserved numbers at 142 and 146, which Load requires to be zero.
  std::memset(buffer, 0, size_t(size));
  std::memcpy(buffer, kTag, 9);
  Put32(buffer + 10, uint32_t(tableIndex));
  Put32(buffer + 14, uint32_t(choice));
  // One column after the other: the mean price (c = 1) of group 300 (g = 2) goes to 18 + 28 + 8 =
  // 54.
  for (int c = 0; c < 3; ++c)
    for (int g = 0; g < kGroups; ++g) Put32(buffer + 18 + 28 * c + 4 * g, uint32_t(prices[c][g]));
  for (int g = 0; g < kGroups; ++g) PutFloat(buffer + 102 + 4 * g, mass[g]);
  Put32(buffer + 130, uint32_t(FlagBits()));
  Put32(buffer + 134, uint32_t(loadTablePrices));
  // The length includes the terminating zero, so an empty name is stored as length 1 and one zero
  // byte.
  Put32(buffer + 138, uint32_t(tableName.size() + 1));
  std::memcpy(buffer + kBlockBase, tableName.c_str(), tableName.size() + 1);
  return 1;
}

// Makes every check before the first member is assigned, so a refused block changes nothing. Keep
// this order when adding fields.
int32_t CKostenschaetzung::Load(const uint8_t* b, int32_t size) {
  if (!b || size < kBlockBase || std::memcmp(b, kTag, 9) != 0) return 0;
  const int32_t n = int32_t(Get32(b + 138));
  // Computed in 64 bits because n comes from the block and could overflow 32 bits when added. A
  // length of zero or less stands for a block without a name.
  const int64_t expected = n >= 1 ? int64_t(kBlockBase) + n : int64_t(kBlockBase);
  if (Get32(b + 142) != 0 || Get32(b + 146) != 0 || expected != size) return 0;
  const int32_t newChoice = int32_t(Get32(b + 14));
  if (newChoice < kMin || newChoice > kMax) return 0;
  // The name must end with its zero inside the block.
  std::string name;
  if (n >= 1) {
    // Without this zero, building the string below would read past the end of the block.
    if (b[kBlockBase + n - 1] != 0) return 0;
    name = reinterpret_cast<const char*>(b + kBlockBase);
  }
  tableIndex = int32_t(Get32(b + 10));
  choice = newChoice;
  for (int c = 0; c < 3; ++c)
    for (int g = 0; g < kGroups; ++g) prices[c][g] = int32_t(Get32(b + 18 + 28 * c + 4 * g));
  for (int g = 0; g < kGroups; ++g) mass[g] = GetFloat(b + 102 + 4 * g);
  SetFlagBits(int32_t(Get32(b + 130)));
  loadTablePrices = int32_t(Get32(b + 134));
  // The block does not hold the chosen prices, so they are derived from the loaded choice and
  // columns.
  ChoosePrices();
  tableName = name;
  // The name takes precedence over the stored position, which may differ if the table file has
  // changed; -1 makes the dialog and LoadTablePrices search by name.
  if (!tableName.empty()) tableIndex = -1;
  return 1;
}

// Takes a copy of the values the dialog edits. Totals are left out because Restore can compute
// them.
CKostenschaetzung::Kept CKostenschaetzung::Keep() const {
  Kept k{};
  k.choice = choice, k.tableIndex = tableIndex;
  std::memcpy(k.chosen, chosen, sizeof chosen);
  std::memcpy(k.fromPlan, fromPlan, sizeof fromPlan);
  std::memcpy(k.mass, mass, sizeof mass);
  std::memcpy(k.prices, prices, sizeof prices);
  return k;
}

// chosen is copied back rather than taken from prices, since it may hold values that differ from
// the column. Compute then brings the totals into line.
void CKostenschaetzung::Restore(const Kept& k) {
  choice = k.choice, tableIndex = k.tableIndex;
  std::memcpy(chosen, k.chosen, sizeof chosen);
  std::memcpy(fromPlan, k.fromPlan, sizeof fromPlan);
  std::memcpy(mass, k.mass, sizeof mass);
  std::memcpy(prices, k.prices, sizeof prices);
  Compute();
}
