// The DXF reader through its entries: the drawings written by ezdxf
// (tests/data/make_fixtures.py) read entity by entity in R12 and R2000,
// ASCII and binary; scaling and moving; the tables and lists; DWG and
// hostile files refused with a text naming the bound; the shared library
// bound by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include <numbers>

#include "libs/dwgdxfr/dwgdxfr.h"
#include "libs/dwgdxfr/dxfpairs.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

namespace {


// Builds the strings the reader's entries take: a length byte, the text, a closing zero. The
// length counts the zero too, so "LEAF" becomes 5, L, E, A, F, 0. One byte holds the length, so
// the text may have at most 254 characters. Strings the reader gives back, such as those of
// GetLtypeSeg and GetStyleFont, count the text alone.
std::string Pascal(const std::string& s) {
  std::string p(1, static_cast<char>(s.size() + 1));
  p += s;
  p += '\0';
  return p;
}

std::string Data(const char* name) { return std::string(AD_TEST_DATA_DIR) + "/" + name; }

// Joins the chunks of a long text in list order; a null list gives an empty string.
std::string Text(const TDwgTextChunk* c) {
  std::string s;
  for (; c; c = c->next) s += c->text;
  return s;
}

// Works on any list linked by next; a null list counts 0, so a missing list shows as a wrong count
// rather than a crash.
template <class T>
int Count(const T* n) {
  int k = 0;
  for (; n; n = n->next) ++k;
  return k;
}

// One open file: the records of model space, kept until CloseAll.
struct Session {
  // Owned here: each record is given back with FreeEntity in the destructor, so pointers from Nth
  // are good only while the Session lives.
  std::vector<TDwgReaderEntity*> ents;
  int32_t rc = 0;
  char error[DWGDXF_ERROR_ROOM] = {};
  // Runs the whole order of calls: open, factor, header, move, blocks, space, then GetEntity until
  // it answers null. Only EXPECT can be used, as the ASSERT macros of gtest return from the
  // function and don't compile in a constructor; callers therefore check rc themselves.
  explicit Session(const std::string& file, float factor = 1.0f, const double* move = nullptr) {
    // Blanks are put around the path on purpose: the reader has to take them off before it opens
    // the file.
    std::string name = Pascal("  " + file + " ");
    rc = InitAcad(name.c_str(), Pascal("").c_str(), error);
    // Only -1 means refused. Any other answer, a kind of damage included, leaves a file open that
    // can be read on. After a refusal ents stays empty, so a test must assert rc before it takes
    // ents[0].
    if (rc == -1) return;
    SetDxfFactor(factor);
    TDwgHeaderInfo h{};
    EXPECT_GE(ReadHeaderInfo(error, &h), 0);
    if (move) SetMoveVec(move[0], move[1], move[2]);
    int16_t status = 0;
    ReadBlocks(&status);
    EXPECT_EQ(ReadSpace(Pascal("*MODEL_SPACE").c_str(), error), 0);
    while (TDwgReaderEntity* e = GetEntity(&status)) ents.push_back(e);
  }
  // Runs after a refusal as well, so CloseAll must bear being called when InitAcad answered -1.
  // The records go back before the file they came from is closed.
  ~Session() {
    for (auto* e : ents) FreeEntity(e);
    CloseAll(error);
  }
  std::vector<int> Codes() const {
    std::vector<int> c;
    for (auto* e : ents) c.push_back(e->code);
    return c;
  }
  // Finds the record number n, from 0, among those with this code. The count falls only on a
  // match, because && skips n-- for other codes: with n = 1 the first match compares 1 with 0 and
  // passes on, the second compares 0 and is returned. Too few matches give null, which most
  // callers dereference unchecked.
  const TDwgReaderEntity* Nth(int code, int n = 0) const {
    for (auto* e : ents)
      if (e->code == code && n-- == 0) return e;
    return nullptr;
  }
};

// Takes three floats in a row. The tolerance is absolute and leaves room for the rounding of
// doubles into floats.
void ExpectPt(const float* p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-4);
  EXPECT_NEAR(p[1], y, 1e-4);
  EXPECT_NEAR(p[2], z, 1e-4);
}

// The parameter is the name of a drawing in the data directory. Its beginning also decides which
// expectations apply, so a new drawing of the newer kind must be named r2000 something.
class Fixture : public ::testing::TestWithParam<const char*> {};

