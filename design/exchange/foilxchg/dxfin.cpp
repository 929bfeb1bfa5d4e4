// DXF reader: groups from the shared pair splitter, the HEADER and TABLES
// sections, the reader's layers, the line-type table and colour map of
// "dxf.cfg", the entities of the ENTITIES section and the expansion of
// blocks through their inserts. Every element goes to the callbacks of the
// current import table. Texts arrive in CP1250.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "design/exchange/foilxchg/internal.h"
#include "libs/designcore/include/designcore.h"
#include "libs/dwgdxfr/dxfpairs.h"
#include "libs/dwgdxfr/dxftext.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// Bounds of one read against hostile files.
constexpr int kMaxNesting = 32;                  // inserts inside blocks
// The count runs over the whole read and goes up once per insert at each nesting level, so an
// element two levels deep is charged at both levels.
constexpr long long kExpansionBudget = 5000000;  // elements placed from blocks
constexpr int kCodePage = 1250;

// Read() adds two per pair; dxf_interpreter and the second pass of dxf_in_scan_order set it back
// to 0, so messages of both passes give true file lines.
int g_line = 0;  // line of the last group read (process-wide, as messages show it)
bool g_cfgMessageShown = false;

// The index is the line type number handed to the callbacks. An LTYPE line of "dxf.cfg" can
// replace the name in its slot.
const char* const kLtNames[11] = {"RUXO_LTYPE0", "RUXO_LTYPE1", "RUXO_LTYPE2", "RUXO_LTYPE3",
                                  "RUXO_LTYPE4", "RUXO_LTYPE5", "RUXO_LTYPE6", "RUXO_LTYPE7",
                                  "RUXO_LTYPE8", "RUXO_LTYPE9", "RUXO_LTYPE10"};
}  // namespace

namespace foil {
// Runs parallel to kLtNames, slot by slot. GetLtyp accepts either text for a line type.
const char* const kLtDescriptions[11] = {
    "Ausgezogen      _________", "Ausgezogen      _________", "Endpunkt                .",
    "Gepunktet       .........", "Gestrichelt     _ _ _ _ _", "Gestrichelt     __ __ __ ",
    "Strichpunktiert __.__.__.", "Strichpunktiert __ _ __ _", "Strichpunktiert __ _ _ __",
    "Ausgezogen      _________", "Ausgezogen      _________"};
}  // namespace foil

namespace {

// The number is the position in layers_ plus 1, so entries are never removed or reordered. While
// active is 0, number_of_layer answers 0 for the layer.
struct DxfLayer {
  std::string name;
  int number = 0;
  int ltIndex = 1;
  int color = 1;
  int active = 1;
  int counts[4] = {0, 0, 0, 0};
};

// The base point, already multiplied by scale_. Place subtracts it before an insert's own scale
// and position apply.
struct DxfBlock {
  std::string name;
  int layer = 0;
  double bx = 0, by = 0, bz = 0;
};

// One use of a block: what is inserted, and the block it stands in, with "ENTITY" as the parent
// for the drawing itself. The defaults leave geometry unchanged: scale 1, no turn, ez 1.
struct DxfInsert {
  std::string block, parent;
  int layer = 0, ltyp = 1, color = 1;
  double x = 0, y = 0, z = 0, sx = 1, sy = 1, sz = 1, ex = 0, ey = 0, ez = 1, rot = 0;
};

// The bulge belongs to the segment from this vertex to the next one, not to the one before.
struct Vertex {
  int flags = 0;
  double x = 0, y = 0, z = 0, bulge = 0;
};

struct ReadPoly {
  // Layer -99 marks that no group 8 has been read. It differs from both 0 (inactive layer) and -1
  // (layer refused).
  int layer = -99, flags = 0, ltyp = 1, color = 1;
  double w0 = 0, w1 = 0;
  std::vector<Vertex> v;
};

// Geometry of one entity in whatever coordinates it stands.
struct Geo {
  // Stays 0 for kinds that are read but not drawn, such as SHAPE and ATTRIB. 'F' exists inside
  // ReadRun alone, which splits a face into 'L' edges.
  int kind = 0;  // 'P' point, 'L' line, 'C' circle, 'A' arc, 'S' solid, 'T' text, 'Y' polyline
  double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
  // Angles are in degrees and arcs run counter-clockwise from a1 to a2.
  double r = 0, a1 = 0, a2 = 0;
  double angle = 0, height = 0, width = 0;
  std::string text;
  ReadPoly poly;
};

// Reads one drawing in up to two passes over the pairs. The first lists layers, blocks and inserts
// and emits the plain entities; the second reads the contents of the blocks and places them
// through the inserts. The second must wait, because an insert in ENTITIES may come after the
// block it uses. The section readers share one cursor: each stops on a group 0 it has already
// read, which its caller then examines without reading again.
class DxfInState {
 public:
  explicit DxfInState(std::string bytes) : bytes_(std::move(bytes)) {}
  // Frees the records on each way out of Run(), including the early returns.
  ~DxfInState() { dxf_in_free_glob(); }
  // Returns 0 after a complete read, 1 for a file that cannot be split or ends early, or when a
  // record cannot be created, and -1 when a bound is hit or a value is too long. A nonzero
  // callback result from a placed element can also come through.
  int32_t Run();

 private:
  // ---- groups ----
  int Read();
  const char* V() const { return value_; }
  // Compares the value and not the group code; where a name could also occur as ordinary data,
  // callers test code_ as well.
  bool Is(const char* s) const { return std::strcmp(value_, s) == 0; }
  // Clamps first, because converting a double outside the range of int is undefined.
  int IntValue() const { return num_ < -2e9 ? INT32_MIN : num_ > 2e9 ? INT32_MAX : int(num_); }
  double Num() const { return num_; }

  // ---- layers ----
  int number_of_layer(const char* name);
  int add_layer(const std::string& name, int lt, int color, int active);
  // Null for 0, -1 and unknown numbers. The pointer goes stale as soon as add_layer grows the
  // vector.
  DxfLayer* Layer(int number) {
    return number >= 1 && number <= int(layers_.size()) ? &layers_[size_t(number - 1)] : nullptr;
  }
  int GetLayerColor(int n) { DxfLayer* l = Layer(n); return l ? l->color : -1; }
  int GetLayerLtyp(int n) { DxfLayer* l = Layer(n); return l ? l->ltIndex : -1; }
  const char* LayerName(int n) { DxfLayer* l = Layer(n); return l ? l->name.c_str() : ""; }
  // Doubles as the gate for output: -1 means the number has no layer, and Emit then drops the
  // element. That is how elements with layer 0 or -1 disappear.
  int AddLayerCount(int n, int e, int p, int t) {
    DxfLayer* l = Layer(n);
    if (!l) return -1;
    l->counts[0] += e;
    l->counts[1] += p;
    l->counts[2] += t;
    return 0;
  }
  int GetLtyp(const char* name);
  // Negative colours are mapped by their magnitude, at most 255, and values above 255 become 256.
  // With the default map, -7 gives 7 and 300 gives 256.
  int MapColor(int c) const { return c >= 0 && c <= 255 ? colorMap_[c] : c < 0 ? colorMap_[std::min(-c, 255)] : 256; }
  void lese_dxfcfg();
  void CfgMessage(const char* fmt);

