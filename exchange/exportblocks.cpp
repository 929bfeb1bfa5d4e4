// Symbol blocks and inserts: one block per symbol and layer, written the
// first time an instance of that pair is exported, and the insert record
// of every instance. Symbols an import made from a single ellipse or
// polyline are written back as that entity.
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "exchange/bindings/dxfoutdll.h"
#include "exchange/exportsettings.h"
#include "exchange/exportrec.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/codepage.h"

namespace {

std::string SymbolKey(PCStr name) {
  // Symbol names are drawing texts (OEM).
  return plat::OemUpper(StrView(name).substr(0, 63));
}

// Both separators keep keys apart: without the colon, page 1 offset 25 and page 12 offset 5 would
// both end in "125".
std::string PairKey(const std::string& symbol, const TLglAddr& layer) {
  return symbol + '\x01' + std::to_string(layer.page) + ':' + std::to_string(layer.offset);
}

bool FindDefinition(const TEntRec& inst, TSymRec& def) {
  // The direct link is tried first; the search by name serves instances whose link is nil or can't
  // be read.
  if (!IsNil(inst.sym.symdef) && SymGetFrom(inst.file, def, inst.sym.symdef)) return true;
  return SymFindFromLong(inst.sym.symname, def);
}

// The mark is read through a zeroed entity that borrows only the definition's file and attribute
// chain, which lets EntOriginalKind serve definitions too. 0 means unmarked.
int16_t SymbolOriginalKind(const TSymRec& def) {
  if (IsNil(def.firstAtr)) return 0;
  TEntRec probe;
  std::memset(&probe, 0, sizeof probe);
  probe.file = def.file;
  probe.firstAtr = def.firstAtr;
  return EntOriginalKind(probe);
}

void WriteSymbolBlock(const TSymRec& def, const TLglAddr& layer, const char* blockName) {
  if (SymbolOriginalKind(def) != 0) return;
  const DwgDxfWEntries* w = DxfOut();
  // EndBlock must not follow a refused block, hence the return before anything is written.
  if (!w || w->CreateNewBlock(blockName) == -1) return;
  TEntRec ent;
  TLglAddr at = def.firstEnt;
  // The guard ends the walk if a damaged chain loops back on itself.
  for (int guard = 0; !IsNil(at) && guard < 10000000; ++guard) {
    if (!EntGetFrom(ent, at, def.file)) break;
    // Read before the export, so the walk doesn't depend on what ExportEntity leaves in ent.
    const TLglAddr next = ent.next;
    // The contents take the instance's layer, which is why each symbol and layer pair needs a
    // block of its own.
    ent.layer = layer;
    ExportEntity(ent);
    at = next;
  }
  w->EndBlock();
}

// The part of an imported single-entity symbol, placed by the instance.
TExportEntityRecord* SymbolPart(TEntRec& inst, TEntRec& part, TExportEntityRecord* r) {
  const TMat4& m = inst.sym.modmat;
  part.layer = inst.layer;
  if (part.kind == VXEntEll) {
    // The version 12 format has no ellipse entity, so lines go out instead; null tells the caller
    // that no record is left to hand over.
    if (ExportRun().version == 12) {
      ExpandAsLines(part, false, m);
      return nullptr;
    }
    TVec3 dir, origin;
    float angle = 0, scale = 1;
    MatrixDecomposeDir(m, dir, origin, angle, scale);
    const TEntEllipsePart& l = part.ell;
    const float a = l.rads.x, b = l.rads.y;
    // The axis follows the longer radius, less half a turn. With ang3 = 0 and radii 2 and 5 it
    // points to -90 degrees, major is 5 times the scale and the ratio is 0.4.
    const float axisAngle = a > b ? float(l.ang3 - std::numbers::pi) : float(l.ang3 + std::numbers::pi / 2 - std::numbers::pi);
    const float major = std::max(a, b) * scale;
    TVec3 c;
    MatrixTransform(l.cent, m, c);
    const TVec3 cs = IntoExtrusion(dir, c);
    FillHeader(*r, part);
    r->type = DXFW_ELLIPSE;
    r->hasExtrusion = 1;
    r->extrusion[0] = dir.x;
    r->extrusion[1] = dir.y;
    r->extrusion[2] = dir.z;
    SetScaled(r->u.ellipse.centre, cs);
    const TVec3 ax{float(major * std::cos(axisAngle + angle)), float(major * std::sin(axisAngle + angle)), 0};
    SetScaled(r->u.ellipse.majorAxis, ax);
    // Shorter over longer radius, so positive radii never give more than 1; two zero radii give 1
    // instead of a division by zero.
    r->u.ellipse.ratio = a > b ? (a != 0 ? b / a : 1) : (b != 0 ? a / b : 1);
    // Adds back the half turn taken off axisAngle, so the arc's ends stay in place.
    r->u.ellipse.startParam = float(l.ang1 + std::numbers::pi);
    r->u.ellipse.endParam = float(l.ang2 + std::numbers::pi);
    r->lineTypeScale = 12;
    return r;
  }
  if (part.kind == VXEntPln) {
    if (inst.hatched) {
      ExportHatchLines(part, m);
      return nullptr;
    }
    FillHeader(*r, part);
    r->lineTypeScale = 12;
    return BuildPolyline(part, r, &m);
  }
  return nullptr;
}
}  // namespace