// Every drawing: the kinds both versions hold.
TEST_P(Fixture, CommonKindsEntityByEntity) {
  Session s(Data(GetParam()));
  ASSERT_NE(s.rc, -1) << s.error;
  bool modern = std::string(GetParam()).find("r2000") == 0;
  // The codes in file order. A polyline is not one record but a run: 19 opens it, one 20 follows
  // for each vertex, 17 ends it. The 2 x 3 mesh therefore takes 1 + 6 + 1 = 8 records.
  std::vector<int> head = {1, 1, 2, 3, 8, 7, 11, 22,
                           19, 20, 20, 20, 17,                  // closed 2D polyline
                           19, 20, 20, 20, 17,                  // 3D polyline
                           19, 20, 20, 20, 20, 20, 20, 17,      // 2 x 3 mesh
                           19, 20, 20, 20, 20, 17,              // polyface: 3 points, 1 face
                           14, 14, 15};
  std::vector<int> codes = s.Codes();
  // Must stop the test here: with fewer codes than head, begin() + head.size() below would point
  // past the end.
  ASSERT_GE(codes.size(), head.size());
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + head.size()), head);

  const TDwgReaderEntity* l = s.ents[0];
  ExpectPt(l->u.line.p1, 0, 0, 5);
  ExpectPt(l->u.line.p2, 10, 0, 5);
  EXPECT_FLOAT_EQ(l->thickness, 3);
  EXPECT_STREQ(l->layer, "WALLS");
  EXPECT_EQ(l->color, 3);  // by layer
  EXPECT_STREQ(l->lineType, "DASHED");
  EXPECT_EQ(s.ents[1]->color, 1);
  EXPECT_STREQ(s.ents[1]->lineType, "CONTINUOUS");
  ExpectPt(s.Nth(2)->u.point.pt, 7, 8, 9);

  const TDwgReaderEntity* c = s.Nth(3);
  ExpectPt(c->extrusion, 0, 0, -1);
  ExpectPt(c->u.circle.center, 2, 3, 0);
  EXPECT_FLOAT_EQ(c->u.circle.radius, 4);
  const TDwgReaderEntity* a = s.Nth(8);
  // DXF gives arc angles in degrees, the reader hands them over in radians: 30 degrees is pi / 6
  // and 120 degrees is 2 pi / 3.
  EXPECT_NEAR(a->u.arc.startAngle, std::numbers::pi / 6, 1e-6);
  EXPECT_NEAR(a->u.arc.endAngle, 2 * std::numbers::pi / 3, 1e-6);

  const TDwgReaderEntity* t = s.Nth(7);
  // The control code %%c, AutoCAD's diameter sign, is passed on as written; turning it into a sign
  // is left to the caller.
  EXPECT_EQ(Text(t->u.text.text), "Ab%%c50");
  EXPECT_FLOAT_EQ(t->u.text.height, 2.5);
  EXPECT_NEAR(t->u.text.rotation, std::numbers::pi / 2, 1e-6);
  ExpectPt(t->u.text.pt, 3, 4, 0);
  EXPECT_STREQ(t->u.text.style, "STANDARD");

  ExpectPt(s.Nth(11)->u.face.corners[3], 1, 1, 0);
  const TDwgReaderEntity* f = s.Nth(22);
  // A bit mask as in DXF, one bit for each edge from the first: 2 hides the second edge only.
  EXPECT_EQ(f->u.face.invisibleEdges, 2);
  ExpectPt(f->u.face.corners[2], 1, 1, 1);

  // The flags are DXF bits (1 closed, 8 a 3D polyline, 16 a mesh), so each is masked out and other
  // bits may be set beside it.
  EXPECT_EQ(s.Nth(19, 0)->u.polyline.flags & 1, 1);
  EXPECT_EQ(s.Nth(19, 1)->u.polyline.flags & 8, 8);
  // Vertices are numbered through all polylines: 0 to 2 belong to the first, 3 to 5 to the second,
  // so 5 is the last vertex of the 3D polyline.
  ExpectPt(s.Nth(20, 5)->u.vertex.pt, 2, 0, 3);
  const TDwgReaderEntity* mesh = s.Nth(19, 2);
  EXPECT_EQ(mesh->u.polyline.flags & 16, 16);
  EXPECT_EQ(mesh->u.polyline.m, 2);
  EXPECT_EQ(mesh->u.polyline.n, 3);
  // Before it come 3 + 3 + 6 vertices of the first three polylines and the 3 points of the
  // polyface, so number 15 is the face itself. A face has bit 128 set and names its corners by
  // index.
  const TDwgReaderEntity* face = s.Nth(20, 15);
  EXPECT_EQ(face->u.vertex.flags & 128, 128);
  EXPECT_EQ(face->u.vertex.indexCount, 3);
  // Indices count from 1. DXF makes an index negative to hide the edge that starts there, hence
  // the abs in the next check.
  EXPECT_EQ(face->u.vertex.index[0], 1);
  EXPECT_EQ(std::abs(face->u.vertex.index[2]), 3);

  // Nested, rotated, scaled and mirrored references share the block lists.
  const TDwgReaderEntity* nest = s.Nth(14, 0);
  EXPECT_STREQ(nest->u.insert.block, "NEST");
  ExpectPt(nest->u.insert.pt, 100, 100, 0);
  EXPECT_NEAR(nest->u.insert.rotation, std::numbers::pi / 6, 1e-6);
  ASSERT_NE(nest->u.insert.entities, nullptr);
  const TDwgReaderEntity& inner = nest->u.insert.entities->entity;
  // The code tells which member of u holds the record, so it is asserted before u.insert is read.
  ASSERT_EQ(inner.code, DWGDXF_INSERT);
  EXPECT_FLOAT_EQ(inner.u.insert.scale[0], 2);
  EXPECT_NEAR(inner.u.insert.rotation, std::numbers::pi / 4, 1e-6);
  ASSERT_NE(inner.u.insert.entities, nullptr);
  EXPECT_EQ(inner.u.insert.entities->entity.code, DWGDXF_CIRCLE);
  EXPECT_EQ(inner.u.insert.entities->next->entity.code, DWGDXF_ATTDEF);
  EXPECT_EQ(nest->u.insert.entities->next->entity.code, DWGDXF_LINE);
  const TDwgReaderEntity* mirror = s.Nth(14, 1);
  EXPECT_FLOAT_EQ(mirror->u.insert.scale[0], -1);
  EXPECT_FLOAT_EQ(mirror->u.insert.scale[1], 3);
  // The very same list, not an equal copy. One reference is turned by pi / 4 with a scale of 2,
  // the other mirrored with scales -1 and 3, so the shared entities can carry neither: they stand
  // in the block's own coordinates and the caller applies the insert's point, scale and rotation.
  EXPECT_EQ(mirror->u.insert.entities, inner.u.insert.entities);
  const TDwgReaderEntity* att = s.Nth(15);
  EXPECT_EQ(Text(att->u.text.text), "value");
  EXPECT_STREQ(att->u.text.tag, "TAG");
  EXPECT_EQ(att->u.text.visible, 1);
  float base[3];
  EXPECT_EQ(ReadBlockBase(base, Pascal("LEAF").c_str()), 0);
  ExpectPt(base, 1, 1, 0);

  // The list is built for the caller, who gives it back with FreeLayerMem; line types, fonts and
  // hatch patterns each have a free call of their own.
  TDwgLayerNode* layers = nullptr;
  ASSERT_EQ(GetAcadLayers(&layers), 0);
  bool sawOff = false, sawWalls = false;
  for (auto* n = layers; n; n = n->next) {
    // Layers are looked for by name, so their order in the list doesn't matter. A layer that is
    // off keeps its plain colour 5, with the state in a field of its own.
    if (!std::strcmp(n->name, "OFF")) sawOff = n->on == 0 && n->color == 5;
    if (!std::strcmp(n->name, "WALLS")) sawWalls = n->on == 1 && n->color == 3;
  }
  EXPECT_TRUE(sawOff);
  EXPECT_TRUE(sawWalls);
  FreeLayerMem(layers);
  TDwgLineTypeNode* lts = nullptr;
  ASSERT_EQ(GetAcadLineTypes(&lts), 0);
  EXPECT_GT(Count(lts), 0);
  FreeLineTypeMem(lts);
  char seg[256] = {};
  GetLtypeSeg(Pascal("DASHED").c_str(), seg);
  EXPECT_GT(seg[0], 0);
  // The first byte is the length and the text follows it. The text starts with "A," and the dash
  // lengths come after.
  EXPECT_EQ(std::string(seg + 1, seg[0]).substr(0, 2), "A,");

  // No extents in the header: those of the entities.
  float lo[3], hi[3];
  // The second argument picks the corner: 1 the lower, 2 the upper.
  ASSERT_EQ(GetMinMax(lo, 1), 0);
  ASSERT_EQ(GetMinMax(hi, 2), 0);
  EXPECT_LE(lo[0], 0);
  EXPECT_GE(hi[0], 100);
  // The checks above would also accept an absurdly large corner; this one bounds it from above.
  EXPECT_LT(hi[1], 1e6);
  char font[256] = {};
  GetStyleFont(Pascal("STANDARD").c_str(), font);
  EXPECT_EQ(std::string(font + 1, font[0]), "txt");
  TDwgFontNode* fonts = GetFontList();
  ASSERT_NE(fonts, nullptr);
  EXPECT_STREQ(fonts->name, "txt");
  FreeFontList(fonts);
  // Another space can be read on the same open file: ReadSpace starts the walk of GetEntity anew.
  // An empty space still answers 0 and shows only in the first GetEntity being null, while an
  // unknown one answers -1.
  EXPECT_EQ(ReadSpace(Pascal("*PAPER_SPACE").c_str(), s.error), 0);
  EXPECT_EQ(GetEntity(nullptr), nullptr);  // nothing drawn there
  EXPECT_EQ(ReadSpace(Pascal("*NO_SPACE").c_str(), s.error), -1);

  // The R12 drawings end with the common kinds, so equal sizes prove that nothing was added behind
  // them.
  if (!modern) {
    EXPECT_EQ(codes.size(), head.size());
    return;
  }
  std::vector<int> tail(codes.begin() + head.size(), codes.end());
  // The associative hatch comes with its polyline, not as a record.
  EXPECT_EQ(tail, (std::vector<int>{5, 6, 6, 1500, 28, 1501, 1501, 31, 23, 1500}));
  const TDwgReaderEntity* el = s.Nth(5);
  // The major axis is a vector from the centre, and the ratio gives the minor one: 4 * 0.5 = 2.
  // The end is a parameter in radians, so pi stops halfway round.
  ExpectPt(el->u.ellipse.majorAxis, 4, 0, 0);
  EXPECT_FLOAT_EQ(el->u.ellipse.ratio, 0.5);
  EXPECT_NEAR(el->u.ellipse.endParam, std::numbers::pi, 1e-6);
  const TDwgReaderEntity* fit = s.Nth(6, 0);
  EXPECT_EQ(fit->u.spline.count, 4);
  // The points lie flat, three floats each, so + 9 is the fourth and last of the four fit points.
  ExpectPt(fit->u.spline.points + 9, 4, 4, 0);
  const TDwgReaderEntity* ctrl = s.Nth(6, 1);
  // The sign of count tells the two forms apart: positive for fit points, negative for control
  // points, which come with knots. Code that loops over the points has to take the sign off first.
  EXPECT_LT(ctrl->u.spline.count, 0);
  EXPECT_GT(ctrl->u.spline.knotCount, 0);
  const TDwgReaderEntity* lw = s.Nth(1500);
  EXPECT_EQ(lw->u.lwpolyline.flags & 1, 1);
  EXPECT_FLOAT_EQ(lw->u.lwpolyline.elevation, 2);
  ASSERT_EQ(Count(lw->u.lwpolyline.vertices), 3);
  // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that starts
  // at its vertex: 0.5 is an arc of about 106 degrees, 0 would be a straight line.
  EXPECT_FLOAT_EQ(lw->u.lwpolyline.vertices->bulge, 0.5);
  EXPECT_FLOAT_EQ(lw->u.lwpolyline.vertices->next->x, 4);
  const TDwgReaderEntity* mt = s.Nth(28);
  // The formatting codes of MTEXT (\\P for a new paragraph, \\C for a colour, braces for their
  // reach) are handed over untouched.
  EXPECT_EQ(Text(mt->u.mtext.text), "Line one\\Pline {\\C1;red} two");
  EXPECT_EQ(mt->u.mtext.hJust, 1);
  EXPECT_EQ(mt->u.mtext.vJust, 2);
  EXPECT_FLOAT_EQ(mt->u.mtext.refWidth, 30);
  EXPECT_FLOAT_EQ(mt->u.mtext.height, 2);
  const TDwgReaderEntity* pat = s.Nth(1501, 0);
  EXPECT_STREQ(pat->u.hatch.pattern.name, "ANSI31");
  EXPECT_NEAR(pat->u.hatch.pattern.angle, std::numbers::pi / 4, 1e-6);
  EXPECT_FLOAT_EQ(pat->u.hatch.pattern.scale, 2);
  EXPECT_EQ(pat->color, 2);
  // A boundary drawn as a polyline is one edge that carries all its vertices, while the solid
  // hatch below has one edge for each piece of its path.
  ASSERT_EQ(Count(pat->u.hatch.edges), 1);
  EXPECT_EQ(pat->u.hatch.edges->kind, DWGDXF_EDGE_POLYLINE);
  EXPECT_EQ(pat->u.hatch.edges->u.polyline.flags, 1);
  EXPECT_EQ(Count(pat->u.hatch.edges->u.polyline.vertices), 3);
  const TDwgReaderEntity* sol = s.Nth(1501, 1);
  EXPECT_STREQ(sol->u.hatch.pattern.name, "SOLID");
  std::vector<int> kinds;
  // The edges must keep the order of the path, because the checks below reach the arc, the ellipse
  // and the spline by stepping through next.
  for (auto* e = sol->u.hatch.edges; e; e = e->next) kinds.push_back(e->kind);
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3}));
  const TDwgHatchEdge* arc = sol->u.hatch.edges->next;
  ExpectPt(arc->u.arc.center, 10, 5, 0);
  EXPECT_FLOAT_EQ(arc->u.arc.radius, 5);
  // Only the sweep is compared, so the arc may start at any equivalent angle.
  EXPECT_NEAR(arc->u.arc.endAngle - arc->u.arc.startAngle, std::numbers::pi, 1e-5);
  EXPECT_FLOAT_EQ(arc->next->u.ellipse.ratio, 0.5);
  // All four edges are of the one path; the spline (degree 2 through
  // (0, 10), (-2, 5), (0, 0)) comes as points of its curve, halfway at (-1, 5).
  for (auto* e = sol->u.hatch.edges; e; e = e->next) EXPECT_EQ(e->loop, 0);
  const TDwgHatchEdge* spline = arc->next->next;
  ASSERT_EQ(Count(spline->u.polyline.vertices), 9);
  const TDwgLwVertex* mid = spline->u.polyline.vertices;
  // Four steps from the first of nine points reach the middle one. With the three points as
  // controls, their weights halfway are 1/4, 1/2 and 1/4: x = 0.5 * -2 = -1, and y = 0.25 * 10 +
  // 0.5 * 5 = 5.
  for (int i = 0; i < 4; ++i) mid = mid->next;
  EXPECT_NEAR(mid->x, -1, 1e-5);
  EXPECT_NEAR(mid->y, 5, 1e-5);
  // Patterns are listed once per name: ANSI31 is used by the hatch above and also by the
  // associative one, yet counts once.
  TDwgHatchNode* hl = GetHatchList();
  EXPECT_EQ(Count(hl), 2);  // ANSI31 and SOLID
  FreeHatchList(hl);
  const TDwgReaderEntity* ml = s.Nth(31);
  EXPECT_EQ(ml->u.mline.vertexCount, 3);
  // Each of the 2 elements has its own line through the 3 vertices: 3 * 2 = 6 points, and 2
  // stretches between vertices * 2 = 4 segments.
  EXPECT_EQ(ml->u.mline.elements, 2);
  EXPECT_EQ(Count(ml->u.mline.points), 6);
  EXPECT_EQ(Count(ml->u.mline.segments), 4);
  const TDwgReaderEntity* dim = s.Nth(23);
  EXPECT_EQ(dim->u.dim.kind, 0);
  // A dimension brings its drawn lines and text as a list, like an insert does.
  ASSERT_NE(dim->u.dim.entities, nullptr);
  ExpectPt(dim->u.dim.def1, 0, 0, 0);
  ExpectPt(dim->u.dim.def2, 10, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Drawings, Fixture,
                         ::testing::Values("r12.dxf", "r12_bin.dxf", "r2000.dxf", "r2000_bin.dxf"));

