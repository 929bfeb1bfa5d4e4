// Import of block references and dimensions: a block becomes a symbol the
// first time it is met (its entities relative to its base point), every
// reference a symbol instance; a dimension becomes its block's geometry or
// a dimension entity.
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "exchange/dwgreader.h"
#include "exchange/importctx.h"
#include "exchange/textfactor.h"
#include "kernel/base/globals.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {
TVec3 V(const float p[3]) { return TVec3{p[0], p[1], p[2]}; }

// Per run: the symbol of each block name (upper-cased, 33 characters).
std::unordered_map<std::string, TLglAddr> gSymbols;
constexpr int kMaxBodyDepth = 32;

// The reference stored last, whose attribute values (ATTRIB records)
// follow it; closed by any other record.
TLglAddr gInsert{};
bool gInsertOpen = false;
}  // namespace

std::vector<std::string> ImportAttribsLost;

void ImportBlockReset() {
  gSymbols.clear();
  gInsertOpen = false;
  ImportAttribsLost.clear();
  ImportAttDefsLost.clear();
}

void ImportAttribsClose() { gInsertOpen = false; }

namespace {
void AttribLost(const std::string& tag) {
  const std::string name = tag.empty() ? std::string("?") : tag;
  for (const std::string& t : ImportAttribsLost)
    if (t == name) return;
  ImportAttribsLost.push_back(name);
}
}  // namespace

void ImportAttrib(const TDwgReaderEntity& r) {
  const auto& t = r.u.text;
  std::string tag(t.tag, strnlen(t.tag, sizeof t.tag));
  tag.resize(plat::TrimTextRightOf(tag, " ").size());
  tag.erase(0, tag.size() - plat::TrimTextLeftOf(tag, " ").size());
  std::string value;
  for (const TDwgTextChunk* c = t.text; c; c = c->next) value.append(c->text, strnlen(c->text, sizeof c->text));
  const std::string local = DxfTextToLocal(value);
  // Attribute values following a reference used to be passed over. Each
  // becomes an attribute of the placed symbol: a string attribute named by
  // the tag. What the drawing cannot hold (no reference before it, a tag longer
  // than an attribute name, a value longer than a string attribute, a tag
  // twice) is named in the closing line.
  TEntRec ins;
  TAtrRec same;
  if (!gInsertOpen || tag.empty() || tag.size() > 12 || local.size() > size_t(kAtrStringLen) ||
      !EntGet(ins, gInsert) || AtrFind(ins.firstAtr, ShortStr<12>(tag), same)) {
    AttribLost(tag);
    return;
  }
  ImportAttrString(ins, tag, local);
  if (ImportStoreFailed || !EntUpdate(ins)) AttribLost(tag);
}

void ImportInsert(const TDwgReaderEntity& r, TEntRec& e, int16_t nesting) {
  (void)nesting;
  const auto& ins = r.u.insert;
  if (!ins.entities) return;
  const std::string name(ins.block, strnlen(ins.block, 33));
  const std::string key = plat::AnsiUpper(name);
  TLglAddr sym;
  SetNil(sym);
  auto it = gSymbols.find(key);
  if (it != gSymbols.end()) {
    sym = it->second;
  } else {
    sym = SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>(name));
    if (IsNil(sym) && ImportBodyDepth < kMaxBodyDepth) {
      TImportBody b;
      if (!ImportBodyBegin(b)) return;
      const TVec3 keep = ImportMoveVector;
      float base[3];
      ReaderReadBlockBase(base, name);
      ImportMoveVector = TVec3{-base[0], -base[1], -base[2]};
      for (const TDwgEntityNode* n = ins.entities; n; n = n->next) {
        TEntRec buf;
        ImportEntity(n->entity, buf, b.scratch.own, ImportLineTypeOf(n->entity.lineType), n->entity.ltScale, 1);
      }
      ImportPolylineEnd();  // a body never leaves a polyline open
      ImportMoveVector = keep;
      TSymRec s{};
      if (ImportBodyEnd(b, name, s)) sym = s.own;
    }
    gSymbols[key] = sym;
  }
  if (IsNil(sym)) return;
  TMat4 m;
  MatrixUnit(m);
  MatrixCatScale(m, ins.scale[0], ins.scale[1], ins.scale[2]);
  MatrixCatRotate(m, 2, ins.rotation);
  MatrixCatTrans(m, ins.pt[0], ins.pt[1], ins.pt[2]);
  TMat4 x;
  if (ExtrusionMatrixOf(r, x) != 0) {
    TMat4 out;
    MatrixMultiply(m, x, out);
    m = out;
  }
  ImportSymInstance(e, e.layer, r.color, name, sym, m);
  if (ImportEntityStore(e)) {
    gInsert = e.own;
    gInsertOpen = true;
  }
}

