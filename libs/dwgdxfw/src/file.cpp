// The DXF file of the writer: header, tables, blocks, entities and objects,
// put together when the drawing is saved.

#include <cmath>
#include <cstdio>
#include <string>

#include "libs/dwgdxfw/src/document.h"
#include "libs/dwgdxfw/include/dxfgroupout.h"

namespace dxfw {
namespace {

// ---- Tables and file ----

class FileOut {
 public:
  // Keeps references to the document and the text, so both must outlive this object. g_ writes
  // into the same string, so groups and text appended directly to text_ stay in order.
  FileOut(Document& d, std::string& text) : d_(d), text_(text), g_(text, d.coding) {}
  bool Modern() const { return d_.version >= 13; }
  // The counter lives in the document, so several FileOut objects on one document never hand out
  // the same handle. Each call uses one up.
  uint32_t H() { return d_.nextHandle++; }

  // Returns the table's handle, which its records then name as their owner in group 330. Below
  // version 13 the handle is still taken but not written.
  uint32_t TableStart(const char* name, int count) {
    uint32_t h = H();
    g_.Str(0, "TABLE");
    g_.Str(2, name);
    if (Modern()) {
      g_.Hex(5, h);
      g_.Hex(330, 0);
      g_.Str(100, "AcDbSymbolTable");
    }
    g_.Int(70, count);
    return h;
  }
  // A handle of 0 means "take a new one". Callers pass their own when something else refers to the
  // record. DIMSTYLE records carry their handle in group 105, not 5, hence handleCode.
  void Record(const char* type, uint32_t table, const char* sub, uint32_t handle = 0, int handleCode = 5) {
    g_.Str(0, type);
    if (Modern()) {
      g_.Hex(handleCode, handle ? handle : H());
      g_.Hex(330, table);
      g_.Str(100, "AcDbSymbolTableRecord");
      g_.Str(100, sub);
    }
  }
  void TableEnd() { g_.Str(0, "ENDTAB"); }

  void Header(const char* version) {
    const TExportHeader& h = d_.header;
    g_.Str(0, "SECTION");
    g_.Str(2, "HEADER");
    g_.Str(9, "$ACADVER");
    g_.Str(1, version);
    // Every version names the code page of its texts.
    g_.Str(9, "$DWGCODEPAGE");
    g_.Str(3, DwgCodePageName(d_.coding.codePage));
    g_.Str(9, "$INSBASE");
    Point(10, 0, 0, 0);
    g_.Str(9, "$EXTMIN");
    Point(10, h.extMin[0], h.extMin[1], h.extMin[2]);
    g_.Str(9, "$EXTMAX");
    Point(10, h.extMax[0], h.extMax[1], h.extMax[2]);
    g_.Str(9, "$LIMMIN");
    g_.Real(10, h.limMinX);
    g_.Real(20, h.limMinY);
    g_.Str(9, "$LIMMAX");
    g_.Real(10, h.limMaxX);
    g_.Real(20, h.limMaxY);
    g_.Str(9, "$ELEVATION");
    g_.Real(40, h.elevation);
    g_.Str(9, "$THICKNESS");
    g_.Real(40, h.thickness);
    // Values outside 1 to 5, including 0, fall back to 2, decimal units.
    int lunits = h.unitDisplay >= 1 && h.unitDisplay <= 5 ? h.unitDisplay : 2;
    g_.Str(9, "$LUNITS");
    g_.Int(70, lunits);
    int ms = h.measureSystem;
    bool metric = ms == 3 || ms == 6 || ms == 7 || ms == 8 || ms == 9;
    // The units of the file in every version: readers skip a header
    // variable they do not know, and without them an R12 or R13 file of an
    // inch drawing came back as millimetres.
    g_.Str(9, "$MEASUREMENT");
    g_.Int(70, metric ? 1 : 0);
    g_.Str(9, "$INSUNITS");
    // A measureSystem of 7 gives 4 (millimetres), 6 gives 5 (centimetres), and 3, 8 or 9 give 6
    // (metres). Whatever is not metric is written as 1, inches.
    g_.Int(70, ms == 7 ? 4 : ms == 6 ? 5 : metric ? 6 : 1);
    if (Modern()) {
      g_.Str(9, "$HANDSEED");
      // The final seed is known only once all sections are written. BuildFile searches for these
      // exact digits, so the two places must change together.
      g_.Hex(5, 0x7FFFFFF0u);  // replaced below
    }
    g_.Str(0, "ENDSEC");
  }
  void Point(int code, double x, double y, double z) {
    g_.Real(code, x);
    g_.Real(code + 10, y);
    g_.Real(code + 20, z);
  }