  // ---- sections ----
  int dxf_in_scan_order();
  int dxf_in_header_section();
  int dxf_in_table_section();
  int dxf_in_entity_section();
  int dxf_in_block_insert();
  int dxf_in_block_section();
  int ReadEntities(const char* block);  // block null: ENTITIES
  int ReadRun(const char* block);
  // One POLYLINE with its vertices, in ENTITIES (block null) or in a block:
  // the entity reader and the block reader of polylines are this one.
  int dxf_in_entity_polyline(const char* block, ReadPoly& poly, bool& ltSet, bool& colorSet);
  int dxf_in_liste_insert(const char* parent);
  int dxf_in_entity_dimen();

  // ---- emission ----
  int Emit(const Geo& g, int layer, int color, int ltyp);
  int dxf_in_line(double x1, double y1, double x2, double y2, int color, int ltyp, int layer);
  int dxf_in_arc(double cx, double cy, double r, double a1, double a2, int color, int ltyp, int layer);
  int dxf_in_circle(double cx, double cy, double r, int color, int ltyp, int layer);
  int dxf_in_text(const Geo& g, int color, int ltyp, int layer);
  int dxf_in_poly(const ReadPoly& p);
  int Place(const Geo& g, int layer, const std::string& block, int color, int ltyp, int depth);

  // Clearing the pointers lets this run twice without freeing a record a second time.
  void dxf_in_free_glob() {
    heap_free(point_);
    heap_free(line_);
    heap_free(circle_);
    heap_free(arc_);
    heap_free(polyrec_);
    heap_free(text_);
    point_ = nullptr;
    line_ = nullptr;
    circle_ = nullptr;
    arc_ = nullptr;
    polyrec_ = nullptr;
    text_ = nullptr;
  }

  std::string bytes_;
  dwgdxf::PairList pairs_;
  dwgdxf::Damage damage_;
  dwgdxf::TFileCoding coding_;
  // Index of the next pair to hand out. Setting it to 0 is all it takes to rewind for the second
  // pass.
  size_t next_ = 0;
  // The current value, zero-terminated and at most 255 bytes. The next Read() overwrites it, so
  // anything needed later must be copied first.
  char value_[256] = {0};
  int code_ = -5;
  double num_ = 0;

  // One record of each kind, reused for each element. Its contents hold just for the duration of a
  // callback.
  PointRec* point_ = nullptr;
  LineRec* line_ = nullptr;
  CircleRec* circle_ = nullptr;
  ArcRec* arc_ = nullptr;
  PolyRec* polyrec_ = nullptr;
  TextRec* text_ = nullptr;

  std::vector<DxfLayer> layers_;
  // Keyed by the full name from the file, while the layer itself keeps at most 127 characters.
  std::unordered_map<std::string, int> layerByName_;
  std::vector<DxfBlock> blocks_;
  std::unordered_map<std::string, size_t> blockByName_;  // the first block of a name
  std::vector<DxfInsert> inserts_;
  // Maps a block name to the positions in inserts_ where that block is used, so Place can go from
  // a block outward to its parents.
  std::unordered_map<std::string, std::vector<size_t>> insertsOf_;
  std::string ltName_[11], ltDesc_[11];
  int colorMap_[256];
  int layerMode_ = 0;  // 1 all_to_one
  double scale_ = 1.0, textScale_ = 1.0;
  long long placed_ = 0;
  // Set together with a message when a limit is exceeded. It suppresses the second pass and forces
  // the result to -1.
  bool boundHit_ = false;
};

// The format must hold exactly one %d, which receives the line.
void Message(const char* fmt, int line) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, line);
  kq_error(buf, 0, 0, "dxf_in", line);
}

void BoundMessage(const std::string& text) { kq_error(text.c_str(), 0, 0, "dxf_in", g_line); }

// ---- groups ----

int DxfInState::Read() {
  // Readers stop at the EOF group by themselves, so running out of pairs is an error. The
  // splitter's position is reported if it counts lines, otherwise the last line read.
  if (next_ >= pairs_.size()) {
    // The pairs end before the file's EOF group: cut short or damaged.
    const int where = damage_.kind != dwgdxf::DamageKind::None && !damage_.inBytes
                          ? int(damage_.where) : g_line;
    Message("Chyba v souboru DXF, \xF8\xE1" "dek: %d", where);
    return 1;
  }
  const dwgdxf::Pair& p = pairs_[next_++];
  // A pair takes two lines, code and value. Counting from 0, the first pair leaves 2, the line of
  // its value.
  g_line += 2;
  code_ = p.code;
  const std::string_view s = p.str();
  num_ = p.num();
  // Exactly 255 bytes still fit, with the closing zero in the last place of value_. Longer ones
  // end the read with -1.
  if (s.size() > 255) {
    Message("Text je p\xF8\xEDli\x9A dlouh\xFD, \xF8\xE1" "dek: %d", g_line);
    return -1;
  }
  // An empty value is legal here; together with code 0, dxf_in_scan_order takes it as the end of
  // the data.
  if (s.empty()) {
    value_[0] = 0;
    return 0;
  }
  // Values that need no conversion are copied directly, which avoids building a string for them.
  if (!dwgdxf::NeedsTextConversion(s)) {
    std::memcpy(value_, s.data(), s.size());
    value_[s.size()] = 0;
    return 0;
  }
  const std::string t = dwgdxf::FileTextToAnsi(s, coding_, kCodePage);
  const size_t n = std::min<size_t>(t.size(), 255);  // escapes may lengthen it: cut to the room
  std::memcpy(value_, t.data(), n);
  value_[n] = 0;
  return 0;
}

// ---- layers ----

int DxfInState::add_layer(const std::string& name, int lt, int color, int active) {
  // The first definition of a name wins. A repeated one reports success and leaves line type,
  // colour and state as they were.
  if (layerByName_.count(name)) return 0;
  DxfLayer l;
  l.name = name.substr(0, 127);
  l.number = int(layers_.size()) + 1;
  l.ltIndex = lt;
  l.color = color;
  l.active = active;
  // The layer list is told before anything is stored, so a refusal leaves layers_ and the next
  // free number untouched.
  if (import_add_layerlist(l.name.c_str(), l.number) != 0) return 1;
  layers_.push_back(l);
  layerByName_.emplace(name, l.number);
  return 0;
}

// Turns a name into the number elements carry, creating unknown layers as active with line type 1
// and colour 1. Gives 0 for an inactive layer and -1 if the layer list refuses a new one.
int DxfInState::number_of_layer(const char* name) {
  auto it = layerByName_.find(name);
  if (it != layerByName_.end()) {
    const DxfLayer& l = layers_[size_t(it->second - 1)];
    if (!l.active) return 0;
    // With all_to_one, active layers collapse to number 1, though each is still registered under
    // its own name.
    return layerMode_ == 1 ? 1 : l.number;
  }
  if (add_layer(name, 1, 1, 1) != 0) return -1;
  // A new layer goes to the end, so its number equals the new size.
  return layerMode_ == 1 ? 1 : int(layers_.size());
}

int DxfInState::GetLtyp(const char* name) {
  // The comparison is exact and case-sensitive, and the lowest slot wins. The default descriptions
  // of slots 0, 1, 9 and 10 are identical, so that text gives 0. Unknown names fall back to 1.
  for (int i = 0; i < 11; ++i)
    if (ltName_[i] == name || ltDesc_[i] == name) return i;
  return 1;
}

// ---- dxf.cfg ----

void DxfInState::CfgMessage(const char* fmt) {
  // One message per read of the configuration, however many lines are bad. lese_dxfcfg resets the
  // flag.
  if (g_cfgMessageShown) return;
  g_cfgMessageShown = true;
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, "dxf.cfg");
  kq_error(buf, 0, 0, "dxf_in2", 0);
}

