// The drawing's tree and the property rows of the objects dialog.
#include "app/ui/objecttree.h"

#include <algorithm>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "platform/text/codepage.h"

namespace {

// Each kind of object: its class name (the object's identifier, which the
// tree shows for each entity) and the name the kind buttons show (UTF-8);
// none for a kind no object has.
struct TEntityKind {
  const char* cls;
  const char* name;
};
// The index is the entity kind itself, so the order must not change. Kinds 0, 12 and 27 are gaps
// with null names, which readers must test before use. The functions below check against 37
// literally, so a longer table means changing them too.
const TEntityKind kEntityKinds[38] = {
    {nullptr, nullptr},  // 0
    {"TEntityLine", "Úsečka"},  // 1
    {"TEntityCircle", "Kružnice"},  // 2
    {"TEntityBezier", "Bézierova křivka"},  // 3
    {"TEntityArc", "Oblouk"},  // 4
    {"TEntityPt", "Bod"},  // 5
    {"TEntityEllipse", "Elipsa"},  // 6
    {"TEntityChars", "Text"},  // 7
    {"TEntityLine3", "Úsečka 3D"},  // 8
    {"TEntityBSpline", "B-spline"},  // 9
    {"TEntityDisTxt", "Text kóty"},  // 10
    {"TEntitySymbol", "Symbol"},  // 11
    {nullptr, nullptr},  // 12
    {"TEntityArc3D", "Oblouk 3D"},  // 13
    {"TEntityPolygon", "Mnohoúhelník"},  // 14
    {"TEntityProperty", "Vlastnost"},  // 15
    {"TEntityCylin3D", "Válec"},  // 16
    {"TEntityCone3D", "Kužel"},  // 17
    {"TEntityContour", "Obrys"},  // 18
    {"TEntityTorus3d", "Anuloid"},  // 19
    {"TEntityDome3D", "Kopule"},  // 20
    {"TEntityBezsurf", "Bézierova plocha"},  // 21
    {"TEntitySkewBox", "Zkosený kvádr"},  // 22
    {"TEntitySlab3D", "Deska"},  // 23
    {"TEntityTrunc3D", "Komolý kužel"},  // 24
    {"TEntityPolyline", "Lomená čára"},  // 25
    {"TEntityRevsurf", "Rotační plocha"},  // 26
    {nullptr, nullptr},  // 27
    {"TEntityHole3d", "Otvor 3D"},  // 28
    {"TEntityShell", "Skořepina"},  // 29
    {"TEntityRohbau", "Hrubá stavba"},  // 30
    {"TEntityAuxline", "Pomocná čára"},  // 31
    {"TEntityWall", "Stěna"},  // 32
    {"TEntityWallOpen", "Otvor ve stěně"},  // 33
    {"TEntityWalljunc", "Napojení stěn"},  // 34
    {"TEntityWallDim", "Kóta stěny"},  // 35
    {"TEntityWallRoof", "Střecha nad stěnou"},  // 36
    {"TEntityWallDimLink", "Vazba kóty stěny"},  // 37
};
// Indexed by the attribute's value kind, 0 to 8.
const char* const kAttributeClasses[9] = {"TAttributInt", "TAttributRl",   "TAttributStr",
                                          "TAttributDis", "TAttributAng",  "TAttributPnt",
                                          "TAttributAddr", "TAttributDb",  "TAttributDynstr"};
// This table and the two after it run in parallel by property type. Types count from 1, so entry 0
// is only a filler.
const char* const kTypeCodes[kPropTypes + 1] = {"", "p__", "pa_", "c__", "m__", "a__", "l__",
                                                "s__", "d__", "i__", "b__", "ba_"};
const char* const kTypeHints[kPropTypes + 1] = {"", "TPoint", "TPointArray", "TChar", "TMatrix",
                                                "TBezier", "TLeaderPoint", "TString", "TDouble",
                                                "TInteger", "TBoolean", "TBooleanArray"};
const char* const kTypeNames[kPropTypes + 1] = {"",           "Bod",         "Pole bodů",   "Znak",
                                                "Matice",     "Bézierova křivka", "Bod odkazu", "Text",
                                                "Reálné číslo", "Celé číslo", "Logická hodnota",
                                                "Pole logických hodnot"};
constexpr int kKindWall = 32;
constexpr size_t kNodeLimit = 1000000;  // a damaged chain cannot run on for ever

// Null until a source is set; until then no object has a property list.
TObjectPropertySource g_source = nullptr;

// Appends nodes to out depth first, so a record's attributes and children follow it. It keeps
// references to the filter and the list, which must both outlive it.
struct TWalker {
  const TObjectFilter& f;
  std::vector<TObjNode>& out;
  bool Full() const { return out.size() >= kNodeLimit; }
  // Returns the new node's index, which callers pass on as the parent of what lies below. An index
  // stays good when the vector grows, where a pointer to the node would not.
  int Add(const std::string& text, int image, int parent, int code, const TLglAddr& a) {
    out.push_back({text, image, parent, code, a});
    return int(out.size()) - 1;
  }
  // Follows the chain by each record's next address until it is nil, a read fails or a limit is
  // reached; nodes added before that stay in the tree. The guard ends a chain that loops back on
  // itself.
  void Attributes(TLglAddr at, int parent) {
    if (!f.Kind(-5)) return;
    for (int guard = 0; !IsNil(at) && !Full() && guard < 100000; ++guard) {
      TAtrRec a;
      if (!AtrGet(at, a)) return;
      Add(AttributeClassName(a.kind), 1, parent, -5, at);  // the value kind's class name
      at = a.next;
    }
  }
  void Entities(TLglAddr at, int parent, int depth) {
    for (int guard = 0; !IsNil(at) && !Full() && guard < 1000000; ++guard) {
      TEntRec e;
      if (!EntGet(e, at)) return;
      // The range test must come before the filter: the flag array has 44 entries, and kind 40
      // would read index 46. An entity filtered out takes its attributes and children with it.
      if (e.kind >= 1 && e.kind <= kObjKindLast && f.Kind(e.kind)) {
        // Images 0 to 5 belong to the root, attributes, symbols, the symbol group, layers and the
        // layer group, so entity images start at 7 with kind 1.
        const int node = Add(EntityClassName(e.kind), e.kind + 6, parent, e.kind, at);  // the kind's class name
        Attributes(e.firstAtr, node);
        // A wall has its own chain of child entities. The walk starts at depth 0, so walls at
        // depths 0 to 3 open their children and a wall at depth 4 is listed without them; this
        // bounds the recursion if walls refer to each other.
        if (e.kind == kKindWall && depth < 4) Entities(e.wall.firstChild, node, depth + 1);
      }
      // This stands outside the kind test so that a hidden entity still leads on to the next one.
      at = e.next;
    }
  }
};

}  // namespace