  void Tables() {
    const TExportHeader& hd = d_.header;
    g_.Str(0, "SECTION");
    g_.Str(2, "TABLES");
    // View port
    uint32_t t = TableStart("VPORT", 1);
    Record("VPORT", t, "AcDbViewportTableRecord");
    g_.Str(2, "*ACTIVE");
    g_.Int(70, 0);
    g_.Real(10, 0);
    g_.Real(20, 0);
    g_.Real(11, 1);
    g_.Real(21, 1);
    g_.Real(12, hd.viewCentre[0]);
    g_.Real(22, hd.viewCentre[1]);
    // An empty view would have no height, so zero or less becomes 1.
    g_.Real(40, hd.viewHeight > 0 ? hd.viewHeight : 1);
    g_.Real(41, 1.5);
    TableEnd();
    // Line types
    t = TableStart("LTYPE", int(d_.lineTypes.size()));
    for (const LineType& lt : d_.lineTypes) {
      Record("LTYPE", t, "AcDbLinetypeTableRecord");
      g_.Str(2, lt.name);
      g_.Int(70, 0);
      g_.Str(3, lt.description);
      g_.Int(72, 65);
      // A shape line type is written as a pattern with one element, as long as the shape scale,
      // and its dashes are skipped. Version 12 has no such elements and gets the plain dash list
      // below instead.
      if (lt.shapeNumber > 0 && Modern()) {
        const TextStyle* st = FindName(d_.styles, ShapeStyleName(lt.shapeFile));
        double len = lt.shapeScale > 0 ? lt.shapeScale : 1;
        g_.Int(73, 1);
        g_.Real(40, len);
        g_.Real(49, len);
        g_.Int(74, 4);
        g_.Int(75, lt.shapeNumber);
        // The style's handle was fixed when AddStyle made it, so it can be named here although the
        // STYLE table comes later. It is 0 if no style has that name.
        g_.Hex(340, st ? st->handle : 0);
        g_.Real(46, len);
        g_.Real(50, 0);
        g_.Real(44, 0);
        g_.Real(45, 0);
        continue;
      }
      double total = 0;
      // Gaps are negative, so the pattern length adds absolute values: dashes 5 and -2 give a
      // length of 7, while group 49 keeps the signs.
      for (double dash : lt.dashes) total += std::fabs(dash);
      g_.Int(73, int(lt.dashes.size()));
      g_.Real(40, total);
      for (double dash : lt.dashes) {
        g_.Real(49, dash);
        if (Modern()) g_.Int(74, 0);
      }
    }
    TableEnd();
    // Layers
    t = TableStart("LAYER", int(d_.layers.size()));
    for (const Layer& l : d_.layers) {
      Record("LAYER", t, "AcDbLayerTableRecord");
      g_.Str(2, l.name);
      g_.Int(70, 0);
      int c = l.colour >= 1 && l.colour <= 255 ? l.colour : 7;
      // A negative colour switches the layer off: a hidden layer of colour 3 is written as -3.
      // Colours outside 1 to 255 have become 7 by now, so the sign always has a number to act on.
      g_.Int(62, l.visible ? c : -c);
      g_.Str(6, "CONTINUOUS");
    }
    TableEnd();
    // Text styles
    t = TableStart("STYLE", int(d_.styles.size()));
    for (const TextStyle& s : d_.styles) {
      Record("STYLE", t, "AcDbTextStyleTableRecord", s.handle);
      // Shape files are entered without a name and with flag 1. The SHAPE_ name serves only for
      // lookups inside the document.
      g_.Str(2, s.shapeFile ? std::string() : s.name);
      g_.Int(70, s.shapeFile ? 1 : 0);
      g_.Real(40, 0);
      g_.Real(41, 1);
      g_.Real(50, 0);
      g_.Int(71, 0);
      g_.Real(42, 1);
      g_.Str(3, s.font);
      g_.Str(4, "");
    }
    TableEnd();
    t = TableStart("VIEW", 0);
    TableEnd();
    t = TableStart("UCS", 0);
    TableEnd();
    t = TableStart("APPID", 1);
    Record("APPID", t, "AcDbRegAppTableRecord");
    g_.Str(2, "ACAD");
    g_.Int(70, 0);
    TableEnd();
    // Dimension styles
    t = TableStart("DIMSTYLE", int(d_.dimStyles.size()));
    if (Modern()) g_.Str(100, "AcDbDimStyleTable");
    for (const DimStyle& ds : d_.dimStyles) {
      Record("DIMSTYLE", t, "AcDbDimStyleTableRecord", ds.handle, 105);
      DimStyleFields(ds);
    }
    TableEnd();
    if (Modern()) {
      // The two extra records are model and paper space, which are not in d_.blocks. The record
      // handles written here are the ones BlockSection names as owners.
      t = TableStart("BLOCK_RECORD", int(2 + d_.blocks.size()));
      Record("BLOCK_RECORD", t, "AcDbBlockTableRecord", d_.modelRecord);
      g_.Str(2, "*Model_Space");
      Record("BLOCK_RECORD", t, "AcDbBlockTableRecord", d_.paperRecord);
      g_.Str(2, "*Paper_Space");
      for (const auto& b : d_.blocks) {
        Record("BLOCK_RECORD", t, "AcDbBlockTableRecord", b->recordHandle);
        g_.Str(2, b->name);
      }
      TableEnd();
    }
    g_.Str(0, "ENDSEC");
  }