// Finds the colour number for shares of 0 to 1 by way of hue, lightness and saturation. The tens
// follow the hue, the even step the darkness, and the final 1 marks a weak saturation.
int RgbColorNumber(double r, double g, double b) {
  const double mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
  const double L = (mx + mn) / 2;
  // Greys have no hue, and d would be 0 in the divisions below. They run from 250 for white to 255
  // for black; a half grey gives 250 + int(2.5) = 252.
  if (mx == mn) return 250 + int(5 * (1 - L));
  const double d = mx - mn;
  const double S = L <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  const double rr = (r - mn) / d, gg = (g - mn) / d, bb = (b - mn) / d;
  // The hue counts in sixths of the circle from red: 0 red, 2 green, 4 blue. Reds leaning to blue
  // come out negative and are wrapped by adding 6.
  double H = mx == r ? gg - bb : mx == g ? 2 + bb - rr : 4 + rr - gg;
  if (H < 0) H += 6;
  // Pure red has H 0, L 0.5 and S 1, giving 10 + 4 + 0 = 14. Pure green has H 2, giving 90 + 4 =
  // 94.
  return 10 * int(1 + 4 * H) + 2 * int(4 * (1 - L)) + (S < 0.5 ? 1 : 0);
}

void DxfInState::lese_dxfcfg() {
  // Map and names get their defaults before the file is opened, so a folder without "dxf.cfg"
  // still leaves usable tables.
  for (int i = 0; i < 256; ++i) colorMap_[i] = i;
  for (int i = 0; i < 11; ++i) {
    ltName_[i] = kLtNames[i];
    ltDesc_[i] = foil::kLtDescriptions[i];
  }
  g_cfgMessageShown = false;
  DcFile* f = fio_open(foil::ConfigFolder().c_str(), "dxf.cfg", DC_FIO_READ);
  if (!f) return;
  char line[512];
  while (fio_getstring(f, 512, line) == 0) {
    char word[512] = {0};
    if (std::sscanf(line, "%511s", word) != 1 || std::strcmp(word, "/*") == 0) continue;
    // The pen comes first and the drawing's colour second: "PEN 3 7" makes colour 7 arrive as 3.
    // Colours outside 0 to 255 are ignored without a message.
    if (std::strcmp(word, "PEN") == 0) {
      int pen, color;
      if (std::sscanf(line, "%*s %d %d", &pen, &color) < 2)
        CfgMessage("Chybn\xFD z\xE1znam PEN v souboru \"%s\"");
      else if (color >= 0 && color <= 255)
        colorMap_[color] = pen;
    } else if (std::strcmp(word, "RGB") == 0) {
      // The offset stored by %n shows where the three shares begin after the pen number.
      int pen, at = 0;
      double rgb[3] = {0, 0, 0};
      // The shares with a point, whatever the process's locale (sscanf's %lf
      // follows it).
      bool read = std::sscanf(line, "%*s %d%n", &pen, &at) == 1 && at > 0;
      // Each share starts where the one before ended. After a failure the count stays 0, so the
      // remaining shares are not tried and the line is reported as bad.
      for (double& v : rgb) {
        const size_t n = read ? plat::NumParse(line + at, v) : 0;
        read = n > 0;
        at += int(n);
      }
      const double r = rgb[0], g = rgb[1], b = rgb[2];
      if (!read) {
        CfgMessage("Chybn\xFD z\xE1znam RGB v souboru \"%s\"");
      } else if (r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1) {
        // The pen goes to the colour number computed from the shares: "RGB 3 1 0 0" sets entry 14
        // to 3.
        const int c = RgbColorNumber(r, g, b);
        if (c >= 0 && c <= 255) colorMap_[c] = pen;
      }
    } else if (std::strcmp(word, "LTYPE") == 0) {
      int idx;
      char name[512];
      if (std::sscanf(line, "%*s %d %511s", &idx, name) < 2) {
        CfgMessage("Chybn\xE9 jm\xE9no typu \xE8\xE1ry v souboru \"%s\"");
        continue;
      }
      if (idx < 0 || idx > 10) continue;  // no such slot
      // The name is stored before the description is looked for, so a line without quotes changes
      // the name and keeps the old description.
      ltName_[idx] = std::string(name).substr(0, 511);
      const char* q = std::strchr(line, '"');
      if (!q) {
        CfgMessage("V popisu typu \xE8\xE1ry chyb\xED \" (soubor \"%s\")");
        continue;
      }
      const char* e = std::strchr(q + 1, '"');
      if (!e) CfgMessage("V popisu typu \xE8\xE1ry chyb\xED \" (soubor \"%s\")");
      // Without a closing quote the rest of the line becomes the description, after the message.
      ltDesc_[idx] = e ? std::string(q + 1, e) : std::string(q + 1);
    } else if (std::strcmp(word, "LAYER") == 0) {
      char mode[512];
      if (std::sscanf(line, "%*s %511s", mode) == 1) {
        // Other words leave the mode as it is; if several LAYER lines give a valid mode, the last
        // one counts.
        if (std::strcmp(mode, "all_to_one") == 0) layerMode_ = 1;
        if (std::strcmp(mode, "each_by_each") == 0) layerMode_ = 0;
      }
    }
  }
  fio_close(f);
}

// ---- sections ----

int32_t DxfInState::Run() {
  std::string error;
  if (!dwgdxf::SplitPairs(bytes_, pairs_, error, damage_)) {
    Message("Chyba v souboru DXF, \xF8\xE1" "dek: %d", 0);
    return 1;
  }
  // The coding of the texts, from the header's version and code page.
  std::string ver, cp;
  // Read() converts texts with coding_, so version and code page must be found before the first
  // Read(). This peeks at the pairs without moving next_ and gives up at the first ENDSEC or after
  // 4000 pairs.
  for (size_t i = 0; i + 1 < pairs_.size() && i < 4000; ++i) {
    if (pairs_[i].code == 0 && pairs_[i].str() == "ENDSEC") break;
    if (pairs_[i].code != 9) continue;
    if (pairs_[i].str() == "$ACADVER") ver = std::string(pairs_[i + 1].str());
    if (pairs_[i].str() == "$DWGCODEPAGE") cp = std::string(pairs_[i + 1].str());
  }
  coding_ = dwgdxf::FileCoding(ver, cp, kCodePage);
  point_ = import_init_point(nullptr);
  line_ = import_init_line(nullptr);
  circle_ = import_init_circle(nullptr);
  arc_ = import_init_arc(nullptr);
  polyrec_ = import_init_poly(nullptr);
  text_ = import_init_text(nullptr);
  // One failed record is enough to stop; the destructor releases those that were created.
  if (!point_ || !line_ || !circle_ || !arc_ || !polyrec_ || !text_) return 1;
  // Must precede the reading, since GetLtyp, MapColor and number_of_layer depend on what it sets.
  lese_dxfcfg();
  return dxf_in_scan_order();
}