TEST(DwgDxfReader, ScalesAndMovesWhatItHandsOver) {
  const double move[3] = {1, 2, 3};
  Session s(Data("r2000.dxf"), 10.0f, move);
  ASSERT_NE(s.rc, -1) << s.error;
  const TDwgReaderEntity* l = s.ents[0];
  // Scaled first, then moved, and the move itself is not scaled: (0, 0, 5) * 10 + (1, 2, 3) = (1,
  // 2, 53). The other order would give 80 for z.
  ExpectPt(l->u.line.p1, 1, 2, 53);
  ExpectPt(l->u.line.p2, 101, 2, 53);
  // Lengths are scaled but not moved: thickness 3 becomes 30 and the radius 4 becomes 40.
  EXPECT_FLOAT_EQ(l->thickness, 30);
  EXPECT_FLOAT_EQ(s.Nth(3)->u.circle.radius, 40);
  double back[3];
  GetMoveVec(back);
  EXPECT_EQ(back[2], 3);
  float base[3];
  ReadBlockBase(base, Pascal("LEAF").c_str());
  // A block's base goes the same way as points do: (1, 1, 0) * 10 + (1, 2, 3) = (11, 12, 3).
  ExpectPt(base, 11, 12, 3);
}

// Ties are given for the polyline just handed over, once.
TEST(DwgDxfReader, AssociativeHatchComesWithItsPolyline) {
  // Makes the calls itself instead of using Session, because the tie has to be asked for between
  // one GetEntity and the next, and Session reads all records in one go.
  for (const char* file : {"r2000.dxf", "r2000_bin.dxf"}) {
    SCOPED_TRACE(file);
    char error[DWGDXF_ERROR_ROOM] = {};
    ASSERT_NE(InitAcad(Pascal(Data(file)).c_str(), Pascal("").c_str(), error), -1) << error;
    int16_t status = 0;
    ReadBlocks(&status);
    ASSERT_EQ(ReadSpace(Pascal("*MODEL_SPACE").c_str(), error), 0);
    std::vector<int> tiedAfter;
    while (TDwgReaderEntity* e = GetEntity(&status)) {
      // Asked after every record, so the test also sees that no other kind of record brings a
      // hatch.
      TDwgAssocHatch* h = hasAssociativeHatch();
      if (h) {
        tiedAfter.push_back(e->code);
        EXPECT_EQ(Count(h), 1);
        EXPECT_STREQ(h->pattern->name, "ANSI31");
        EXPECT_FLOAT_EQ(h->pattern->scale, 3);
        EXPECT_FLOAT_EQ(h->elevation, 1.5);
        EXPECT_EQ(h->header->color, 5);
        EXPECT_STREQ(h->header->layer, "WALLS");
        // The first call took the hatch over, so a second finds none. What was taken belongs to
        // the caller, who gives it back with FreeLwHatch.
        EXPECT_EQ(hasAssociativeHatch(), nullptr);
        FreeLwHatch(h);
      }
      FreeEntity(e);
    }
    EXPECT_EQ(tiedAfter, std::vector<int>{DWGDXF_LWPOLYLINE});
    CloseAll(error);
  }
}