  void DimStyleFields(const DimStyle& ds) {
    const TExportDimStyle& s = ds.s;
    g_.Str(2, ds.name);
    g_.Int(70, 0);
    g_.Real(41, s.arrowSize);
    g_.Real(42, s.exo);
    g_.Real(43, s.dli);
    g_.Real(44, s.exe);
    g_.Real(47, s.tolPlus);
    g_.Real(48, s.tolMinus);
    g_.Real(140, s.textHeight > 0 ? s.textHeight : 1);
    g_.Real(147, s.textGap);
    g_.Int(71, s.tol ? 1 : 0);
    g_.Int(72, s.lim ? 1 : 0);
    g_.Int(73, s.tih ? 1 : 0);
    // Only the low byte counts: 0x0100 gives 0, 0x0101 gives 1.
    g_.Int(74, (s.toh & 0xFF) ? 1 : 0);
    g_.Int(75, s.se1 ? 1 : 0);
    g_.Int(76, s.se2 ? 1 : 0);
    g_.Int(77, s.tad ? 1 : 0);
    // Colours outside 0 to 256 become 1; both limits are kept.
    auto colour = [](int c) { return c >= 0 && c <= 256 ? c : 1; };
    g_.Int(176, colour(s.lineColour));
    g_.Int(177, colour(s.lineColour));
    g_.Int(178, colour(s.textColour));
    // Kinds 2 and 4 pass through and all others become 3. The group is left out before version
    // 2000.
    if (d_.version >= 2000) g_.Int(277, s.unitKind == 2 ? 2 : s.unitKind == 4 ? 4 : 3);
  }

  void BlockSection() {
    g_.Str(0, "SECTION");
    g_.Str(2, "BLOCKS");
    if (Modern()) {
      // A null block has no body. The model's entities go into the ENTITIES section instead.
      OneBlock("*Model_Space", d_.modelRecord, nullptr);
      OneBlock("*Paper_Space", d_.paperRecord, nullptr);
    }
    for (const auto& b : d_.blocks) OneBlock(b->name, b->recordHandle, b.get());
    g_.Str(0, "ENDSEC");
  }
  // BLOCK and ENDBLK open alike: handle, owner record, layer "0", marker.
  void BlockMark(const char* type, uint32_t handle, uint32_t record, const char* marker) {
    g_.Str(0, type);
    if (Modern()) {
      g_.Hex(5, handle);
      g_.Hex(330, record);
      g_.Str(100, "AcDbEntity");
    }
    g_.Str(8, "0");
    if (Modern()) g_.Str(100, marker);
  }
  void OneBlock(const std::string& name, uint32_t record, const Block* b) {
    BlockMark("BLOCK", b ? b->handle : H(), record, "AcDbBlockBegin");
    g_.Str(2, name);
    // Flag 1 marks an anonymous block: "*D1" gets 1, while the two space blocks and ordinary names
    // get 0.
    g_.Int(70, name[0] == '*' && name != "*Model_Space" && name != "*Paper_Space" ? 1 : 0);
    Point(10, 0, 0, 0);
    g_.Str(3, name);
    g_.Str(1, "");
    // The body is finished DXF text and is copied as it stands, between the BLOCK and ENDBLK
    // groups.
    if (b) text_.append(b->body);
    BlockMark("ENDBLK", b ? b->endHandle : H(), record, "AcDbBlockEnd");
  }