// Dispatches on section names in whatever order they come. Values that name no handled section are
// passed over, including the rest of a section whose reader returned early.
int DxfInState::dxf_in_scan_order() {
  int r = 0;
  while (r == 0) {
    r = Read();
    if (r != 0 || Is("EOF") || (code_ == 0 && value_[0] == 0)) break;
    if (Is("HEADER")) {
      r = dxf_in_header_section();
    } else if (Is("TABLES")) {
      r = dxf_in_table_section();
      // Table layers are entered as inactive and switched on here, once the section has been read.
      // From then on number_of_layer gives their numbers instead of 0.
      for (DxfLayer& l : layers_) l.active = 1;
    } else if (Is("BLOCKS")) {
      r = dxf_in_block_insert();
    } else if (Is("ENTITIES")) {
      r = dxf_in_entity_section();
    }
  }
  // A positive result does not prevent the second pass: a file that ends before its EOF group
  // still gets its blocks placed, and the 1 is kept as the result.
  if (r >= 0 && !blocks_.empty() && !boundHit_) {
    next_ = 0;
    // Restarted with the cursor, so messages of this pass point to the right lines.
    g_line = 0;
    value_[0] = 0;
    int r2 = 0;
    while ((r2 = Read()) == 0 && !Is("EOF")) {
      if (Is("BLOCKS")) {
        r2 = dxf_in_block_section();
        break;
      }
    }
    if (r2 != 0) r = r2;
  }
  // Comes last so that a bound hit in either pass overrides any other result.
  if (boundHit_) r = -1;
  return r;
}

int DxfInState::dxf_in_header_section() {
  int r;
  // Nothing is taken from the header here, as Run() has already looked up the version and code
  // page.
  while ((r = Read()) == 0 && !Is("ENDSEC")) {}
  return r;
}

int DxfInState::dxf_in_table_section() {
  int r;
  while ((r = Read()) == 0) {
    if (Is("ENDSEC")) return 0;
    if (!(code_ == 0 && Is("TABLE"))) continue;
    if ((r = Read()) != 0) return r;
    // Tables other than LAYER are skipped by reading on until the next TABLE or ENDSEC.
    if (!(code_ == 2 && Is("LAYER"))) continue;
    // Declared outside the entry loop, so an entry without a group 6 or 62 takes over the value of
    // the entry before it.
    std::string name, ltname;
    int color = 0;
    while ((r = Read()) == 0 && code_ == 70) {}
    if (r != 0) return r;
    if (code_ != 0 || !Is("LAYER")) return 0;
    for (;;) {
      // One entry: from its group 0 "LAYER" to the next group 0.
      while ((r = Read()) == 0 && code_ != 0) {
        if (code_ == 2) name = value_;
        else if (code_ == 6) ltname = value_;
        else if (code_ == 62) color = std::abs(IntValue());
      }
      if (r != 0) return r;
      // The cap at 255 keeps MapColor from answering 256 for a layer.
      if (add_layer(name, GetLtyp(ltname.c_str()), MapColor(std::min(color, 255)), 0) != 0) return 1;
      if (Is("ENDTAB")) return 0;
      if (!Is("LAYER")) return 0;
    }
  }
  return r;
}

std::string Trimmed(const char* s) { return std::string(plat::TrimTextOf(s, " \t")); }

// Kinds that go to ReadRun. ATTRIB is accepted in ENTITIES but not in a block, where it is
// skipped.
bool Known(const std::string& k, bool block) {
  static const char* const kinds[] = {"LINE", "3DLINE", "CIRCLE", "ARC", "POINT", "TEXT",
                                      "TRACE", "SOLID", "3DFACE", "POLYLINE", "SHAPE"};
  for (const char* x : kinds)
    if (k == x) return true;
  return !block && (k == "ATTRIB");
}

// Reads ahead only when not standing on a group 0, because the entity readers return with the next
// entity's group 0 already in value_.
int DxfInState::dxf_in_entity_section() {
  int r = Read();
  while (r == 0 && !Is("ENDSEC")) {
    if (code_ != 0) {
      r = Read();
      continue;
    }
    const std::string k = Trimmed(value_);
    if (Known(k, false)) {
      r = ReadRun(nullptr);
    } else if (k == "DIMENSION") {
      r = dxf_in_entity_dimen();
    } else if (k == "INSERT") {
      r = dxf_in_liste_insert("ENTITY");
    } else {
      // Unknown entities are skipped whole, up to the next group 0.
      r = Read();
      while (r == 0 && code_ != 0) r = Read();
    }
  }
  return r;
}

// One run of entities of one kind (the reader at their first group 0).
// Values carry over from one entity of the run to the next.
int DxfInState::ReadRun(const char* block) {
  const std::string kind = Trimmed(value_);
  const bool inBlock = block != nullptr;
  Geo g;
  // These live outside the loop, which is what makes values carry over within a run.
  int layer = -99, color = 1, ltyp = 1, flags70 = 0;
  bool colorSet = false, ltSet = false, has70 = false;
  int r = 0;
  for (;;) {
    if (kind == "POLYLINE") {
      ReadPoly poly;
      poly.layer = -99;
      r = dxf_in_entity_polyline(block, poly, ltSet, colorSet);
      if (r != 0) return r;
    } else {
      // An entity is complete only when the next group 0 has been read, so output follows this
      // loop.
      while ((r = Read()) == 0 && code_ != 0) {
        switch (code_) {
          case 1: g.text = value_; break;
          case 6: ltyp = GetLtyp(value_); ltSet = true; break;
          case 8: layer = number_of_layer(value_); break;
          // The last digit of the code selects the point: 10 and 20 fill index 0, 11 and 21 index
          // 1.
          case 10: case 11: case 12: case 13: g.x[code_ - 10] = Num() * scale_; break;
          case 20: case 21: case 22: case 23: g.y[code_ - 20] = Num() * scale_; break;
          // A text's height is left unscaled here, since textScale_ is applied to it later. Any
          // other kind takes group 40 as a radius.
          case 40: if (kind == "TEXT") g.height = Num(); else g.r = Num() * scale_; break;
          // Uses the height read so far, so group 40 has to come before 41. Height 5 and factor
          // 0.8 give 5 * 0.8 * 0.6 = 2.4.
          case 41: g.width = Num() * g.height * 0.6; break;
          case 50: if (kind == "TEXT") g.angle = Num(); else g.a1 = Num(); break;
          case 51: g.a2 = Num(); break;
          case 62:  // 256: the layer's colour, as when none is given
            colorSet = IntValue() != 256;
            if (colorSet) color = MapColor(IntValue());
            break;
          case 70: flags70 = IntValue(); has70 = true; break;
          default: break;
        }
      }
      if (r != 0) return r;
      if (layer == -99) layer = number_of_layer("noname");
      int c = color, t = ltyp;
      // In ENTITIES, unset attributes come from the layer. In a block this holds for LINE, ARC and
      // TEXT; the others keep 0, which Place later replaces with the insert's value, except that a
      // 3DFACE gets colour 4.
      const bool fromLayer = !inBlock || kind == "LINE" || kind == "ARC" || kind == "TEXT";
      if (!colorSet) c = fromLayer ? GetLayerColor(layer) : (kind == "3DFACE" ? 4 : 0);
      if (!ltSet) t = fromLayer ? GetLayerLtyp(layer) : 0;
      if (kind == "TEXT" && !inBlock && colorSet && c == 0) c = 5;
      // Works on a copy, so that the scaling and text cleaning below do not leak into the next
      // entity of the run.
      Geo e = g;
      if (kind == "LINE" || kind == "3DLINE") {
        e.kind = 'L';
      } else if (kind == "CIRCLE") {
        e.kind = 'C';
      } else if (kind == "ARC") {
        e.kind = 'A';
        e.a1 = g.a1;
      } else if (kind == "POINT") {
        e.kind = 'P';
      } else if (kind == "TEXT") {
        e.kind = 'T';
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s", g.text.c_str());
        con_sp_chr(buf);
        e.text = buf;
        // A width near 0 means that no group 41 set it. The default is taken before the scaling,
        // so textScale_ enters once.
        if (std::fabs(e.width) < 0.000001) e.width = e.height * 0.6;
        e.height *= textScale_;
        e.width *= textScale_;
      } else if (kind == "TRACE" || kind == "SOLID") {
        e.kind = 'S';
      } else if (kind == "3DFACE") {
        e.kind = 'F';
      }
      if (e.kind == 'F') {
        // Four edges; an invisible edge (its bit in group 70) gets line type 0.
        for (int k = 0; k < 4 && r == 0; ++k) {
          Geo edge;
          edge.kind = 'L';
          edge.x[0] = e.x[k];
          edge.y[0] = e.y[k];
          edge.x[1] = e.x[(k + 1) % 4];
          edge.y[1] = e.y[(k + 1) % 4];
          // Bit k belongs to the edge from corner k to the next: flags 5 hide edges 0 and 2.
          const int lt = has70 && (flags70 & (1 << k)) ? 0 : (inBlock ? 1 : t);
          if (inBlock) {
            r = Place(edge, layer, block, c, lt, 0);
          } else if (AddLayerCount(layer, 1, 2, 0) == 0) {
            Emit(edge, layer, c, lt);
          }
        }
        if (r != 0) return r;
      } else if (e.kind != 0) {
        if (inBlock) {
          r = Place(e, layer, block, c, t, 0);
          if (r != 0) return r;
        } else {
          // The callback's result is dropped, so a nonzero answer does not stop the reading of
          // ENTITIES.
          Emit(e, layer, c, t);
        }
      }
      // These groups are optional, so a text without them must not inherit the angle or width of
      // the text before.
      if (kind == "TEXT") g.angle = g.width = 0;
      if (kind == "TRACE") for (int k = 0; k < 4; ++k) g.x[k] = g.y[k] = 0;
      if (kind == "3DFACE") has70 = false, flags70 = 0;
    }
    // Group 0 already holds the next entity; a different kind ends the run and leaves it to the
    // caller.
    if (Trimmed(value_) != kind) return 0;
  }
}