// Kinds 12 and 27 are within the range but have no class, so they get the same fallback text as a
// kind outside it.
const char* EntityClassName(int kind) {
  if (kind < 1 || kind > 37 || !kEntityKinds[kind].cls) return "unkonwn";
  return kEntityKinds[kind].cls;
}

const char* AttributeClassName(int kind) { return kind >= 0 && kind <= 8 ? kAttributeClasses[kind] : ""; }

std::string ObjectKindName(int code) {
  switch (code) {
    case -6: return "Drawing";
    case -5: return "Attribut";
    case -4: return "TSymbolDef";
    case -3: return "SymbolDefList";
    case -2: return "TLayer";
    case -1: return "LayerList";
    // Code 0 and codes above 37 also come here and get the fallback of EntityClassName.
    default: return EntityClassName(code);
  }
}

std::string ObjectDisplayName(int code) {
  switch (code) {
    case -6: return "Výkres";
    case -5: return "Atribut";
    case -4: return "Symbol";
    case -3: return "Symboly";
    case -2: return "Hladina";
    case -1: return "Hladiny";
    default: return code >= 1 && code <= 37 && kEntityKinds[code].name ? kEntityKinds[code].name : "Neznámý prvek";
  }
}

bool ObjectKindHasButton(int code) {
  if (code >= -5 && code <= -1) return true;
  // Leaves 31 entity kinds with a button: 37, less the gaps 12 and 27 and the four kinds excluded
  // here by number.
  return code >= 1 && code <= 37 && kEntityKinds[code].cls && code != 15 && code != 26 && code != 29 && code != 30;
}

const char* PropertyTypeCode(int type) { return type >= 1 && type <= kPropTypes ? kTypeCodes[type] : ""; }
const char* PropertyTypeHint(int type) { return type >= 1 && type <= kPropTypes ? kTypeHints[type] : ""; }
const char* PropertyTypeName(int type) { return type >= 1 && type <= kPropTypes ? kTypeNames[type] : ""; }

