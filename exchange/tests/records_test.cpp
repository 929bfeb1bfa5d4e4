// The export entity records of each kind, through a writer that records
// what it is handed.
#include <gtest/gtest.h>

#include <cmath>

#include "exchange/tests/export_fixture.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/base/paths.h"
#include "platform/sys/paths.h"

namespace {

// The usual course of a test is to put entities into the fixture's drawing, call StartRecording
// with an output version, hand copies to ExportEntity and then read the records and calls kept in
// WriterLog(). The log outlives a single export, so a test that exports several times and counts
// records assigns a new TWriterLog in between.
class RecordTest : public ExportFixture {};

// The record's text fields have a fixed width, so strnlen stops at the first zero or after n
// characters. A name that fills its whole field is therefore read without running into the next
// one. n has to be no larger than the field.
std::string Field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }

TEST_F(RecordTest, LinesCarryTheirLayerColourAndThicknessInOutputUnits) {
  const TLglAddr walls = NewLayer("WALLS");
  // The two z values differ by 30 internal units. That span goes out as the thickness, 30 *
  // 0.79375 = 23.8125 mm, while both ends of the written line get the same height.
  Line(walls, {0, 0, 10}, {Mm(1000), Mm(500), 40}, 0);
  StartRecording(14);
  for (const TEntRec& e : Entities(walls)) {
    // The loop variable is const, so the export works on a copy of its own.
    TEntRec c = e;
    ExportEntity(c);
  }
  const auto lines = WriterLog().Of(DXFW_LINE);
  ASSERT_EQ(lines.size(), 1u);
  const TExportEntityRecord& r = lines[0];
  EXPECT_EQ(Field(r.layer, 80), "WALLS");
  EXPECT_EQ(Field(r.lineType, 34), "CONTINUOUS");
  EXPECT_EQ(r.colour, 1);  // colour 0 counts as colour 1, mapped through the table
  EXPECT_NEAR(r.u.line.end[0], 1000, 1e-3);
  EXPECT_NEAR(r.u.line.end[1], 500, 1e-3);
  EXPECT_FLOAT_EQ(r.u.line.end[2], r.u.line.start[2]);  // a 2D line keeps its base
  EXPECT_NEAR(r.thickness, 30 * 0.79375f, 1e-4);
}

TEST_F(RecordTest, CirclesAndArcsByTheirSpan) {
  const TLglAddr l = CurLayer();
  Circle(l, {0, 0, 0}, 10, VXEntArc, 0, float(2 * M_PI));
  // This arc spans 6.9 radians, more than the full turn of about 6.28, and still has to stay an
  // arc. The one above, from 0 to exactly two pi, becomes a circle. A test for "at least a full
  // turn" would wrongly turn both into circles.
  Circle(l, {0, 0, 0}, 10, VXEntArc, 0.1f, 7.0f);
  Circle(l, {0, 0, 0}, 10, VXEntCrc);
  StartRecording(14);
  for (TEntRec e : Entities(l)) ExportEntity(e);
  EXPECT_EQ(WriterLog().Types(), (std::vector<int16_t>{DXFW_CIRCLE, DXFW_ARC, DXFW_CIRCLE}));
  EXPECT_FLOAT_EQ(WriterLog().records[1].u.circle.endAngle, 7.0f);  // angles as stored
}