// Groups before the first vertex describe the polyline itself, and later ones the latest vertex.
// Each group 0 other than SEQEND opens a new vertex. Returns on the group 0 after the SEQEND.
int DxfInState::dxf_in_entity_polyline(const char* block, ReadPoly& p, bool& ltSet, bool& colorSet) {
  int r;
  Vertex* cur = nullptr;
  while ((r = Read()) == 0) {
    if (code_ == 0) {
      if (Is("SEQEND")) break;
      if (p.v.size() >= 1000000) {
        BoundMessage("Soubor DXF: lomen\xE1 \xE8\xE1ra m\xE1 v\xED" "ce ne\x9E 1000000 bod\xF9");
        boundHit_ = true;
        return -1;
      }
      p.v.push_back(Vertex());
      // Fetched again after each push_back, because growth may move the vertices.
      cur = &p.v.back();
      continue;
    }
    switch (code_) {
      case 6: if (!cur) { p.ltyp = GetLtyp(value_); ltSet = true; } break;
      case 8: if (!cur) p.layer = number_of_layer(value_); break;
      case 62: if (!cur) { p.color = MapColor(IntValue()); colorSet = true; } break;
      case 70: (cur ? cur->flags : p.flags) = IntValue(); break;
      case 10: if (cur) cur->x = Num() * scale_; break;
      case 20: if (cur) cur->y = Num() * scale_; break;
      case 30: if (cur) cur->z = Num() * scale_; break;
      case 42: if (cur) cur->bulge = Num(); break;
      default: break;
    }
  }
  if (r != 0) return r;
  if (p.layer == -99) p.layer = number_of_layer("noname");
  if (!p.v.empty()) {
    // Closed polylines (bit 1 or 32) get a copy of the first vertex at the end, so the closing
    // segment needs no special case: three corners become four vertices. The former last vertex
    // keeps the bulge of that segment, so the copy must carry none.
    if (p.flags & (1 | 32)) {
      Vertex first = p.v.front();
      first.flags = 0;
      first.bulge = 0;
      p.v.push_back(first);
    }
    if (!colorSet) p.color = GetLayerColor(p.layer);
    if (!ltSet) p.ltyp = GetLayerLtyp(p.layer);
    // Meshes (16, 32) and polyface meshes (64) are read to the end but not drawn.
    if (!(p.flags & (16 | 32 | 64))) {
      if (!block) {
        dxf_in_poly(p);
      } else {
        // Counts vertices without bit 8, the spline fitting points. A block's polyline needs at
        // least two of them to be placed.
        int straight = 0;
        for (const Vertex& v : p.v) straight += (v.flags & 8) ? 0 : 1;
        if (straight >= 2) {
          Geo g;
          g.kind = 'Y';
          g.poly = p;
          r = Place(g, p.layer, block, p.color, p.ltyp, 0);
          // Only a bound ends the reading; other results of Place are overwritten by the skip
          // below.
          if (r != 0 && boundHit_) return r;
        }
      }
    }
  }
  // Passes over the groups of SEQEND itself, up to the group 0 the caller expects.
  while ((r = Read()) == 0 && code_ != 0) {}
  return r;
}

// Records the insert without drawing anything. The parent is the enclosing block's name, or
// "ENTITY".
int DxfInState::dxf_in_liste_insert(const char* parent) {
  DxfInsert in;
  int layer = -99, color = 1, ltyp = 1;
  bool colorSet = false, ltSet = false;
  int r;
  while ((r = Read()) == 0 && code_ != 0) {
    if (Is("ENDBLK")) return 0;
    switch (code_) {
      case 2: in.block = std::string(value_).substr(0, 127); break;
      case 6: ltyp = GetLtyp(value_); ltSet = true; break;
      case 8: layer = number_of_layer(value_); break;
      case 10: in.x = Num() * scale_; break;
      case 20: in.y = Num() * scale_; break;
      case 30: in.z = Num() * scale_; break;
      case 41: in.sx = Num(); break;
      case 42: in.sy = Num(); break;
      case 43: in.sz = Num(); break;
      case 50: in.rot = Num(); break;
      case 62:  // 256: the layer's colour
        colorSet = IntValue() != 256;
        if (colorSet) color = MapColor(IntValue());
        break;
      case 210: in.ex = Num(); break;
      case 220: in.ey = Num(); break;
      case 230: in.ez = Num(); break;
      default: break;
    }
  }
  if (r != 0) return r;
  if (layer == -99) layer = number_of_layer("noname");
  in.color = colorSet ? color : GetLayerColor(layer);
  in.ltyp = ltSet ? ltyp : GetLayerLtyp(layer);
  // Place reads layer 0 in an insert as "keep the element's own layer", so an inactive layer is
  // replaced by a named one.
  if (layer == 0) layer = number_of_layer("OHNE_LAYER");
  in.layer = layer;
  in.parent = std::string(parent).substr(0, 127);
  // Catches direct self-insertion, with both names cut to the same length. Longer loops, such as A
  // in B in A, run into kMaxNesting in Place.
  if (in.block == in.parent) {
    BoundMessage("Soubor DXF: blok \"" + in.block + "\" vkl\xE1" "d\xE1 s\xE1m sebe");
    boundHit_ = true;
    return -1;
  }
  // The size before the push_back is the position the insert is about to take.
  insertsOf_[in.block].push_back(inserts_.size());
  inserts_.push_back(std::move(in));
  return 0;
}