// The two arrays have no initial values of their own, so they must be filled before the first use.
// Everything is shown at the start.
TObjectFilter::TObjectFilter() {
  std::fill(std::begin(kind), std::end(kind), true);
  std::fill(std::begin(type), std::end(type), true);
}

// The root is present even when no drawing is open; the groups then stay empty. Switching off a
// group's code drops all that would lie under it, while switching off only layers (-2) or symbol
// definitions (-4) leaves an empty group.
std::vector<TObjNode> BuildObjectTree(const TObjectFilter& f) {
  std::vector<TObjNode> out;
  TWalker w{f, out};
  TLglAddr nil;
  // The root and the groups have no record, so they all share this nil address.
  SetNil(nil);
  const int root = w.Add(plat::Utf8ToAnsi(ObjectDisplayName(-6)), 0, -1, -6, nil);
  TOpenDrawing* d = Dwg();
  const bool open = d && d->open;
  if (f.Kind(-1)) {
    const int group = w.Add(plat::Utf8ToAnsi(ObjectDisplayName(-1)), 5, root, -1, nil);
    if (open && f.Kind(-2)) {
      TLglAddr at = d->firstLayer;
      for (int guard = 0; !IsNil(at) && !w.Full() && guard < 100000; ++guard) {
        TLyrRec l;
        // An unreadable layer ends only this loop; the symbol definitions are still listed.
        if (!GetLyr(at, l)) break;
        // Names stored in the drawing are OEM; a node's text is ANSI.
        Str255 name;
        LyrDisplayName(l, name);
        const int node = w.Add(plat::OemToChar(StrStd(name)), 4, group, -2, at);
        w.Attributes(l.firstAtr, node);
        // Every layer or symbol starts at depth 0, so the limit on nested walls counts afresh for
        // each.
        w.Entities(l.firstEnt, node, 0);
        at = l.next;
      }
    }
  }
  if (f.Kind(-3)) {
    const int group = w.Add(plat::Utf8ToAnsi(ObjectDisplayName(-3)), 3, root, -3, nil);
    if (open && f.Kind(-4)) {
      TLglAddr at = SymFirst();
      for (int guard = 0; !IsNil(at) && !w.Full() && guard < 100000; ++guard) {
        TSymRec s;
        if (!SymGet(s, at)) break;
        const int node = w.Add(plat::OemToChar(StrStd(s.name)), 2, group, -4, at);
        w.Attributes(s.firstAtr, node);
        w.Entities(s.firstEnt, node, 0);
        at = s.next;
      }
    }
  }
  return out;
}

void SetObjectPropertySource(TObjectPropertySource source) { g_source = source; }

// The lines are cleared first, so the caller cannot be left with those of the previous object. A
// source that succeeds with an empty list counts as a failure, which lets the dialog hide the
// grid.
bool ObjectPropertyList(int kindCode, const TLglAddr& addr, std::vector<std::string>& lines) {
  lines.clear();
  return g_source && g_source(kindCode, addr, lines) && !lines.empty();
}

// Takes the list by value, because sorting and filtering change it. Sorting compares whole lines
// byte by byte, so capitals come before small letters and the class line can lose its first place.
std::vector<std::pair<std::string, std::string>> PropertyRows(std::vector<std::string> lines,
                                                              const TObjectFilter& f) {
  if (f.sorted) std::sort(lines.begin(), lines.end());
  for (int t = 1; t <= kPropTypes; ++t) {
    if (f.type[t]) continue;
    // With type 8 off the mark is "#d__", and a line such as "Radius#d__=2.5" goes. The hash keeps
    // a code from matching letters inside a name.
    const std::string mark = std::string("#") + kTypeCodes[t];
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(mark) != std::string::npos; }),
                lines.end());
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& l : lines) {
    // In "Radius#d__=2.5" the hash is at 6 and the equals sign at 10, giving "Radius" and "2.5".
    // Only the first equals sign divides, so a value may contain more of them; a line without one
    // gets an empty value.
    const size_t hash = l.find('#'), eq = l.find('=');
    rows.emplace_back(l.substr(0, hash), eq == std::string::npos ? std::string() : l.substr(eq + 1));
  }
  return rows;
}