TEST_F(RecordTest, TextCharactersAreWrittenInTheWriterNotation) {
  // Codes are given as bytes of the drawing's code page, not as UTF-8. In a new case, split the
  // literal where a \x escape is followed by a digit or a letter from a to f, because the escape
  // takes in every hex digit that follows it.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"50%", "50%%%"}, {std::string("90") + char(248), "90%%d"}, {std::string(1, char(205)), "5"},
      {std::string(1, char(7)), "%%7"}, {std::string(1, char(241)), "%%p"},
      // The drawing's signs: 128 plus-minus, 130 diameter, before a digit or
      // away from letters; next to a letter they are the letters of code
      // page 852 ("Ç", "é").
      {std::string(1, char(128)) + "0.5", "%%p0.5"}, {std::string(1, char(130)) + "50", "%%c50"},
      {"mal" + std::string(1, char(130)), "mal\x82"}, {"Ab" + std::string(1, char(130)) + "5", "Ab%%c5"},
      {std::string(1, char(130)) + "ra", "\x82ra"},
      // The diameter's own code, 176, is no letter: the sign everywhere.
      {std::string(1, char(176)) + "50", "%%c50"}, {"mal" + std::string(1, char(176)), "mal%%c"},
      // Letters stay in the drawing's code page ("ü", "Ý", "Příliš"); the
      // writer spells them in the file's coding.
      {std::string(1, char(129)), "\x81"}, {std::string(1, char(237)), "\xED"},
      {"P\xFD\xA1li\xE7", "P\xFD\xA1li\xE7"},
  };
  for (const Case& c : cases) {
    // A new string for each case keeps the result of one case out of the next.
    std::string out;
    ExportTextChars(Str255(c.in), 255, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
  std::string out;
  // Each percent sign becomes three characters, so 255 of them would need 765. The limit applies
  // to the converted text and cuts it at 255, which here is 85 whole signs.
  ExportTextChars(Str255(std::string(255, '%')), 255, out);
  EXPECT_EQ(out.size(), 255u);
}

TEST_F(RecordTest, StyleNamesDropFontExtensionsAndFallBackToRoman) {
  TEntRec t;
  // The record is not added to the drawing. ExportStyleName works from the font field alone, so
  // changing that field in place is enough for each case.
  EntInit(t, VXEntTxt);
  struct Case {
    const char* font;
    const char* style;
  } cases[] = {{"ARI.TTF", "ARI"}, {"", "ROMAN"}, {"simplex", "simplex"}};
  // The result keeps the case of the stored font name: "simplex" stays in small letters, while an
  // empty name gives "ROMAN" in capitals.
  for (const Case& c : cases) {
    StrFromView(t.text.font, 8, c.font);
    EXPECT_EQ(ExportStyleName(t), c.style) << c.font;
  }
}

TEST_F(RecordTest, TextsGetTheirStyleHeightAndConvertedText) {
  // The text joins both conversions in one record: the percent sign is tripled by the character
  // rules, and position and height come back in millimetres.
  Text(CurLayer(), {Mm(100), Mm(200), 0}, "A 10%", Mm(5));
  ExportCurrentLayer(2000);
  const auto texts = WriterLog().Of(DXFW_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Field(texts[0].u.text.text, 256), "A 10%%%");
  EXPECT_EQ(Field(texts[0].u.text.style, 34), "ROMAN");
  EXPECT_NEAR(texts[0].u.text.height, 5, 1e-4);
  EXPECT_NEAR(texts[0].u.text.x, 100, 1e-3);
}

TEST_F(RecordTest, PolylinesAreLightInR14AndOldStyleBefore) {
  Polyline(CurLayer(), {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, true, 0.5f);
  for (int16_t version : {12, 14}) {
    // The log is emptied for each version, so the counts and the record index 1 below refer to
    // this run alone.
    WriterLog() = TWriterLog{};
    ExportCurrentLayer(version);
    if (version == 14) {
      const auto lw = WriterLog().Of(DXFW_LWPOLYLINE);
      ASSERT_EQ(lw.size(), 1u);
      EXPECT_EQ(lw[0].u.lwpolyline.closed, 1);
      EXPECT_EQ(lw[0].u.lwpolyline.widthType, 10);  // an arc segment, no widths
      EXPECT_EQ(WriterLog().lwVertexCounts, (std::vector<int>{3}));
    } else {
      // The old form is a chain: the polyline's head, one record for each of the three vertices
      // and a closing SEQEND. Record 1 is thus the first vertex, and it carries the bulge handed
      // to Polyline.
      EXPECT_EQ(WriterLog().Types(),
                (std::vector<int16_t>{DXFW_POLYLINE, DXFW_VERTEX, DXFW_VERTEX, DXFW_VERTEX, DXFW_SEQEND}));
      EXPECT_FLOAT_EQ(float(WriterLog().records[1].u.vertex.bulge), 0.5f);  // packed fields read by value
    }
  }
}

TEST_F(RecordTest, PolygonsBecomeFacesOrTriangles) {
  const TLglAddr l = CurLayer();
  Polygon(l, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  TEntRec quad = Polygon(l, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  // Edge 1 is hidden, which must come out as bit 1 of the face's invisible mask: 1 << 1 = 2. The
  // change is made in the local copy, so EntUpdate has to store it before Entities reads the layer
  // again.
  quad.ply.isln[1] = 0;
  ASSERT_TRUE(EntUpdate(quad));
  Polygon(l, {{0, 0, 0}, {10, 0, 0}, {15, 5, 0}, {10, 10, 0}, {0, 10, 0}, {-5, 5, 0}});
  StartRecording(14);
  for (TEntRec e : Entities(l)) ExportEntity(e);
  const auto faces = WriterLog().Of(DXFW_FACE);
  // The triangle and the four-cornered polygon give one face each. Six corners split into 6 - 2 =
  // 4 triangles, and the check allows more, so it does not depend on how the hexagon is divided.
  ASSERT_GE(faces.size(), 2u + 4u);  // a hexagon gives at least four triangles
  // A face record has room for four corners. A triangle fills the last one by repeating its third
  // corner, in all three coordinates.
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(float(faces[0].u.face.corner[3][k]), float(faces[0].u.face.corner[2][k]));
  EXPECT_EQ(faces[1].u.face.invisible, 2);
}

TEST_F(RecordTest, SlabsGiveTopBottomAndVisibleSides) {
  TEntRec s = Polygon(CurLayer(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, VXEntSlb);
  s.ply.thick = TVec3{0, 0, 30};
  ASSERT_TRUE(EntUpdate(s));
  StartRecording(14);
  // The first export gets a copy, so that s enters the second one with nothing changed but its
  // edge flags.
  TEntRec c = s;
  ExportEntity(c);
  // Top and bottom are two faces, and each of the four edges adds a side: 2 + 4 = 6.
  EXPECT_EQ(WriterLog().Of(DXFW_FACE).size(), 6u);
  WriterLog() = TWriterLog{};
  StartRecording(14);
  // Hiding edges 0 and 2 removes their sides and leaves top and bottom alone: 2 + 2 = 4. The
  // record is exported directly from s, so the drawing need not be updated.
  s.ply.isln[0] = s.ply.isln[2] = 0;
  ExportEntity(s);
  EXPECT_EQ(WriterLog().Of(DXFW_FACE).size(), 4u);
}

TEST_F(RecordTest, HatchedPolygonsInR14GiveMarkerBoundaryAndPattern) {
  TEntRec p = Polygon(CurLayer(), {{0, 0, 0}, {Mm(100), 0, 0}, {Mm(100), Mm(100), 0}, {0, Mm(100), 0}});
  // Scale 0 and 101 pattern lines are both edge cases: the scale needs a replacement value, and
  // the line count is one more than the 100 that the record reports.
  Hatch(p, "ANSI31", 0, 101);
  StartRecording(14);
  TEntRec c;
  // p was filled before the hatch was attached, so the entity is read again by its address for the
  // export.
  ASSERT_TRUE(EntGet(c, p.own));
  ExportEntity(c);
  ASSERT_EQ(WriterLog().Types(), (std::vector<int16_t>{DXFW_HATCHMARK, DXFW_FACE, DXFW_HATCH}));
  const TExportHatchFields& h = WriterLog().records[2].u.hatch;
  EXPECT_EQ(Field(h.pattern, 34), "ANSI31");
  EXPECT_FLOAT_EQ(h.scale, 1);  // scale 0 is taken as 0.01
  EXPECT_EQ(h.lineCount, 100);  // the 101st line overwrote the last
  EXPECT_NEAR(h.lineAngle[99], 50, 1e-4);
  // In a dash list a positive length is drawn and a negative one is a gap, so the pattern has to
  // begin with a stroke followed by a gap.
  EXPECT_GT(h.dash[0][0], 0);
  EXPECT_LT(h.dash[0][1], 0);
}

TEST_F(RecordTest, HatchedPolygonsInR12GiveLinesBeforeTheFace) {
  TEntRec p = Polygon(CurLayer(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
  Hatch(p, "ANSI31", 1);
  // R12 has no hatch entity, so the pattern has to be broken up into single lines. The boundary
  // face comes after them as the last record.
  StartRecording(12);
  TEntRec c;
  ASSERT_TRUE(EntGet(c, p.own));
  ExportEntity(c);
  const auto types = WriterLog().Types();
  // back() on an empty vector is undefined, so the test stops here if nothing was written.
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.back(), DXFW_FACE);
  EXPECT_GT(WriterLog().Of(DXFW_LINE).size(), 3u);
}

TEST_F(RecordTest, SymbolsGetOneBlockPerLayerAndNumberedNames) {
  const TLglAddr a = NewLayer("A"), b = NewLayer("B");
  // The name exercises the whole clean-up: the folder is dropped, the byte E4 becomes "a" and the
  // blank becomes an underscore, which gives "Tar_1".
  const TSymRec door = Symbol("C:\\lib\\T\xe4r 1");
  Insert(a, door, {100, 0, 0});
  Insert(b, door, {200, 0, 0});
  Insert(a, door, {300, 0, 0});
  StartRecording(14);
  // The layers are exported one after the other, so the order of the records differs from the
  // order of insertion: the two instances on A (x 100 and 300) come first and the one on B (x 200)
  // is last.
  for (const TLglAddr& l : {a, b})
    for (TEntRec e : Entities(l)) ExportEntity(e);
  int blocks = 0;
  // rfind with start 0 only matches at the beginning of the call, and each match adds 1 to the
  // count.
  for (const std::string& c : WriterLog().calls) blocks += c.rfind("block ", 0) == 0;
  EXPECT_EQ(blocks, 2);
  const auto inserts = WriterLog().Of(DXFW_INSERT);
  ASSERT_EQ(inserts.size(), 3u);
  EXPECT_EQ(Field(inserts[0].u.insert.block, 34), "Tar_1");
  EXPECT_EQ(Field(inserts[1].u.insert.block, 34), "Tar_1");  // the third instance, layer A again
  // Layer B needs a block of its own. Its name is the cleaned "Tar_1" with the number 1 appended,
  // not an eleventh symbol.
  EXPECT_EQ(Field(inserts[2].u.insert.block, 34), "Tar_11");
  EXPECT_FLOAT_EQ(float(inserts[0].u.insert.scale[2]), 1);  // a flat matrix gets scale z 1
}

TEST_F(RecordTest, DimensionsShareStylesAndNumberTheirBlocks) {
  const TLglAddr l = CurLayer();
  Dimension(l, {0, 0, 0}, {1000, 0, 0}, 300);
  TEntRec d2 = Dimension(l, {0, 500, 0}, {1000, 500, 0}, 800);
  d2.dim.dmtxtsz = 150;  // differs only in the text height
  ASSERT_TRUE(EntUpdate(d2));
  // The third dimension is of type 1, the vertical one, which gives the rotation of a quarter turn
  // checked below. Its hand-placed text is set separately through dmman.
  TEntRec d3 = Dimension(l, {0, 0, 0}, {0, 1000, 0}, 300, 1);
  d3.dim.dmman = 1;
  ASSERT_TRUE(EntUpdate(d3));
  StartRecording(14);
  for (TEntRec e : Entities(l)) ExportEntity(e);
  // One style has to serve all three dimensions, although the second has another text height.
  // Blocks are not shared: they are numbered 1, 2 and 3.
  EXPECT_EQ(WriterLog().styles.size(), 1u);
  const auto dims = WriterLog().Of(DXFW_DIMENSION);
  ASSERT_EQ(dims.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dims[size_t(i)].u.dim.block, i + 1);
  EXPECT_EQ(dims[0].u.dim.flags, 32);
  EXPECT_EQ(dims[2].u.dim.flags, 160);
  EXPECT_NEAR(dims[2].u.dim.rotation, M_PI / 2, 1e-6);
  int defpoints = 0;
  for (const auto& r : WriterLog().Of(DXFW_POINT)) defpoints += Field(r.layer, 80) == "DEFPOINTS";
  // Three definition points for each of the three dimensions, all on the layer DEFPOINTS.
  EXPECT_EQ(defpoints, 9);
  EXPECT_NE(std::find(WriterLog().calls.begin(), WriterLog().calls.end(), "block *D3"), WriterLog().calls.end());
}

// The record's text point agrees with the text the block draws: for a text
// placed by hand half its width along its own angle from its start (on a
// vertical dimension with an upright text as on a horizontal one with a
// turned text, both above the line); for an automatic text its start,
// whatever text point the stored record held.
TEST_F(RecordTest, ADimensionRecordsTextPointIsOnTheDrawnText) {
  SetConfigPath(5, plat::ProgramFolder() + "fonts/");  // the program's stroke font measures the text
  const TLglAddr l = CurLayer();
  struct Case {
    int16_t type;
    uint8_t manual;
    float angle;
  } cases[] = {{1, 1, float(M_PI / 2)}, {0, 1, 0.4f}, {0, 0, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    TEntRec d = Dimension(l, {0, 0, 0}, {1000, 1000, 0}, 300, c.type);
    d.dim.dmman = c.manual;
    d.dim.dmtad = 1;
    // For the automatic cases this is a stale point that the export must not use. In output units
    // it lies at 1500 * 0.79375 = 1190.625 and 400 * 0.79375 = 317.5.
    d.dim.dmtxtpt = {1500, 400, 0};
    d.dim.dmtang = c.angle;
    d.dim.dmdis = 1000;
    ASSERT_TRUE(EntUpdate(d));
    WriterLog() = TWriterLog{};
    StartRecording(14);
    ExportEntity(d);
    const auto texts = WriterLog().Of(DXFW_TEXT);
    const auto dims = WriterLog().Of(DXFW_DIMENSION);
    ASSERT_EQ(texts.size(), 1u) << c.type;
    ASSERT_EQ(dims.size(), 1u) << c.type;
    const auto& t = texts[0].u.text;
    const float* at = dims[0].u.dim.textPoint;
    if (!c.manual) {
      EXPECT_NEAR(at[0], t.x, 0.01) << c.type;
      EXPECT_NEAR(at[1], t.y, 0.01) << c.type;
      // Agreement with the drawn text is not enough for an automatic text, since both could come
      // from the stale point. The record's point must also lie more than 10 mm away from it.
      EXPECT_GT(std::hypot(at[0] - 1500 * 0.79375, at[1] - 400 * 0.79375), 10) << c.type;
    } else {
      EXPECT_NEAR(t.x, 1500 * 0.79375, 0.01) << c.type;  // drawn at the stored point
      EXPECT_NEAR(t.y, 400 * 0.79375, 0.01) << c.type;
      EXPECT_NEAR(t.rotation, c.angle, 1e-5) << c.type;
      ShortStr<255> text(Field(t.text, 256));
      ShortStr<8> font("roman");
      const double half = TextWidth(text.b, FontIndex(font.b), 1, 100) / 2 * 0.79375;
      // With a width of 0 the start and the middle of the text would be the same point, and the
      // two checks below could not tell them apart.
      ASSERT_GT(half, 0);
      // The half width is laid along the text's own angle. At a quarter turn it moves the point in
      // y only; at 0.4 it is split into about 0.92 of it in x and 0.39 in y.
      EXPECT_NEAR(at[0], t.x + half * std::cos(c.angle), 0.01) << c.type;
      EXPECT_NEAR(at[1], t.y + half * std::sin(c.angle), 0.01) << c.type;
    }
    ASSERT_TRUE(EntDelete(d));
  }
}

TEST_F(RecordTest, ARefusedStyleIsShownTerminatedAndTheDimensionStillFollows) {
  Dimension(CurLayer(), {0, 0, 0}, {1000, 0, 0}, 300);
  WriterLog().refuseStyle = 1;
  StartRecording(14);
  // Any earlier message is cleared, so the text examined below can only come from this export.
  DxfOutErrorClear();
  for (TEntRec e : Entities(CurLayer())) ExportEntity(e);
  EXPECT_EQ(DxfOutErrorText()[254], 0);
  const auto dims = WriterLog().Of(DXFW_DIMENSION);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0].u.dim.style, 0);
  // With the style refused, the dimension goes out with style 0 and without a block, so no
  // recorded call may begin with "block".
  for (const std::string& c : WriterLog().calls) EXPECT_NE(c.rfind("block", 0), 0u) << c;
}

TEST_F(RecordTest, WallsAreBlocksWithLinesOnLayerZeroAndCountOnAcrossExports) {
  const TLglAddr l = NewLayer("WALLS");
  Wall(l, {0, 0, 0}, {3000, 0, 0});
  Wall(l, {3000, 0, 0}, {3000, 3000, 0});
  // The second run shows that the block numbers go on: W1 and W2 in the first, W3 and W4 in the
  // second, from 2 * run + 1 and 2 * run + 2. The count has to stand at its start when the test
  // begins, but StartRecording must not reset it.
  for (int run = 0; run < 2; ++run) {
    WriterLog() = TWriterLog{};
    StartRecording(14);
    for (TEntRec e : Entities(l)) ExportEntity(e);
    const auto inserts = WriterLog().Of(DXFW_INSERT);
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(Field(inserts[0].u.insert.block, 34), "W" + std::to_string(2 * run + 1));
    EXPECT_EQ(Field(inserts[1].u.insert.block, 34), "W" + std::to_string(2 * run + 2));
    EXPECT_EQ(Field(inserts[0].layer, 80), "WALLS");
    const auto lines = WriterLog().Of(DXFW_LINE);
    ASSERT_FALSE(lines.empty());
    // Entities of a block on layer 0 take the layer of the insert, so the lines follow the "WALLS"
    // layer that the insert carries.
    for (const auto& r : lines) EXPECT_EQ(Field(r.layer, 80), "0");
  }
}

TEST_F(RecordTest, RoomsAreBlocksWithTheirAttributes) {
  TEntRec room = Polyline(CurLayer(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}, true);
  // This attribute turns a plain closed polyline into a room. Without it the export would give no
  // insert and no attributes.
  StrAtr(room, "DB@ROH_ROOM", "Kuchyne");
  StartRecording(14);
  TEntRec c;
  ASSERT_TRUE(EntGet(c, room.own));
  ExportEntity(c);
  EXPECT_EQ(WriterLog().Types(),
            (std::vector<int16_t>{DXFW_LWPOLYLINE, DXFW_INSERT, DXFW_ATTRIB, DXFW_SEQEND}));
  EXPECT_EQ(Field(WriterLog().records[2].u.attrib.tag, 80), "C_NUMBER_INDEX");
  EXPECT_EQ(Field(WriterLog().records[2].u.attrib.value, 80), "1");
  // The flag announces that attribute records follow the insert; SEQEND ends their list.
  EXPECT_EQ(WriterLog().records[1].u.insert.attribsFollow, 1);
  EXPECT_EQ(Field(WriterLog().records[1].u.insert.block, 34), "Room1");
}

TEST_F(RecordTest, SplinesAreRebuiltFromTheirMarkerAttributesInBothNameForms) {
  TEntRec m;
  EntInit(m, VXEntMrk);
  ASSERT_TRUE(EntAdd(m, Pen(), CurLayer()));
  IntAtr(m, "VX_SPLINE", 1);
  IntAtr(m, "VX_NUMPT", 4);
  // Points 1 and 2 use the long name form and point 3 the short one, while the count promises
  // four. The export has to try both forms for a point and must still deliver four points when one
  // is found under neither.
  PointAtr(m, "VX_SPNT_1", {Mm(1), 0, 0});
  PointAtr(m, "VX_SPNT_2", {Mm(2), 0, 0});
  PointAtr(m, "VXP3", {Mm(3), 0, 0});
  for (int16_t version : {12, 14}) {
    WriterLog() = TWriterLog{};
    StartRecording(version);
    TEntRec c;
    ASSERT_TRUE(EntGet(c, m.own));
    ExportEntity(c);
    if (version == 12) {
      // R12 has no spline entity, and the marker is passed over without any record in its place.
      EXPECT_TRUE(WriterLog().records.empty());
      continue;
    }
    ASSERT_EQ(WriterLog().splineLists.size(), 1u);
    const auto& pts = WriterLog().splineLists[0];
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(pts[2].x, 3, 1e-4);
    EXPECT_EQ(pts[3].x, 0);  // the missing fourth point is the origin
    EXPECT_EQ(WriterLog().records[0].u.spline.degree, 3);
    EXPECT_EQ(WriterLog().records[0].u.spline.flags, 8);
  }
}

TEST_F(RecordTest, LineTypesAreDefinedOncePerRunAndNamedByNumber) {
  const TLglAddr l = CurLayer();
  for (int i = 0; i < 3; ++i) {
    TEntRec e = Line(l, {0, float(i), 0}, {10, float(i), 0});
    e.linetype = 3;
    ASSERT_TRUE(EntUpdate(e));
  }
  TEntRec odd = Line(l, {0, 9, 0}, {10, 9, 0});
  odd.linetype = 250;  // beyond the stored ones: continuous
  ASSERT_TRUE(EntUpdate(odd));
  StartRecording(14);
  for (TEntRec e : Entities(l)) ExportEntity(e);
  // Three lines share line type 3 and give a single definition, numbered with the negative of the
  // stored number. Type 250 adds none, so the list stays at one entry.
  ASSERT_EQ(WriterLog().lineTypes.size(), 1u);
  EXPECT_EQ(WriterLog().lineTypes[0].number, -3);
  EXPECT_EQ(Field(WriterLog().lineTypes[0].name, 9), "DASHED1");
  // The line with type 250 was added last, so its record is the last one written.
  EXPECT_EQ(Field(WriterLog().records.back().lineType, 34), "CONTINUOUS");
}

TEST_F(RecordTest, ShapeFilesReplaceTheLastExtensionOfTheOutputName) {
  EXPECT_EQ(ShapeFileName("C:\\my.dwgs\\plan.dxf", "shx"), "C:\\my.dwgs\\plan.shx");
  // The dot in the folder "a.b" must not be taken for an extension. The name itself has none, so
  // the new one is appended.
  EXPECT_EQ(ShapeFileName("/tmp/a.b/plan", "shp"), "/tmp/a.b/plan.shp");
  EXPECT_EQ(ShapeFileName("plan.v1.dxf", "shx"), "plan.v1.shx");
}

TEST_F(RecordTest, BlockNamesKeepOnlyTheNameAndSafeCharacters) {
  // Room for 33 characters and the closing zero. The second name below has 63 characters and is
  // cut to those 33.
  char b[34];
  MakeBlockName("C:\\sym\\Okno \xe4\xd6.sm6", b);
  // The dot becomes an underscore and the extension stays part of the name, unlike in the font
  // style names. The bytes E4 and D6 become the small letters "a" and "o".
  EXPECT_STREQ(b, "Okno_ao_sm6");
  MakeBlockName(std::string(63, 'x'), b);
  EXPECT_EQ(std::strlen(b), 33u);
}

}  // namespace

namespace {

class BlockRecordTest : public ExportFixture {};

// The unnamed namespaces of one source file are the same namespace, so this helper needs another
// name than Field above unless its parameters differ.
std::string Text80(const char* f) { return std::string(f, strnlen(f, 80)); }

TEST_F(BlockRecordTest, RoomTextsGiveTheirAttributesInOrder) {
  TEntRec room = Polyline(CurLayer(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, true);
  // The area's value sits between the bar and the blank: from "1|24.5 m2" only 24.5 is taken, and
  // the unit is left off.
  StrAtr(room, "DB@ROH_ROOM", "{area:1|24.5 m2}");
  StrAtr(room, "@RoomText1", "Kitchen", kAtrDynString, {100, 100, 0});
  StrAtr(room, "@RoomText2", "24.5 m2", kAtrDynString, {100, 200, 0});
  StartRecording(14);
  TEntRec c;
  ASSERT_TRUE(EntGet(c, room.own));
  ExportEntity(c);
  std::vector<std::string> tags, values;
  for (const auto& r : WriterLog().Of(DXFW_ATTRIB)) {
    tags.push_back(Text80(r.u.attrib.tag));
    values.push_back(Text80(r.u.attrib.value));
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"A_NAME1", "C_NUMBER_INDEX", "C_AREA_BRUTTO"}));
  // The size is asserted first, because the next line reads the third value by index.
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[2], "Plocha: 24.5");  // message 6153 and the area between "|" and the blank
  EXPECT_EQ(WriterLog().Types().back(), DXFW_SEQEND);
}

TEST_F(BlockRecordTest, StaticsPolylinesAreBlocksWithTheirData) {
  TEntRec p = Polyline(CurLayer(), {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, true);
  StrAtr(p, "MattePos", "P1");
  StrAtr(p, "MatteTyp", "Q188");
  StartRecording(14);
  TEntRec c;
  ASSERT_TRUE(EntGet(c, p.own));
  ExportEntity(c);
  const auto inserts = WriterLog().Of(DXFW_INSERT);
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_STREQ(inserts[0].u.insert.block, "Statik1");
  std::vector<std::string> tags;
  for (const auto& r : WriterLog().Of(DXFW_ATTRIB)) tags.push_back(Text80(r.u.attrib.tag));
  // The order of the attributes and their spelling both matter: MattePos gets the prefix "A_" and
  // MatteTyp goes out under its own name. Their flags differ as well, 2 and 1.
  EXPECT_EQ(tags, (std::vector<std::string>{"A_MattePos", "MatteTyp"}));
  EXPECT_EQ(WriterLog().Of(DXFW_ATTRIB)[0].u.attrib.flags, 2);
  EXPECT_EQ(WriterLog().Of(DXFW_ATTRIB)[1].u.attrib.flags, 1);
}

TEST_F(BlockRecordTest, WallsAreWrittenWithAZeroMoveVectorAndTheDrawingsOneAfter) {
  Dwg()->DxfInMoveOn = 1;
  Dwg()->DxfInMoveVec[0] = 5;
  Dwg()->DxfInMoveVec[1] = 6;
  Wall(CurLayer(), {0, 0, 0}, {3000, 0, 0});
  ExportCurrentLayer(14);
  const auto& moves = WriterLog().moves;
  // One wall causes two changes of the move vector: zero before it is written, then the drawing's
  // own (5, 6), so that whatever follows the wall is moved as before.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].x, 0);
  EXPECT_EQ(moves[1].x, 5);
  EXPECT_EQ(moves[1].y, 6);
  // The move is switched off again, so that the setting made for this test does not stay on in the
  // drawing.
  Dwg()->DxfInMoveOn = 0;
}

TEST_F(BlockRecordTest, AHatchedCircleInR14IsMarkerCircleAndHatch) {
  TEntRec c = Circle(CurLayer(), {0, 0, 0}, Mm(100));
  Hatch(c, "SOLID", Mm(1));
  StartRecording(14);
  TEntRec r;
  ASSERT_TRUE(EntGet(r, c.own));
  ExportEntity(r);
  EXPECT_EQ(WriterLog().Types(), (std::vector<int16_t>{DXFW_HATCHMARK, DXFW_CIRCLE, DXFW_HATCH}));
  EXPECT_NEAR(WriterLog().records[1].u.circle.radius, 100, 1e-3);
}

TEST_F(BlockRecordTest, SymbolsMadeFromOneEllipseAreWrittenBackAsThatEllipse) {
  TSymRec s;
  ASSERT_TRUE(SymAppend(Str255("ellipse1"), s));
  TEntRec ell;
  EntInit(ell, VXEntEll);
  // The half axes of 40 and 20 mm give the ratio 20 / 40 = 0.5 checked below. The end angle of two
  // pi makes it a full ellipse.
  ell.ell.rads = {Mm(40), Mm(20), 0};
  ell.ell.ang2 = float(2 * M_PI);
  EntSetProps(ell, Pen());
  ASSERT_TRUE(SymAddEnt(s, ell, TVec3{-50, -50, 0}, TVec3{50, 50, 0}));
  // The symbol is read again after the ellipse was added, so that Insert works with the stored
  // record.
  ASSERT_TRUE(SymGet(s, s.own));
  TEntRec inst = Insert(CurLayer(), s, {Mm(500), Mm(100), 0});
  // The marker attribute goes on the instance, not on the symbol. The export then writes an
  // ellipse centred at the insertion point in place of a block with an insert.
  IntAtr(inst, "VX_ELLIPSE", 1);
  StartRecording(14);
  TEntRec c;
  ASSERT_TRUE(EntGet(c, inst.own));
  ExportEntity(c);
  ASSERT_EQ(WriterLog().Types(), (std::vector<int16_t>{DXFW_ELLIPSE}));
  const TExportEllipseFields& f = WriterLog().records[0].u.ellipse;
  EXPECT_NEAR(f.centre[0], 500, 1e-2);
  EXPECT_NEAR(f.centre[1], 100, 1e-2);
  EXPECT_NEAR(f.ratio, 0.5, 1e-6);
  for (const std::string& call : WriterLog().calls) EXPECT_NE(call.rfind("block", 0), 0u) << call;
}

}  // namespace

namespace {

class WallDimRecordTest : public ExportFixture {};

TEST_F(WallDimRecordTest, WallDimensionsAreBlocksInsertedAtTheOrigin) {
  const TLglAddr l = NewLayer("DIMS");
  TEntRec d;
  EntInit(d, VXEntWallDim);
  WaCoInit(d.wdim.Bound);
  WaCoSetLine(d.wdim.Bound, TVec3{0, 0, 0}, TVec3{3000, 0, 0});
  // The dimension has no parts yet, so all four list ends are set to nil before the record is
  // stored; otherwise they would not mark empty lists.
  SetNil(d.wdim.firstPart), SetNil(d.wdim.lastPart), SetNil(d.wdim.firstInner), SetNil(d.wdim.lastInner);
  ASSERT_TRUE(EntAdd(d, Pen(), l));
  StartRecording(14);
  for (TEntRec e : Entities(l)) ExportEntity(e);
  const auto inserts = WriterLog().Of(DXFW_INSERT);
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_STREQ(inserts[0].u.insert.block, "WALLDIM1");
  EXPECT_EQ(inserts[0].u.insert.attribsFollow, 0);
  EXPECT_STREQ(inserts[0].layer, "DIMS");
  EXPECT_FLOAT_EQ(float(inserts[0].u.insert.scale[0]), 1);
  EXPECT_EQ(float(inserts[0].u.insert.point[0]), 0);
  const auto& calls = WriterLog().calls;
  const auto open = std::find(calls.begin(), calls.end(), "block WALLDIM1");
  ASSERT_NE(open, calls.end());
  // The search starts at the opening call, so an "end" belonging to an earlier block would not
  // count.
  EXPECT_NE(std::find(open, calls.end(), "end"), calls.end());
  // Unlike the lines of wall blocks, which lie on layer 0, these keep the layer of the dimension
  // itself.
  for (const auto& r : WriterLog().Of(DXFW_LINE)) EXPECT_STREQ(r.layer, "DIMS");
  EXPECT_TRUE(WriterLog().moves.empty());  // the move vector stays as it is
}

}  // namespace

namespace {

class NestedBlockTest : public ExportFixture {};

TEST_F(NestedBlockTest, AnInnerSymbolWritesItsBlockWhileTheOuterIsOpen) {
  const TSymRec outer = SymbolHolding("OUTER", Symbol("INNER"), {0, 0, 0});
  Insert(CurLayer(), outer, {500, 0, 0});
  ExportCurrentLayer(14);
  std::vector<std::string> blocks;
  // Only openings and closings are kept, in the order of the calls. Two openings before the first
  // "end" prove the nesting; blocks written one after the other would alternate.
  for (const std::string& c : WriterLog().calls)
    if (c.rfind("block", 0) == 0 || c == "end") blocks.push_back(c);
  EXPECT_EQ(blocks, (std::vector<std::string>{"block OUTER", "block INNER", "end", "end"}));
  EXPECT_EQ(WriterLog().Of(DXFW_INSERT).size(), 2u);  // the inner one inside OUTER, the outer one
}

}  // namespace