// Treats a dimension as an insert of the block that holds its picture, so the second pass draws it
// like any other. Block name, layer, colour and line type carry over along a run.
int DxfInState::dxf_in_entity_dimen() {
  int r = 0;
  std::string blockName;
  int layer = -99, color = 1, ltyp = 1;
  for (;;) {
    DxfInsert in;
    in.rot = 0;
    double rot51 = 0;
    bool has51 = false;
    while ((r = Read()) == 0 && code_ != 0) {
      switch (code_) {
        case 2: blockName = std::string(value_).substr(0, 127); break;
        case 6: ltyp = GetLtyp(value_); break;
        case 8: layer = number_of_layer(value_); break;
        case 12: in.x = Num() * scale_; break;
        case 22: in.y = Num() * scale_; break;
        case 51: rot51 = Num(); has51 = true; break;
        case 62: color = MapColor(IntValue()); break;
        case 210: in.ex = Num(); break;
        case 220: in.ey = Num(); break;
        case 230: in.ez = Num(); break;
        default: break;
      }
    }
    if (r != 0) return r;
    if (layer == -99) layer = number_of_layer("noname");
    in.block = blockName;
    in.parent = "ENTITY";
    in.layer = layer;
    in.color = color;
    in.ltyp = ltyp;
    // Group 51 enters with the opposite sense: 30 becomes a turn of 330 degrees.
    in.rot = has51 ? 360 - rot51 : 0;
    insertsOf_[in.block].push_back(inserts_.size());
    inserts_.push_back(std::move(in));
    if (Trimmed(value_) != "DIMENSION") return 0;
  }
}

int DxfInState::dxf_in_block_insert() {
  // "ENDBLK" stands for "no block open"; otherwise this is the parent name given to the inserts
  // found.
  std::string current = "ENDBLK";
  int r = Read();
  while (r == 0) {
    if (code_ != 0) {
      r = Read();
      continue;
    }
    if (Is("ENDSEC")) return 0;
    if (Is("BLOCK")) {
      DxfBlock b;
      int layer = -99;
      while ((r = Read()) == 0 && code_ != 0) {
        if (code_ == 2) current = b.name = std::string(value_).substr(0, 127);
        else if (code_ == 8) layer = number_of_layer(value_);
        else if (code_ == 10) b.bx = Num() * scale_;
        else if (code_ == 20) b.by = Num() * scale_;
        else if (code_ == 30) b.bz = Num() * scale_;
      }
      if (r != 0) return r;
      b.layer = layer == -99 ? number_of_layer("noname") : layer;
      // Later blocks of the same name are stored too, but look-ups keep finding the first one.
      blockByName_.emplace(b.name, blocks_.size());
      blocks_.push_back(std::move(b));
      // The block's header loop has already read the next group 0, so it must be examined without
      // another Read().
      continue;
    }
    if (Trimmed(value_) == "INSERT") {
      r = dxf_in_liste_insert(current.c_str());
      continue;
    }
    if (Is("ENDBLK")) current = "ENDBLK";
    r = Read();
  }
  return r;
}

// The second pass over BLOCKS, which expects blocks_ and inserts_ to be complete. INSERT is
// skipped here, as the first pass has recorded it.
int DxfInState::dxf_in_block_section() {
  int r = Read();
  while (r == 0) {
    if (code_ == 0 && Is("ENDSEC")) return 0;
    if (!(code_ == 0 && Is("BLOCK"))) {
      r = Read();
      continue;
    }
    std::string name;
    while ((r = Read()) == 0 && code_ != 0)
      if (code_ == 2) name = std::string(value_).substr(0, 127);
    if (r != 0) return r;
    while (r == 0 && !Is("ENDBLK")) {
      if (code_ != 0) {
        r = Read();
        continue;
      }
      const std::string k = Trimmed(value_);
      if (Known(k, true)) {
        r = ReadRun(name.c_str());
      } else {
        r = Read();
        while (r == 0 && code_ != 0) r = Read();
      }
    }
    if (r != 0) return r;
    r = Read();
  }
  return r;
}

// ---- placement ----

void Turn(double& x, double& y, const DxfInsert& I, double c, double s) {
  // Both offsets are taken before x is overwritten. About (10, 0) by 90 degrees, (12, 0) has
  // offset (2, 0) and lands on (10, 2).
  const double u = x - I.x, v = y - I.y;
  x = I.x + u * c - v * s;
  y = I.y + u * s + v * c;
}

// Carries one element from its block outward. For each insert of the block it transforms a copy,
// then calls itself for the parent block or emits at "ENTITY". A block used twice in another that
// is used three times gives 6 elements and adds 2 + 6 = 8 to the budget.
int DxfInState::Place(const Geo& g0, int layer0, const std::string& block, int color0, int ltyp0,
                     int depth) {
  // Also ends loops of blocks that contain each other, which would otherwise recurse without end.
  if (depth >= kMaxNesting) {
    BoundMessage("Soubor DXF: bloky vno\xF8" "en\xE9 hloub\xECji ne\x9E 32 \xFArovn\xED (blok \"" + block + "\")");
    boundHit_ = true;
    return -1;
  }
  auto b = blockByName_.find(block);
  if (b == blockByName_.end()) return -1;
  const DxfBlock& B = blocks_[b->second];
  auto ins = insertsOf_.find(block);
  // A block that is never inserted draws nothing, and that is not an error.
  if (ins == insertsOf_.end()) return 0;
  const std::vector<size_t>& list = ins->second;  // not changed while placing
  for (size_t idx : list) {
    const DxfInsert& I = inserts_[idx];
    if (++placed_ > kExpansionBudget) {
      BoundMessage("Soubor DXF: bloky d\xE1vaj\xED v\xED" "ce ne\x9E 5000000 prvk\xF9");
      boundHit_ = true;
      return -1;
    }
    // A fresh copy per insert; otherwise the transformations of several inserts would pile up.
    Geo g = g0;
    int layer = layer0, color = color0, ltyp = ltyp0;
    const bool turn = std::fabs(I.rot) > 0.0001;
    const double c = std::cos(I.rot * std::numbers::pi / 180), s = std::sin(I.rot * std::numbers::pi / 180);
    // The order is fixed: remove the base point, scale, move, turn about the insertion point,
    // mirror. With base (1, 1), insert (10, 10), scale 2 and a turn of 90 degrees, (2, 1) goes to
    // (12, 10) and then (10, 12).
    auto place = [&](double& x, double& y) {
      x = I.x + I.sx * (x - B.bx);
      y = I.y + I.sy * (y - B.by);
      if (turn) Turn(x, y, I, c, s);
      // A z direction of -1 means the insert is seen from behind, which reverses x.
      if (I.ez == -1) x = -x;
    };
    if (g.kind == 'Y') {
      for (Vertex& v : g.poly.v) {
        place(v.x, v.y);
        v.z = I.z + I.sz * (v.z - B.bz);
      }
    } else {
      const int n = g.kind == 'L' ? 2 : g.kind == 'S' ? 4 : 1;
      for (int k = 0; k < n; ++k) place(g.x[k], g.y[k]);
    }
    if (g.kind == 'C') g.r *= I.sx;
    if (g.kind == 'A') {
      double a1 = g.a1, a2 = g.a2;
      // Mirroring reverses the sense of an arc, so the ends are swapped to keep it
      // counter-clockwise: 0 to 90 becomes 90 to 180.
      if (I.sx < 0) { const double t = a1; a1 = 180 - a2; a2 = 180 - t; }
      // The same about the x axis: 0 to 90 becomes 270 to 360.
      if (I.sy < 0) { const double t = a1; a1 = 360 - a2; a2 = 360 - t; }
      g.r *= std::fabs(I.sx);
      if (turn) { a1 += I.rot; a2 += I.rot; }
      // Follows the turn, as the mirroring does in place(); swapping the two would give other
      // angles.
      if (I.ez == -1) { const double t = a1; a1 = 180 - a2; a2 = 180 - t; }
      g.a1 = a1;
      g.a2 = a2;
    }
    if (g.kind == 'T') {
      g.height *= I.sx;
      g.width *= I.sy;
      if (turn) g.angle += I.rot;
      if (I.ez == -1) g.angle = 180 - g.angle;
    }
    // The insert's layer replaces the element's, whereas colour and line type fill in only where
    // they are 0. The innermost insert with a nonzero value therefore decides those two.
    if (I.layer != 0) layer = I.layer;
    if (color == 0 && I.color != 0) color = I.color;
    if (ltyp == 0 && I.ltyp != 0) ltyp = I.ltyp;
    if (g.kind == 'Y') {
      // dxf_in_poly takes its attributes from the polyline, so the resolved ones are written back.
      g.poly.layer = layer;
      g.poly.color = color;
      g.poly.ltyp = ltyp;
    }
    int r = 0;
    if (I.parent != "ENTITY") {
      r = Place(g, layer, I.parent, color, ltyp, depth + 1);
    } else if (g.kind == 'Y') {
      dxf_in_poly(g.poly);
    } else {
      r = Emit(g, layer, color, ltyp);
    }
    // Unlike in ENTITIES, a nonzero callback result ends the placing and is passed up.
    if (r != 0) return r;
  }
  return 0;
}