// Minimal drawings written here for the refusals.
std::string Dxf(const std::string& blocks, const std::string& entities) {
  // Both parts are whole lines: each starts with its group code and ends with a line end, or is
  // empty. A part without its last line end would run into the "0" that follows and shift every
  // pair after it.
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}
std::string BlockDef(const std::string& name, const std::string& body) {
  return "0\nBLOCK\n2\n" + name + "\n10\n0\n20\n0\n30\n0\n" + body + "0\nENDBLK\n";
}
// Serves as an entity of the drawing and as the body of a block, which is how nesting and cycles
// are built.
std::string Insert(const std::string& name) { return "0\nINSERT\n2\n" + name + "\n10\n0\n20\n0\n30\n0\n"; }

// Makes blocks B0, B1 and so on, each inserting the next and the last holding a point; the drawing
// inserts B0. Chain(33) thus nests 33 deep, one more than the reader takes, and Chain(32) is the
// deepest it accepts.
std::string Chain(int blocks) {
  std::string b;
  for (int i = 0; i < blocks; ++i)
    b += BlockDef("B" + std::to_string(i), i + 1 < blocks ? Insert("B" + std::to_string(i + 1)) : "0\nPOINT\n10\n0\n20\n0\n30\n0\n");
  return Dxf(b, Insert("B0"));
}

struct Refusal {
  const char* what;
  // A std::string, since the bytes may hold zeros; such a case must give its length, or the string
  // would end at the first zero. The DWG case counts 6 + 3 + 1 + 7 = 17.
  std::string bytes;
  const char* text;  // a part of the error text
};