void ImportDimension(const TDwgReaderEntity& r, TEntRec& e) {
  const auto& d = r.u.dim;
  if (d.kind == 0) {
    // The dimension's own block geometry, moved by the block offset; the move
    // vector is restored afterwards so that later entities are not moved.
    const TVec3 keep = ImportMoveVector;
    ImportMoveVector = TVec3{keep.x + d.blockOffset[0], keep.y + d.blockOffset[1], keep.z + d.blockOffset[2]};
    for (const TDwgEntityNode* n = d.entities; n; n = n->next) {
      TEntRec buf;
      ImportEntity(n->entity, buf, e.layer, ImportLineTypeOf(n->entity.lineType), n->entity.ltScale, 0);
    }
    ImportPolylineEnd();
    ImportMoveVector = keep;
    return;
  }
  TEntRec m;
  EntInit(m, VXEntDim);  // the drawing's current dimension values
  m.color = e.color;
  m.layer = e.layer;
  m.linetype = e.linetype;
  m.factor = e.factor;
  m.width = e.width;
  m.ovrshut = 0;
  m.attr = 0;
  auto& dm = m.dim;
  dm.dmpt1 = dm.frstpt = V(d.def1);
  dm.dmpt2 = V(d.def2);
  dm.dmpt3 = V(d.def3);
  dm.dmtxtpt = V(d.textPt);
  dm.dmexo1 = dm.dmexo2 = d.extOffset;
  dm.dmexe = d.extExtension;
  dm.dmdli = d.lineIncrement;
  dm.dmovr = d.overshoot;
  dm.dmtang = d.textAngle;
  dm.dmangl = d.rotation;
  dm.txtoff = d.textGap;
  dm.dmtolp = d.tolPlus;
  dm.dmtolm = d.tolMinus;
  dm.dmtol = d.tol;
  dm.dmlim = d.lim;
  dm.dmtih = d.tih, dm.dmtoh = d.toh, dm.dmse1 = d.se1, dm.dmse2 = d.se2;
  dm.dmtad = d.tad;
  const std::string styleFont(d.styleFont, strnlen(d.styleFont, sizeof d.styleFont));
  const TImportFont f = ImportTextFont(styleFont);
  StrFromView(dm.dmfont, 8, f.vectorFont);
  float aspect = dm.dmaspt;
  dm.dmtxtsz = TextSizeFactor(f.vectorFont, true, f.trueType, &aspect, f.trueTypeText, d.textHeight);
  dm.dmaspt = std::fabs(aspect) < 1e-6f ? 1.0f : aspect;
  dm.base = DwgGetF32(kS1BaseHeight);
  dm.hite = DwgGetF32(kS1TopHeight);
  dm.txtclr = ImportColour(d.textColor);
  dm.ticclr = ImportColour(d.tickColor);
  dm.dmman = dm.dmassoc = dm.dmldr = 0;
  dm.dmlpts = 0;
  dm.dinstd = 1;
  dm.ticwgt = 1;
  const bool sameX = d.def1[0] == d.def2[0], sameY = d.def1[1] == d.def2[1];
  if (d.kind == 2) {
    dm.dmtype = sameX ? 1 : sameY ? 0 : 2;
  } else {
    dm.dmtype = sameX ? 1 : sameY ? 0 : 3;
    dm.dmang = d.rotation;
  }
  if (!ImportEntityStore(m)) return;
  if (f.trueType) TextMarkTrueType(f.trueTypeText, m);
}