// ---- emission ----

// The attribute triple and layer name every record handed over carries.
template <class R>
R* Attributes(R* r, int color, int ltyp, int layer, const char* layername) {
  r->color = color;
  r->ltyp = ltyp;
  r->layer = layer;
  // Borrowed from layers_, not copied, so it holds only until a layer is added.
  r->layername = layername;
  return r;
}

int Call(int slot, void* record) {
  // An empty slot counts as success. Slot and record must match in type, as the cast checks
  // nothing.
  auto f = reinterpret_cast<ImportCallback>(foil::Slot(slot));
  return f ? f(record) : 0;
}

int DxfInState::dxf_in_line(double x1, double y1, double x2, double y2, int color, int ltyp, int layer) {
  // Initialised before each call, so nothing from the previous line or its callback remains.
  import_init_line(line_);
  line_->p1 = {x1, y1, 0};
  line_->p2 = {x2, y2, 0};
  Attributes(line_, color, ltyp, layer, LayerName(layer));
  return Call(IFL_LINE, line_);
}

int DxfInState::dxf_in_circle(double cx, double cy, double r, int color, int ltyp, int layer) {
  // Chords are the fallback for a table with a line callback but no circle callback. If it has
  // neither, the call simply yields 0.
  if (foil::Slot(IFL_CIRCLE) || !foil::Slot(IFL_LINE)) {
    import_init_circle(circle_);
    circle_->m = {cx, cy, 0};
    circle_->r = r;
    Attributes(circle_, color, ltyp, layer, LayerName(layer));
    return Call(IFL_CIRCLE, circle_);
  }
  int res = 0;
  double px = cx + r, py = cy;
  // 72 chords of 5 degrees; the last ends at 360, where the first began.
  for (int a = 5; a <= 360; a += 5) {
    const double nx = cx + r * cos_deg(a), ny = cy + r * sin_deg(a);
    res = dxf_in_line(px, py, nx, ny, color, ltyp, layer);
    px = nx;
    py = ny;
  }
  return res;
}

int DxfInState::dxf_in_arc(double cx, double cy, double r, double a1, double a2, int color, int ltyp,
                       int layer) {
  if (foil::Slot(IFL_ARC) || !foil::Slot(IFL_LINE)) {
    import_init_arc(arc_);
    arc_->m = {cx, cy, 0};
    arc_->r = r;
    arc_->a1 = a1;
    arc_->a2 = a2;
    Attributes(arc_, color, ltyp, layer, LayerName(layer));
    return Call(IFL_ARC, arc_);
  }
  // The loop below lowers a1 by full turns until it is not above a2, so 270 to 90 becomes -90 to
  // 90. Infinite angles would keep it from ending, and the limit of 1e6 holds it to a few thousand
  // steps.
  if (!std::isfinite(a1) || !std::isfinite(a2) || std::fabs(a1) > 1e6 || std::fabs(a2) > 1e6) return 0;
  while (a1 > a2) a1 -= 360;
  int res = 0;
  double a = a1;
  double px = cx + r * cos_deg(a), py = cy + r * sin_deg(a);
  // Chords of 5 degrees, at most one full turn's worth (bounded per arc).
  for (int k = 0; k < 73 && a < a2; ++k) {
    // The last chord is shortened to end exactly on a2.
    a = std::min(a + 5, a2);
    const double nx = cx + r * cos_deg(a), ny = cy + r * sin_deg(a);
    res = dxf_in_line(px, py, nx, ny, color, ltyp, layer);
    px = nx;
    py = ny;
  }
  return res;
}

int DxfInState::dxf_in_text(const Geo& g, int color, int ltyp, int layer) {
  import_init_text(text_);
  // One buffer for all texts. The record points into it during the callback, so a receiver that
  // keeps the text has to copy it.
  static char buf[256];
  std::snprintf(buf, sizeof buf, "%s", g.text.c_str());
  text_->p = {g.x[0], g.y[0], 0};
  text_->text = buf;
  text_->angle = g.angle;
  text_->height = g.height;
  text_->width = g.width;
  text_->origin = 1;
  text_->spacing = 0;
  Attributes(text_, color, ltyp, layer, LayerName(layer));
  const int r = Call(IFL_TEXT, text_);
  text_->text = nullptr;
  return r;
}

// Counts the element on its layer, then hands it to the callback of its kind. Without a valid
// layer it is dropped and the result is 0.
int DxfInState::Emit(const Geo& g, int layer, int color, int ltyp) {
  switch (g.kind) {
    case 'P':
      if (AddLayerCount(layer, 1, 2, 0) != 0) return 0;
      import_init_point(point_);
      point_->p = {g.x[0], g.y[0], 0};
      point_->color = color;
      point_->ltyp = ltyp;
      point_->layer = layer;
      point_->layername = LayerName(layer);
      return Call(IFL_POINT, point_);
    case 'L':
      if (AddLayerCount(layer, 1, 2, 0) != 0) return 0;
      return dxf_in_line(g.x[0], g.y[0], g.x[1], g.y[1], color, ltyp, layer);
    case 'C':
      if (AddLayerCount(layer, 1, 2, 0) != 0) return 0;
      return dxf_in_circle(g.x[0], g.y[0], g.r, color, ltyp, layer);
    case 'A':
      if (AddLayerCount(layer, 1, 3, 0) != 0) return 0;
      return dxf_in_arc(g.x[0], g.y[0], g.r, g.a1, g.a2, color, ltyp, layer);
    case 'S':
      // A solid goes out as its outline and is counted as four lines with eight end points.
      if (AddLayerCount(layer, 4, 8, 0) != 0) return 0;
      for (int k = 0; k < 4; ++k)
        dxf_in_line(g.x[k], g.y[k], g.x[(k + 1) % 4], g.y[(k + 1) % 4], color, ltyp, layer);
      return 0;
    case 'T':
      if (AddLayerCount(layer, 0, 0, 1) != 0) return 0;
      return dxf_in_text(g, color, ltyp, layer);
    default:
      return 0;
  }
}