TEST(DwgDxfReader, RefusesDwgAndHostileFilesWithTheirTexts) {
  // In the self insert case no entity uses block A, and the file is refused all the same: cycles
  // are looked for in the definitions, not just along what is drawn.
  const Refusal cases[] = {
      {"dwg by signature", std::string("AC1015\0\0\0\x12garbage", 17), "DWG"},
      {"self insert", Dxf(BlockDef("A", Insert("A")), ""), "inserts itself"},
      {"insert through another", Dxf(BlockDef("A", Insert("B")) + BlockDef("B", Insert("A")), Insert("A")),
       "inserts itself"},
      {"deep nesting", Chain(33), "deeper than 32"},
      {"not dxf", "hello", "not a DXF"},
  };
  TestTempDir dir("dwgdxfr");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path() + "/drawing.dxf";
    // The unnamed stream closes at the end of this statement, so the file is fully written before
    // InitAcad opens it. Each case overwrites the one before.
    std::ofstream(path, std::ios::binary) << c.bytes;
    char error[DWGDXF_ERROR_ROOM];
    // Filled with x so that bytes the reader leaves alone can be told from zeros it wrote; the
    // zero at 254 must come from the reader.
    std::memset(error, 'x', sizeof error);
    EXPECT_EQ(InitAcad(Pascal(path).c_str(), Pascal("").c_str(), error), -1);
    EXPECT_EQ(error[254], 0);
    EXPECT_NE(std::string(error).find(c.text), std::string::npos) << error;
    // After a refusal the calls must still be harmless: GetEntity answers null, also for a null
    // status.
    EXPECT_EQ(GetEntity(nullptr), nullptr);
    CloseAll(error);
  }
  // Thirty-two levels are read.
  std::string path = dir.path() + "/deep.dxf";
  std::ofstream(path, std::ios::binary) << Chain(32);
  Session ok(path);
  EXPECT_NE(ok.rc, -1) << ok.error;
  // Only the outermost insert is a record; the other levels hang below it in its entities.
  EXPECT_EQ(ok.Codes(), std::vector<int>{DWGDXF_INSERT});
}

// A damaged file is read up to its fault: the records before it are handed
// over, the one the fault falls into is not, and InitAcad answers the kind
// of damage with its line (or byte) in words.
TEST(DwgDxfReader, DamagedFilesAreReadUpToTheirFault) {
  const std::string points = "0\nPOINT\n10\n1\n20\n2\n30\n0\n0\nPOINT\n10\n3\n20\n4\n30\n0\n";
  // Dxf puts ten lines before the entities; each point takes eight.
  const std::string whole = Dxf("", points + "0\nLINE\n10\n5\n20\n6\n30\n0\n11\n7\n21\n8\n31\n0\n");
  // The signature of a binary DXF is 22 bytes with its closing zero; the length is given because
  // the literal holds zeros.
  std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
  // Group codes take two bytes here. Code 0 and "SECTION" with its zero use bytes 22 to 31, code 2
  // uses 32 and 33, so the name that breaks off starts at byte 34, the place the reader must
  // report.
  bin += std::string("\0\0SECTION\0\x02\0ENT", 15);
  struct Case {
    const char* what;
    std::string bytes;
    int32_t kind;
    int32_t where;  // line, or byte of a binary file
    const char* text;
    int points;     // records handed over before the fault
  } cases[] = {
      {"a letter for a number", Dxf("", points + "0\nLINE\n10\nabc\n20\n0\n"), DWGDXF_DAMAGE_NUMBER, 30,
       "number not readable in line 30", 2},
      {"a number with more after it", Dxf("", points + "0\nCIRCLE\n40\n2.5x\n"), DWGDXF_DAMAGE_NUMBER, 30,
       "line 30", 2},
      {"beyond 1e20", Dxf("", points + "0\nCIRCLE\n40\n1e308\n"), DWGDXF_DAMAGE_RANGE, 30, "out of range", 2},
      {"not finite", Dxf("", points + "0\nLINE\n10\nnan\n20\n0\n"), DWGDXF_DAMAGE_RANGE, 30, "out of range", 2},
      {"overflowing", Dxf("", "0\nCIRCLE\n40\n1e999\n"), DWGDXF_DAMAGE_RANGE, 14, "out of range", 0},
      {"a value too long", Dxf("", points + "0\nTEXT\n1\n" + std::string(3000, 'x') + "\n"),
       DWGDXF_DAMAGE_BROKEN, 30, "longer than", 2},
      {"cut before EOF", whole.substr(0, whole.find("0\nENDSEC\n0\nEOF")), DWGDXF_DAMAGE_CUT, 40,
       "ends before EOF", 2},
      {"cut inside a number", whole.substr(0, whole.find("\n7\n") + 2), DWGDXF_DAMAGE_CUT, 36, "ends before EOF", 2},
      {"cut in a group code", whole.substr(0, whole.find("\n11\n") + 2), DWGDXF_DAMAGE_CUT, 35, "ends before EOF", 2},
      {"binary cut short", bin, DWGDXF_DAMAGE_CUT, 34, "at byte 34", 0},
  };
  TestTempDir dir("dwgdxfr");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path() + "/drawing.dxf";
    std::ofstream(path, std::ios::binary) << c.bytes;
    char error[DWGDXF_ERROR_ROOM] = {};
    // The answer is the kind of damage itself, not -1, so the file stays open and what was read
    // before the fault can be fetched.
    ASSERT_EQ(InitAcad(Pascal(path).c_str(), Pascal("").c_str(), error), c.kind) << error;
    EXPECT_NE(std::string(error).find(c.text), std::string::npos) << error;
    // Starts at -1, which is neither answer, so an unwritten value fails both ways.
    int32_t where = 0, inBytes = -1;
    EXPECT_EQ(DwgDxfDamage(&where, &inBytes), c.kind);
    EXPECT_EQ(where, c.where);
    EXPECT_EQ(inBytes, c.what == std::string("binary cut short") ? 1 : 0);
    // The header may be null when only the answer is wanted. In these files it equals the number
    // of records before the fault.
    EXPECT_EQ(ReadHeaderInfo(error, nullptr), c.points);
    int16_t status = 0;
    ReadBlocks(&status);
    ASSERT_EQ(ReadSpace(Pascal("*MODEL_SPACE").c_str(), error), 0);
    int n = 0;
    while (TDwgReaderEntity* e = GetEntity(&status)) {
      EXPECT_EQ(e->code, DWGDXF_POINT);
      ++n;
      FreeEntity(e);
    }
    EXPECT_EQ(n, c.points);
    CloseAll(error);
  }
  // A whole file has no damage, also when its last line has no line end.
  std::string path = dir.path() + "/whole.dxf";
  // Leaves off just the line end after EOF. Here the LINE that the cut files lose is handed over,
  // which makes three records.
  std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() - 1);
  Session ok(path);
  EXPECT_EQ(ok.rc, 0) << ok.error;
  EXPECT_EQ(ok.ents.size(), 3u);
  EXPECT_EQ(DwgDxfDamage(nullptr, nullptr), DWGDXF_DAMAGE_NONE);
}