// Keeps what follows the last path separator and replaces unsupported characters: "lib/DOOR 90.A"
// becomes "DOOR_90_A". Different symbols can end up with the same name, so BuildInsert counts the
// uses of each base. The cut to 33 characters leaves room for the closing zero.
void MakeBlockName(const std::string& symbol, char block[34]) {
  std::string s = symbol.substr(0, 63);
  const size_t cut = s.find_last_of("/:\\");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  std::string out;
  for (unsigned char c : s) {
    if (c == '-' || c == '_' || std::isdigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += char(c);
    else if (c == 196) out += 'A';
    else if (c == 214 || c == 246) out += 'o';
    else if (c == 220) out += 'U';
    else if (c == 228) out += 'a';
    else if (c == 252) out += 'u';
    else out += '_';
  }
  if (out.size() > 33) out.resize(33);
  std::memset(block, 0, 34);
  std::memcpy(block, out.data(), out.size());
}

TExportEntityRecord* BuildInsert(TEntRec& e, TExportEntityRecord* r) {
  TExportRun& run = ExportRun();
  TSymRec def;
  const bool haveDef = FindDefinition(e, def);
  const int16_t marked = EntOriginalKind(e);
  if (marked != 0 && haveDef && !IsNil(def.firstEnt)) {
    TEntRec part;
    // The part replaces the insert only if its kind still agrees with the mark; otherwise the
    // instance goes out as an ordinary insert.
    if (EntGetFrom(part, def.firstEnt, def.file) && part.kind == marked) return SymbolPart(e, part, r);
  }
  const std::string symbol = SymbolKey(e.sym.symname);
  const std::string key = PairKey(symbol, e.layer);
  auto found = run.blockOfPair.find(key);
  int index;
  if (found == run.blockOfPair.end()) {
    TExportBlockEntry entry{};
    MakeBlockName(StrStd(e.sym.symname), entry.block);
    const std::string base = entry.block;
    // The first pair keeps the plain base, the second gets "1" appended, the third "2".
    const int uses = run.baseUses[base]++;
    if (uses > 0) {
      std::string numbered = base + std::to_string(uses);
      // The base gives way to the number: with 33 characters and use 1, 32 are kept and "1"
      // follows.
      if (numbered.size() > 33) numbered = base.substr(0, 33 - std::to_string(uses).size()) + std::to_string(uses);
      std::memset(entry.block, 0, sizeof entry.block);
      std::memcpy(entry.block, numbered.data(), numbered.size());
    }
    entry.symbol = symbol;
    entry.layer = e.layer;
    index = int(run.blocks.size());
    run.blocks.push_back(entry);
    // Registered before the contents are written, so the same pair met inside them finds this
    // entry instead of starting the block again. The index stays valid if run.blocks grows
    // meanwhile, where a reference might not.
    run.blockOfPair.emplace(key, index);
    if (haveDef) {
      const std::string name = entry.block;
      WriteSymbolBlock(def, e.layer, name.c_str());
    }
  } else {
    index = found->second;
  }
  r->type = DXFW_INSERT;
  std::memcpy(r->u.insert.block, run.blocks[size_t(index)].block, 34);
  TMat4 m = e.sym.modmat;
  // A flattened matrix has a zero third row; (0, 0, 1) gives it a direction and a z scale of 1.
  if (m.m[8] == 0 && m.m[9] == 0 && m.m[10] == 0) m.m[10] = 1;
  TVec3 dir, origin;
  float angle = 0, scale = 1;
  MatrixDecomposeDir(m, dir, origin, angle, scale);
  r->hasExtrusion = 1;
  r->extrusion[0] = dir.x;
  r->extrusion[1] = dir.y;
  r->extrusion[2] = dir.z;
  SetScaled(r->u.insert.point, origin);
  // Each scale is the length of a matrix row: (3, 4, 0) gives 5.
  for (int k = 0; k < 3; ++k)
    r->u.insert.scale[k] = std::sqrt(m.m[k * 4] * m.m[k * 4] + m.m[k * 4 + 1] * m.m[k * 4 + 1] + m.m[k * 4 + 2] * m.m[k * 4 + 2]);
  r->u.insert.rotation = angle;
  // Asks the same list that HandInsertAttributes writes from, so the flag and the attribute
  // records agree.
  r->u.insert.attribsFollow = InsertAttributes(e).empty() ? 0 : 1;
  return r;
}

// Collects the string attributes as name and value pairs in chain order. A read failure ends the
// list early, and the guard stops a chain that loops.
std::vector<std::pair<std::string, std::string>> InsertAttributes(const TEntRec& e) {
  std::vector<std::pair<std::string, std::string>> out;
  TAtrRec a;
  int guard = 0;
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000 && AtrGet(at, a); at = a.next, ++guard) {
    if (a.kind != kAtrString) continue;
    const std::string name = StrStd(a.name);
    // Names such as "VX_A" or "DB@ROH_ROOM" are left out, as are empty ones.
    if (name.empty() || name.compare(0, 3, "VX_") == 0 || name.find('@') != std::string::npos) continue;
    out.emplace_back(name, StrStd(a.s.str));
  }
  return out;
}

// Reuses r and clears its union, so the insert record must have been handed over before this call.
void HandInsertAttributes(const TEntRec& e, TExportEntityRecord& r) {
  const std::vector<std::pair<std::string, std::string>> attrs = InsertAttributes(e);
  if (attrs.empty()) return;
  // The drawing keeps values, not their places: they go out invisible
  // (flag 1) at the symbol's origin, one text height of 2.5 mm apart.
  TEntRec text;
  std::memset(&text, 0, sizeof text);
  text.kind = VXEntTxt;
  text.text.aspect = 1;
  text.text.txtsiz = 2.5f / 0.79375f;
  const TMat4& m = e.sym.modmat;
  for (size_t i = 0; i < attrs.size(); ++i) {
    // Starts at the matrix's translation and steps down in y: the third attribute (i = 2) lies
    // about 6.3 drawing units below the first.
    text.text.start = TVec3{m.m[12], m.m[13] - float(i) * text.text.txtsiz, m.m[14]};
    std::memset(&r.u, 0, sizeof r.u);
    BuildAttributeRecord(r, text, attrs[i].first, 1, attrs[i].second);
    HandRecord(r);
  }
}