// Works in two sweeps: first the straight runs between bulged segments, then one arc per bulged
// segment.
int DxfInState::dxf_in_poly(const ReadPoly& p) {
  const int layer = p.layer;
  std::vector<Point3d> run;
  // Sends out the collected run and empties it. Fewer than two points make no segment and are
  // dropped; four points count as 3 elements with 8 points.
  auto flush = [&]() {
    if (run.size() >= 2 && AddLayerCount(layer, int(run.size()) - 1, 2 * int(run.size()), 0) == 0) {
      if (foil::Slot(IFL_POLY)) {
        // The linked vertices live only until this block ends, so the pointer in the record is
        // cleared after the call.
        std::vector<PolyVertex> vs(run.size());
        for (size_t i = 0; i < run.size(); ++i) {
          vs[i].p = run[i];
          vs[i].next = i + 1 < run.size() ? &vs[i + 1] : nullptr;
        }
        import_init_poly(polyrec_);
        polyrec_->first = vs.data();
        Attributes(polyrec_, p.color, p.ltyp, layer, LayerName(layer));
        Call(IFL_POLY, polyrec_);
        polyrec_->first = nullptr;
      } else if (foil::Slot(IFL_LINE)) {
        for (size_t i = 0; i + 1 < run.size(); ++i)
          if (dxf_in_line(run[i].x, run[i].y, run[i + 1].x, run[i + 1].y, p.color, p.ltyp, layer) != 0) break;
      }
    }
    run.clear();
  };
  bool anyBulge = false;
  for (const Vertex& v : p.v) {
    // The bulge is the tangent of a quarter of the arc's angle: 1 gives a half circle, 0 a
    // straight segment.
    const double th = v.bulge == 0 ? 0 : 4 * std::atan(v.bulge);
    if (th > -0.0001 && th < 0.0001) {
      if (!(v.flags & 8)) run.push_back({v.x, v.y, v.z});
    } else {
      anyBulge = true;
      // A bulged vertex ends the straight run and starts an arc; with no run open there is nothing
      // to end. Of five vertices with a bulge at index 2, the runs are 0-1-2 and 3-4, and the arc
      // is 2-3.
      if (run.empty()) continue;
      run.push_back({v.x, v.y, v.z});
      flush();
    }
  }
  flush();
  if (!anyBulge) return 0;
  for (size_t i = 0; i + 1 < p.v.size(); ++i) {
    const Vertex& a = p.v[i];
    const Vertex& b = p.v[i + 1];
    const double bu = a.bulge;
    const double th = bu == 0 ? 0 : 4 * std::atan(bu);
    if (std::fabs(th) <= 0.0001) continue;
    if (AddLayerCount(layer, 1, 3, 0) != 0) continue;
    const double dx = b.x - a.x, dy = b.y - a.y, c = std::sqrt(dx * dx + dy * dy);
    double cx = a.x, cy = a.y, R = 0;
    // Guards the divisions by c when both ends coincide.
    if (std::fabs(c) >= 0.0001) {
      // Centre on the chord's normal, at (c/2)(1 - b^2)/(2b) from its middle:
      // a bulge above 1 puts it beyond the chord, giving the major arc.
      // The written construction (R from the sine of half the angle, the
      // centre always on the bulge's side at h from the chord) gives the
      // minor arc of that radius for a bulge above 1, so a polyline's
      // half-circle-plus segment came in as its complement; the bulge's
      // own arc is the one the polyline's writer drew.
      R = c * (1 + bu * bu) / (4 * bu);
      // From (0, 0) to (2, 0) with bulge 0.5, R is 1.25 and the offset 0.75, so the centre is (1,
      // 0.75). With bulge 1 the offset is 0 and the centre lies on the chord.
      const double off = (c / 2) * (1 - bu * bu) / (2 * bu);
      cx = (a.x + b.x) / 2 - off * dy / c;
      cy = (a.y + b.y) / 2 + off * dx / c;
    }
    auto dir = [&](double x, double y) {
      const double ddx = x - cx, ddy = y - cy;
      if (ddx == 0) return ddy > 0 ? 90.0 : ddy == 0 ? 0.0 : 270.0;
      return atan2_deg(ddy, ddx);
    };
    const double a1 = dir(a.x, a.y), a2 = dir(b.x, b.y);
    // R has the sign of the bulge. A negative bulge runs clockwise, so the ends are swapped and
    // the radius made positive to suit dxf_in_arc.
    if (R > 0)
      dxf_in_arc(cx, cy, R, a1, a2, p.color, p.ltyp, layer);
    else
      dxf_in_arc(cx, cy, -R, a2, a1, p.color, p.ltyp, layer);
  }
  return 0;
}

}  // namespace

namespace foil {
// The configuration is looked for in the folder of the ini file.
std::string ConfigFolder() {
  char folder[DC_MAX_PATH] = {0};
  fio_divide(GetIniPath(), nullptr, folder, nullptr);
  return folder;
}
}  // namespace foil

extern "C" {

// Returns -1 if the path cannot be built or the file cannot be read, otherwise the result of
// Run(). A null file name is treated as empty, and without a folder the name is used as it stands.
int32_t dxf_interpreter(const char* file, const char* folder) {
  char path[DC_MAX_PATH * 2];
  if (folder && *folder) {
    if (!fio_makepath(path, nullptr, folder, file ? file : "")) return -1;
  } else {
    std::snprintf(path, sizeof path, "%s", file ? file : "");
  }
  // The platform finds the file whatever its case; the bytes are read whole.
  std::string bytes;
  if (!plat::ReadWholeFile(path, &bytes)) return -1;
  // The counter outlives a reader, so it has to start afresh for each file.
  g_line = 0;
  DxfInState reader(std::move(bytes));
  return reader.Run();
}

// Replaces the "%%" codes in place: "45%%d" becomes "45 " and "%%065" a single space. Each
// replacement is shorter than its code, so the buffer suffices and the loop ends. An unknown code
// stops the conversion and leaves the remaining text as it is.
void con_sp_chr(char* t) {
  if (!t) return;
  auto isd = [](char c) { return c >= '0' && c <= '9'; };
  for (;;) {
    char* p = std::strstr(t, "%%");
    // A "%%" at the very end has no code letter and stays.
    if (!p || !p[2]) return;
    const char c = p[2];
    size_t remove = 0;
    const char* put = "";
    if (c == 'o' || c == 'u') {
      remove = 3;
    } else if (c == 'd' || c == 'p') {
      remove = 3, put = " ";
    } else if (c == '%') {
      remove = 3, put = "%";
    } else if ((c == '0' || c == '1' || c == '2') && isd(p[3]) && isd(p[4])) {
      // Three digits are taken together when the first is 0 to 2; the branches below take exactly
      // two digits or one.
      remove = 5, put = " ";
    } else if (isd(c) && isd(p[3]) && !isd(p[4])) {
      remove = 4, put = " ";
    } else if (isd(c) && !isd(p[3])) {
      remove = 3, put = " ";
    } else {
      return;
    }
    const size_t np = std::strlen(put);
    // The ranges overlap, hence memmove; the extra byte brings the closing zero along. The tail
    // moves first, which leaves room for the replacement.
    std::memmove(p + np, p + remove, std::strlen(p + remove) + 1);
    std::memcpy(p, put, np);
  }
}

}  // extern "C"