// The header's units and the wild values of variables the reader never
// looks at (passed over and counted), ASCII and binary; entities counted
// without the vertices, attributes and sequence ends that belong to them.
TEST(DwgDxfReader, FileFactsNameUnitsSkippedValuesAndEntities) {
  // 8.44e+162 lies far beyond the bound of 1e20, but the reader has no use for this variable, so
  // it is counted as skipped instead of damaging the file.
  const std::string header = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n9\n$PSVPSCALE\n40\n8.44e+162\n"
                             "9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n";
  // Counts as 2 entities, the POLYLINE and the INSERT; the two vertices, the attribute and both
  // sequence ends belong to them. The POINT inside block B isn't counted either.
  const std::string entities = "0\nPOLYLINE\n66\n1\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"
                               "0\nSEQEND\n" + Insert("B") + "0\nATTRIB\n2\nTAG\n1\nV\n0\nSEQEND\n";
  std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
  // Writes the group code as one byte, while the binary file of the damage test uses two: the
  // reader has to tell both forms apart.
  auto str = [&](uint8_t code, const std::string& v) { bin += char(code); bin += v; bin += '\0'; };
  // Appends the eight bytes of the double as they lie in memory, which fits the file only on a
  // little-endian machine.
  auto num = [&](uint8_t code, double v) { bin += char(code); bin.append(reinterpret_cast<const char*>(&v), 8); };
  str(0, "SECTION"); str(2, "HEADER"); str(9, "$PSVPSCALE"); num(40, 8.44e162); str(9, "$LTSCALE"); num(40, 2.0);
  str(0, "ENDSEC"); str(0, "SECTION"); str(2, "ENTITIES"); str(0, "POINT"); num(10, 1); num(20, 2); num(30, 0);
  str(0, "ENDSEC"); str(0, "EOF");
  struct Case {
    const char* what;
    std::string bytes;
    // In the order units, measurement, skipped values, entities. The first two are -1 where the
    // header doesn't name them; 0 could not say that, as it is a value a file may hold.
    TDwgFileFacts facts;
  } cases[] = {
      {"ASCII", header + Dxf(BlockDef("B", "0\nPOINT\n10\n0\n20\n0\n30\n0\n"), entities).substr(0), {4, 1, 1, 2}},
      {"binary", bin, {-1, -1, 1, 1}},
      {"no header", Dxf("", "0\nPOINT\n10\n0\n20\n0\n30\n0\n"), {-1, -1, 0, 1}},
  };
  TestTempDir dir("dwgdxfr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.path() + "/facts.dxf";
    std::ofstream(path, std::ios::binary) << c.bytes;
    Session s(path);
    ASSERT_EQ(s.rc, 0) << s.error;
    TDwgFileFacts f{};
    ASSERT_EQ(DwgDxfFileFacts(&f), 0);
    EXPECT_EQ(f.insUnits, c.facts.insUnits);
    EXPECT_EQ(f.measurement, c.facts.measurement);
    EXPECT_EQ(f.skippedHeader, c.facts.skippedHeader);
    EXPECT_EQ(f.entities, c.facts.entities);
  }
  // A wild value of a variable the reader takes still damages the file.
  const std::string path = dir.path() + "/used.dxf";
  // Same kind of value as the skipped one above, but the reader takes its extents from this
  // variable, so here it counts as damage.
  std::ofstream(path, std::ios::binary) << "0\nSECTION\n2\nHEADER\n9\n$EXTMAX\n10\n1e300\n20\n0\n0\nENDSEC\n" +
                                               Dxf("", "0\nPOINT\n10\n0\n20\n0\n30\n0\n");
  char error[DWGDXF_ERROR_ROOM] = {};
  EXPECT_EQ(InitAcad(Pascal(path).c_str(), Pascal("").c_str(), error), DWGDXF_DAMAGE_RANGE);
  CloseAll(error);
  // Nothing open: no facts.
  TDwgFileFacts none{};
  EXPECT_EQ(DwgDxfFileFacts(&none), -1);
  // The facts are written even when the call fails: -1 replaces the 0 they were set to.
  EXPECT_EQ(none.insUnits, -1);
}