  // Writes a root dictionary whose one entry points to an empty group dictionary; the 350 and 330
  // handles must agree. There is no version test here, so BuildFile calls it only from version 13
  // on.
  void Objects() {
    g_.Str(0, "SECTION");
    g_.Str(2, "OBJECTS");
    uint32_t root = H(), groups = H();
    g_.Str(0, "DICTIONARY");
    g_.Hex(5, root);
    g_.Hex(330, 0);
    g_.Str(100, "AcDbDictionary");
    g_.Str(3, "ACAD_GROUP");
    g_.Hex(350, groups);
    g_.Str(0, "DICTIONARY");
    g_.Hex(5, groups);
    g_.Hex(330, root);
    g_.Str(100, "AcDbDictionary");
    g_.Str(0, "ENDSEC");
  }

 private:
  Document& d_;
  std::string& text_;
  GroupOut g_;
};

}  // namespace

// Tables finds the style of a shape line type by this name; upper case makes the spelling of the
// file name irrelevant.
std::string ShapeStyleName(const std::string& file) { return "SHAPE_" + Upper(file); }

const char* VersionText(int version) {
  switch (version) {
    case 12: return "AC1009";
    case 13: return "AC1012";
    case 14: return "AC1014";
    case 2000: return "AC1015";
    default: return nullptr;
  }
}


// An existing style keeps its handle and shape flag, and only a font that is not empty replaces
// its own. The reference returned is the entry in d.styles itself.
TextStyle& AddStyle(Document& d, const std::string& name, const std::string& font, bool shape) {
  if (TextStyle* s = FindName(d.styles, name)) {
    if (!font.empty()) s->font = font;
    return *s;
  }
  d.styles.push_back({name, font.empty() ? "txt" : font, shape, d.nextHandle++});
  return d.styles.back();
}


// Names the entities use but no table holds get a plain entry, so that
// every reference in the file resolves.
void CompleteTables(Document& d) {
  // Has to run before Tables, which writes the entry counts ahead of the entries. A name used
  // twice is added once, since the second lookup finds the new entry.
  for (const std::string& l : d.usedLayers)
    if (!FindName(d.layers, l)) d.layers.push_back({l, 7, true});
  // A missing line type gets no dashes and so draws as a continuous line.
  for (const std::string& lt : d.usedLineTypes)
    if (!FindName(d.lineTypes, lt)) d.lineTypes.push_back({lt, lt, {}, 0, {}, 1});
  for (const std::string& s : d.usedStyles)
    if (!FindName(d.styles, s)) AddStyle(d, s, "txt", false);
}


// Changes the document: missing table entries are added and handles are used up.
std::string BuildFile(Document& d) {
  CompleteTables(d);
  std::string out;
  out.reserve(d.model.size() + 65536);
  FileOut f(d, out);
  f.Header(VersionText(d.version));
  // Tables and blocks are built in strings of their own and then joined in file order. All the
  // writers draw handles from d, so the numbers run on across them.
  std::string tables;
  FileOut ft(d, tables);
  ft.Tables();
  std::string blocks;
  FileOut fb(d, blocks);
  fb.BlockSection();
  out += tables;
  out += blocks;
  GroupOut g(out, d.coding);
  g.Str(0, "SECTION");
  g.Str(2, "ENTITIES");
  out += d.model;
  g.Str(0, "ENDSEC");
  // Takes two more handles, so it must come before the seed is filled in.
  if (d.version >= 13) f.Objects();
  g.Str(0, "EOF");
  // The handle seed: above every handle given out.
  if (d.version >= 13) {
    char seed[16];
    std::snprintf(seed, sizeof seed, "%X", d.nextHandle);
    // The first match is the header's, as the header is written first. With nextHandle at 0x1A3
    // the eight digits shrink to "1A3".
    size_t at = out.find("7FFFFFF0");
    if (at != std::string::npos) out.replace(at, 8, seed);
  }
  return out;
}


}  // namespace dxfw