// Numbers come out bit for bit as from_chars reads them, whichever way the
// splitter takes; texts keep their bytes; group codes and values take their
// blanks and line ends off as before.
TEST(DxfPairs, NumbersAndTextsAsTheFileSpellsThem) {
  // Chosen for the limits of a quick way of reading digits: signs, missing digits on one side of
  // the point, 15 and 16 digits, and 9007199254740993, which is 2 to the 53rd plus 1 and has no
  // exact double. 1e20 itself is still within the bounds; 1.0000001e20 below is not.
  const char* reals[] = {"0.0",     "-0.0",   "12345.678",  "-49999.999",       ".5",     "5.",
                         "-.25",    "0.1",    "1e3",        "-2.5E-3",          "  7.25", "+3.5",
                         "123456789012345", "1234567890123456", "0.30000000000000004",
                         "9007199254740993", "00000000000000000001.5", "1e20", "-1e20",
                         // digit runs around eight, read eight at a time
                         "12345678", "-87654321.5", "1234567.8", "0.12345678", "12345678.1234567",
                         "123456789.12345", "99999999", "10000000.00000001"};
  for (const char* end : {"\r\n", "\n"})
  for (const char* v : reals) {
    SCOPED_TRACE(std::string(v) + "|" + end);
    std::string file = " 10\r\n" + std::string(v) + end + "  0\nEOF\n";
    dwgdxf::PairList pairs;
    std::string error;
    ASSERT_TRUE(dwgdxf::SplitPairs(file, pairs, error)) << error;
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].code, 10);
    std::string_view n(v);
    while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
    // from_chars takes neither leading blanks nor a plus sign, so both come off before it gives
    // the value to compare with.
    if (!n.empty() && n.front() == '+') n.remove_prefix(1);
    double want = 0.0;
    ASSERT_EQ(std::from_chars(n.data(), n.data() + n.size(), want).ec, std::errc());
    double got = pairs[0].num();
    // Compares bits, because -0.0 == 0.0 holds and would hide a lost sign.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
    EXPECT_TRUE(pairs[0].str().empty());
  }
  // What is no number, or more than one, is a damage of its line; so is a
  // value beyond the bounds, also of an integer code.
  const std::pair<const char*, dwgdxf::DamageKind> unreadable[] = {
      {"1.5abc", dwgdxf::DamageKind::BadNumber}, {"1.2.3", dwgdxf::DamageKind::BadNumber},
      {"-", dwgdxf::DamageKind::BadNumber},      {"", dwgdxf::DamageKind::BadNumber},
      {"abc", dwgdxf::DamageKind::BadNumber},    {"7654321/", dwgdxf::DamageKind::BadNumber},
      {"1234:5678", dwgdxf::DamageKind::BadNumber}, {"1.0000001e20", dwgdxf::DamageKind::OutOfRange},
      {"-3e38", dwgdxf::DamageKind::OutOfRange}, {"inf", dwgdxf::DamageKind::OutOfRange}};
  // Each text is tried under 10, a real, and 70, an integer, so both ways of reading must refuse
  // it with the same kind.
  for (const auto& [v, kind] : unreadable)
    for (int code : {10, 70}) {
      SCOPED_TRACE(std::string(v) + " " + std::to_string(code));
      std::string file = "  0\nPOINT\n" + std::to_string(code) + "\n" + v + "\n  0\nEOF\n";
      dwgdxf::PairList pairs;
      std::string error;
      dwgdxf::Damage d;
      ASSERT_TRUE(dwgdxf::SplitPairs(file, pairs, error, d));
      EXPECT_EQ(d.kind, kind);
      EXPECT_EQ(d.where, 4u);
      EXPECT_TRUE(pairs.empty());  // the point is dropped
    }
  // Other programs' extended data is not read: a value of theirs beyond the
  // bounds reads as 0 and damages nothing.
  {
    dwgdxf::PairList pairs;
    std::string error;
    dwgdxf::Damage d;
    ASSERT_TRUE(dwgdxf::SplitPairs("  0\nPOINT\n1040\n1e300\n  0\nEOF\n", pairs, error, d));
    EXPECT_EQ(d.kind, dwgdxf::DamageKind::None);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1].num(), 0.0);
  }
  // Mixes line ends and blanks. Texts keep their blanks, as in " WALLS ", while numbers lose them;
  // an empty line is a valid empty text, and a comment under 999 is kept as a pair. A text asked
  // for its number gives 0.
  std::string file = "  0\nLINE\n  8 \n WALLS \n 70\n 3 \n  1\n\n999\r\nnote\r\n  0\nEOF\n";
  dwgdxf::PairList pairs;
  std::string error;
  ASSERT_TRUE(dwgdxf::SplitPairs(file, pairs, error)) << error;
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_EQ(pairs[0].str(), "LINE");
  EXPECT_EQ(pairs[1].code, 8);
  EXPECT_EQ(pairs[1].str(), " WALLS ");
  EXPECT_EQ(pairs[1].num(), 0.0);
  EXPECT_EQ(pairs[2].num(), 3.0);
  EXPECT_EQ(pairs[3].str(), "");
  EXPECT_EQ(pairs[4].code, 999);
  EXPECT_EQ(pairs[4].str(), "note");
  // Group codes however they are spelt: blanks, tabs, '\r', negative, long.
  const std::pair<const char*, int> codes[] = {{"  10\r\n", 10},  {"\t8 \n", 8},     {"-1\n", -1},
                                               {"1071\r\r\n", 1071}, {"0001000\n", 1000}, {"999999\n", 999999}};
  for (const auto& [line, code] : codes) {
    SCOPED_TRACE(line);
    // The same list is used for every spelling, so SplitPairs must start it afresh; otherwise the
    // size checked below would grow. The pair taken off is EOF.
    ASSERT_TRUE(dwgdxf::SplitPairs("0\nX\n" + std::string(line) + "1\n0\nEOF\n", pairs, error)) << error;
    pairs.pop_back();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].code, code);
  }
  // Unlike a bad value, a bad group code makes the whole split fail, as it is then unknown what
  // the lines after it mean.
  EXPECT_FALSE(dwgdxf::SplitPairs("  0\nLINE\n 1x\nA\n", pairs, error));
  EXPECT_NE(error.find("bad group code in line 3"), std::string::npos) << error;
}

TEST(DwgDxfReader, BlockListsWithinTheExpansionBudget) {
  TestTempDir dir("dwgdxfr");
  std::string path = dir.path() + "/many.dxf";
  std::string body;
  for (int i = 0; i < 6; ++i) body += "0\nPOINT\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n";
  // One list per block, however often it is referenced.
  std::ofstream(path, std::ios::binary) << Dxf(BlockDef("P", body), Insert("P") + Insert("P") + Insert("P"));
  // Set before the file is opened, since InitAcad does the check. Three references to six points
  // cost 6, not 18, so 6 is just enough and 5 is refused.
  DwgDxfSetExpansionBudget(6);
  {
    Session s(path);
    EXPECT_NE(s.rc, -1) << s.error;
    ASSERT_EQ(s.ents.size(), 3u);
    EXPECT_EQ(Count(s.ents[0]->u.insert.entities), 6);
  }
  DwgDxfSetExpansionBudget(5);
  Session s(path);
  EXPECT_EQ(s.rc, -1);
  EXPECT_NE(std::string(s.error).find("expansion budget"), std::string::npos) << s.error;
  // The budget is shared by all tests in the process and outlives the file; left at 5 it could
  // make later tests fail.
  DwgDxfSetExpansionBudget(4000000);
}

// Entities cycling through more layers than the reader keeps at hand, and
// spelling their names in other cases, get each layer's colour and line type.
TEST(DwgDxfReader, EntitiesTakeTheirOwnLayersColourAndLineType) {
  TestTempDir dir("dwgdxfr");
  std::string path = dir.path() + "/layers.dxf";
  std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
  for (int i = 1; i <= 11; ++i)
    tables += "0\nLAYER\n2\nL" + std::to_string(i) + "\n62\n" + std::to_string(i) + "\n6\nDASH" +
              std::to_string(i) + "\n";
  tables += "0\nENDTAB\n0\nENDSEC\n";
  std::string entities;
  for (int k = 0; k < 40; ++k) {
    // As 7 and 11 share no factor, eleven entities in a row visit all eleven layers: 1, 8, 4, 11,
    // 7, 3, 10, 6, 2, 9, 5. No layer repeats sooner, so a small store of recent layers gets no
    // easy hits.
    int i = 1 + (k * 7) % 11;
    // Entity k + 11 has the same layer as k but the other case, so each layer is asked for in both
    // spellings.
    std::string layer = (k % 2 ? "l" : "L") + std::to_string(i);
    entities += "0\nLINE\n8\n" + layer + "\n10\n0\n20\n0\n11\n1\n21\n1\n";
  }
  std::string dxf = Dxf("", entities);
  std::ofstream(path, std::ios::binary) << tables << dxf;
  Session s(path);
  ASSERT_NE(s.rc, -1) << s.error;
  ASSERT_EQ(s.ents.size(), 40u);
  for (int k = 0; k < 40; ++k) {
    int i = 1 + (k * 7) % 11;
    SCOPED_TRACE(k);
    EXPECT_EQ(s.ents[k]->color, i);
    EXPECT_EQ(std::string(s.ents[k]->lineType), "DASH" + std::to_string(i));
  }
}

// A line type named in Czech in a file of code page 1250 reaches the drawing
// in its own code page: in the table's list, on the entity (its own and by
// layer), and found by that name for its dashes.
TEST(DwgDxfReader, CzechLineTypeNamesAreTheDrawingsCodePage) {
  TestTempDir dir("dwgdxfr");
  std::string path = dir.path() + "/czech-ltype.dxf";
  const std::string file = "\xC8\xE1rkovan\xE1 \x9Elu\x9Dou\xE8k\xE1";  // "Čárkovaná žluťoučká" in 1250
  const std::string want = plat::Utf8ToOem("Čárkovaná žluťoučká");
  std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1250\n0\nENDSEC\n";
  std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\n" + file +
                       "\n49\n5\n49\n-2.5\n0\nENDTAB\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nZDI\n62\n3\n6\n" + file +
                       "\n0\nENDTAB\n0\nENDSEC\n";
  std::string line = "10\n0\n20\n0\n11\n1\n21\n1\n";
  // The first LINE names the line type itself, the second only its layer ZDI, so the name is
  // converted on both ways.
  std::ofstream(path, std::ios::binary)
      << head << tables << Dxf("", "0\nLINE\n8\nZDI\n6\n" + file + "\n" + line + "0\nLINE\n8\nZDI\n" + line);
  Session s(path);
  ASSERT_NE(s.rc, -1) << s.error;
  ASSERT_EQ(s.ents.size(), 2u);
  EXPECT_EQ(std::string(s.ents[0]->lineType), want);
  EXPECT_EQ(std::string(s.ents[1]->lineType), want);
  TDwgLineTypeNode* lts = nullptr;
  ASSERT_EQ(GetAcadLineTypes(&lts), 0);
  ASSERT_EQ(Count(lts), 1);
  EXPECT_EQ(std::string(lts->name), want);
  FreeLineTypeMem(lts);
  char seg[256] = {};
  GetLtypeSeg(Pascal(want).c_str(), seg);
  // The length byte is read as unsigned, since a char may be negative. The dashes stand as in the
  // table, a positive length for a stroke and a negative one for a gap.
  EXPECT_EQ(std::string(seg + 1, static_cast<unsigned char>(seg[0])), "A,5,-2.5");
}

// A long entity: values after its first 255 pairs are found, the first of
// a repeated code is the one taken.
TEST(DwgDxfReader, LongEntitiesKeepTheirLateValues) {
  TestTempDir dir("dwgdxfr");
  std::string path = dir.path() + "/long.dxf";
  std::string e = "0\nLWPOLYLINE\n8\n0\n";
  for (int i = 0; i < 200; ++i) e += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(2 * i) + "\n";
  // The vertices already take 400 pairs, so these four lie far past the 255th. Colour 62 comes
  // twice, and the 5 must win over the later 6.
  e += "62\n5\n70\n1\n43\n0.5\n62\n6\n";
  std::ofstream(path, std::ios::binary) << Dxf("", e);
  Session s(path);
  ASSERT_NE(s.rc, -1) << s.error;
  ASSERT_EQ(s.ents.size(), 1u);
  const auto& w = s.ents[0]->u.lwpolyline;
  EXPECT_EQ(s.ents[0]->color, 5);
  EXPECT_EQ(w.flags, 1);
  EXPECT_FLOAT_EQ(w.constWidth, 0.5f);
  EXPECT_EQ(Count(w.vertices), 200);
}

TEST(DwgDxfReader, NamesAreCutToTheirRoom) {
  TestTempDir dir("dwgdxfr");
  std::string path = dir.path() + "/names.dxf";
  std::string layer(60, 'L'), block(70, 'B');
  std::ofstream(path, std::ios::binary)
      << Dxf(BlockDef(block, "0\nPOINT\n10\n1\n20\n2\n30\n3\n"),
             "0\nLINE\n8\n" + layer + "\n6\n" + std::string(50, 'T') + "\n10\n0\n20\n0\n11\n1\n21\n1\n" +
                 Insert(block));
  Session s(path);
  ASSERT_NE(s.rc, -1) << s.error;
  ASSERT_EQ(s.ents.size(), 2u);
  // Layer, line type and block names are cut to 33 characters.
  EXPECT_EQ(std::string(s.ents[0]->layer), layer.substr(0, 33));
  EXPECT_EQ(std::string(s.ents[0]->lineType), std::string(33, 'T'));
  EXPECT_EQ(std::string(s.ents[1]->u.insert.block), block.substr(0, 33));
  // The cut must not break the link: the insert still finds its block, and the cut name is enough
  // for ReadBlockBase.
  EXPECT_NE(s.ents[1]->u.insert.entities, nullptr);
  float base[3];
  EXPECT_EQ(ReadBlockBase(base, Pascal(block.substr(0, 33)).c_str()), 0);
}

TEST(DwgDxfReader, SharedLibraryBindsEveryEntryByName) {
  // RTLD_NOW resolves every symbol at once, so one left unresolved fails here with the text of
  // dlerror instead of at a later call.
  void* h = dlopen(DWGDXFR_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  const char* names[] = {"InitAcad", "CloseAll", "ReadHeaderInfo", "ReadBlocks", "ReadSpace", "GetEntity",
                         "GetAcadLayers", "GetAcadLineTypes", "FreeLayerMem", "FreeLineTypeMem",
                         "FreeEntity", "SetDxfFactor", "getcenterradius", "GetHatchList",
                         "FreeHatchList", "GetFontList", "FreeFontList", "FreeLwHatch",
                         "hasAssociativeHatch", "SetLtScale", "GetLtScale", "GetMoveVec",
                         "SetMoveVec", "GetLtypeSeg", "GetStyleFont", "GetMinMax", "ReadBlockBase"};
  // Looked up by plain name, so an entry that lost its C linkage would be missing under it and
  // fail here.
  for (const char* n : names) EXPECT_NE(dlsym(h, n), nullptr) << n;
  using Init = int32_t (*)(const char*, const char*, char*);
  auto init = reinterpret_cast<Init>(dlsym(h, "InitAcad"));
  char error[DWGDXF_ERROR_ROOM] = {};
  ASSERT_NE(init, nullptr);
  EXPECT_NE(init(Pascal(Data("r12.dxf")).c_str(), Pascal("").c_str(), error), -1) << error;
  // Called before dlclose, since the pointers got from dlsym are void once the library is
  // unloaded.
  reinterpret_cast<int32_t (*)(char*)>(dlsym(h, "CloseAll"))(error);
  dlclose(h);
}

}  // namespace
