// The object model through its interface: value objects, CADIDs, the
// drawing, layer, entity, list and attribute objects, argument checks and
// stale objects.
#include <cmath>

#include "automation/tests/qx_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/geometry/polyvert.h"
#include "platform/text/codepage.h"

namespace {

// Written in UTF-8. The attribute and text entity tests further down expect exactly this string
// back after it has gone through the drawing's code page, so a lost or replaced accent shows up as
// a difference.
const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// ---- Value objects --------------------------------------------------------------------

class QxValues : public testing::Test {
 protected:
  // Empties the class registry before filling it, so each test starts from the same set of
  // classes. The exact count in TypeLibraryListsEveryClass depends on this order.
  void SetUp() override {
    aut::UnregisterAllClasses();
    qx::RegisterVelmarClasses();
  }
};

TEST_F(QxValues, PointNarrowsToSinglePrecision) {
  TObj p = aut::CreateObject("Velmar32.QxPoint");
  // The value passes through a float on its way in: 0.1 comes back as roughly 0.1000000015. The
  // exact comparison would fail if the property kept the full double.
  p->Put("x", {D(0.1)});
  EXPECT_EQ(p->Get("x").AsR8(), double(0.1f));
}

TEST_F(QxValues, MatrixShowsItsTranslationRowInCentimetres) {
  TMat4 m{};
  // Index k * 5 hits elements 0, 5, 10 and 15, the diagonal of a row-by-row 4 x 4 matrix. Element
  // 12, set next, is then the first of the fourth row, the x of the translation.
  for (int k = 0; k < 4; ++k) m.m[k * 5] = 1;
  m.m[12] = 32;
  TObj o = qx::MatrixToObject(m);
  TObj row4 = o->Get("VecComp", {I(4)}).obj;
  // One internal unit is 0.79375 mm, so 32 units are 25.4 mm, or 2.54 cm. The first row holds no
  // lengths and has to come back unconverted, which the exact 1.0 below checks.
  EXPECT_NEAR(row4->Get("x").AsR8(), 2.54, 1e-6);
  EXPECT_EQ(o->Get("VecComp", {I(1)}).obj->Get("x").AsR8(), 1.0);
  // A put stores unchanged; the get converts again.
  TObj v = aut::CreateObject("Velmar32.QxVec4");
  v->Put("x", {D(10)});
  // Put and get are not inverse for the fourth row. The 10 is stored as 10 internal units and read
  // as 10 * 0.079375 = 0.79375 cm, so writing a value back just as it was read would shrink the
  // translation.
  o->Put("VecComp", {I(4), O(v)});
  EXPECT_NEAR(o->Get("VecComp", {I(4)}).obj->Get("x").AsR8(), 0.79375, 1e-6);
}

TEST_F(QxValues, SlotsOutsideOneToFourAreRefused) {
  TObj vec = aut::CreateObject("Velmar32.QxPointVec");
  TObj mat = aut::CreateObject("Velmar32.QxPointMat");
  // 0 and 5 are the nearest values on either side of the valid slots, and 0 also catches a
  // zero-based index. The same bounds hold for a point row, a point matrix and a transformation
  // matrix.
  for (int bad : {0, 5, -1}) {
    EXPECT_EQ(ErrorOf([&] { vec->Call("Get_Point", {I(bad)}); }), aut::E_INVALIDARG) << bad;
    EXPECT_EQ(ErrorOf([&] { mat->Call("Set_PointVec", {I(bad), O(vec)}); }), aut::E_INVALIDARG) << bad;
    EXPECT_EQ(ErrorOf([&] { qx::MatrixToObject(TMat4{})->Get("VecComp", {I(bad)}); }), aut::E_INVALIDARG);
  }
  // A slot nobody has filled reads as a nil object, not as an error and not as a row of zero
  // points.
  EXPECT_EQ(mat->Call("Get_PointVec", {I(2)}).args[1].obj, nullptr);
  TVec3 grid[16];
  // Each point carries its own index as x, so the result shows which grid element was fetched. Row
  // 4, point 1 is element (4 - 1) * 4 + 0 = 12.
  for (int k = 0; k < 16; ++k) grid[k] = {float(k), 0, 0};
  TObj g = qx::PointGridToObject(grid);
  TObj row4 = g->Call("Get_PointVec", {I(4)}).args[1].obj;
  EXPECT_EQ(X(row4->Call("Get_Point", {I(1)}).args[1].obj), 12.0);
}

TEST_F(QxValues, ArgumentsAreCheckedBeforeTheMemberRuns) {
  TObj p = aut::CreateObject("Velmar32.QxPointVec");
  TObj line = aut::CreateObject("Velmar32.QxLine");
  // Each row breaks a single rule and leaves the other arguments valid, so the code can be traced
  // to one check. A number too large for a short (70000) is an overflow, text that cannot be read
  // as a number is a type mismatch, and a nil object has its own pointer error.
  struct Case {
    const char* what;
    std::vector<TVariant> args;
    int32_t code;
  } cases[] = {
      {"text for a point", {I(1), S("1,2,3")}, aut::DISP_E_TYPEMISMATCH},
      {"another class for a point", {I(1), O(line)}, aut::DISP_E_TYPEMISMATCH},
      {"short out of range", {L(70000), O(Pt(1, 2, 3))}, aut::DISP_E_OVERFLOW},
      {"text that is no number", {S("abc"), O(Pt(1, 2, 3))}, aut::DISP_E_TYPEMISMATCH},
      {"nil point", {I(1), O(nullptr)}, aut::E_POINTER},
      {"too many arguments", {I(1), O(Pt(1, 2, 3)), I(0)}, aut::DISP_E_BADPARAMCOUNT},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { p->Call("Set_Point", c.args); }), c.code) << c.what;
  // A wrong name and a wrong member number fail differently. The name is refused during lookup,
  // while Invoke goes past that lookup with the bare number 77 and reports that no such member
  // exists.
  EXPECT_EQ(ErrorOf([&] { p->Call("NoSuchMember"); }), aut::DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ErrorOf([&] { p->Invoke(77, TInvokeKind::Method, {}); }), aut::DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ErrorOf([&] { aut::CreateObject("Velmar32.NoSuchClass"); }), aut::REGDB_E_CLASSNOTREG);
  try {
    // Slot 9 has the right type and fits a short, so the refusal concerns its range. The error
    // then has to name the class as its source and mention the offending 9 in its text.
    p->Call("Set_Point", {I(9), O(Pt(1, 2, 3))});
  } catch (const aut::EAutoError& e) {
    EXPECT_EQ(e.Source(), "Velmar32.QxPointVec");
    EXPECT_NE(std::string(e.what()).find("9"), std::string::npos);
  }
}

TEST_F(QxValues, TypeLibraryListsEveryClass) {
  // The exact number has to be changed together with the set of registered classes.
  EXPECT_EQ(aut::AllClasses().size(), 38u);
  // Lookup by ProgID ignores case: the lower-case spelling finds the class registered as
  // Velmar32.QxLine.
  const aut::TClassInfo* line = aut::FindClass("velmar32.qxline");
  ASSERT_NE(line, nullptr);
  const std::string info = aut::TypeInfoText(*line->iface);
  // Each member is listed with its number, kind and signature, the out parameters marked. The
  // searched text includes the number, so renumbering a member fails here just as renaming it
  // does.
  EXPECT_NE(info.find("1101 method Get_GeomData(out IQxPoint pt1, out IQxPoint pt2)"), std::string::npos) << info;
  EXPECT_NE(info.find("2004 method Delete()"), std::string::npos);
}

// An automation client's browser shows every help text: class, interface
// and member texts are Czech (the names stay).
TEST_F(QxValues, TypeLibraryHelpTextsAreCzech) {
  // The blanks around the short words keep them from matching inside longer words. The search is
  // by plain substring and respects case, so new entries need the same care.
  const char* const german[] = {"\xC3\xBC", "\xC3\xB6", "\xC3\xA4", "\xC3\x9F", " des ", " der ", "Entity",
                                "Objekt", "Schnittstelle", "gibt ", "setzt ", "Werten", " aus ",
                                "nicht"};
  auto check = [&](const std::string& text, const std::string& where) {
    for (const char* w : german) EXPECT_EQ(text.find(w), std::string::npos) << where << ": " << text;
  };
  size_t memberTexts = 0;
  for (const aut::TClassInfo* c : aut::AllClasses()) {
    check(c->help, c->progId);
    // A class may be registered without an interface. Its own help text has been checked by then,
    // and there are no members to collect.
    if (!c->iface) continue;
    check(c->iface->help, c->iface->name);
    // Declared inside the loop, so Collect starts with an empty list and no member is reported
    // under the name of an earlier class.
    std::vector<const aut::TMember*> all;
    c->iface->Collect(all);
    for (const aut::TMember* m : all) {
      check(m->help, c->iface->name + "." + m->name);
      if (!m->help.empty()) ++memberTexts;
    }
  }
  EXPECT_GT(memberTexts, 10u);  // the member texts were really looked at
  EXPECT_EQ(aut::FindClass("velmar32.qxpoint")->help, "trojrozm\u011brn\u00fd vektor hodnot double");
}

// ---- CADID texts ----------------------------------------------------------------------------

TEST(QxCadid, SplitsAndRebuilds) {
  // Split needs a colon before it accepts a drawing name, and both colons before it accepts a
  // layer. "HOUSE:WALLS" therefore gives the drawing HOUSE with an empty layer and -1, and "HOUSE"
  // alone gives no drawing at all. The last row shows that a negative number is parsed like any
  // other.
  struct Case {
    const char* text;
    const char* dwg;
    const char* layer;
    int32_t number;
  } cases[] = {{"HOUSE:WALLS:17", "HOUSE", "WALLS", 17},
               {"HOUSE:WALLS", "HOUSE", "", -1},
               {"HOUSE", "", "", -1},
               {"", "", "", -1},
               {"A:B:-3", "A", "B", -3}};
  for (const Case& c : cases) {
    qx::TCADID id;
    id.SetText(c.text);
    std::string d, l;
    // Starts at 0, not -1, so the -1 expected for texts without a number has to be written by
    // Split itself.
    int32_t n = 0;
    id.Split(d, l, n);
    EXPECT_EQ(d, c.dwg) << c.text;
    EXPECT_EQ(l, c.layer) << c.text;
    EXPECT_EQ(n, c.number) << c.text;
  }
  qx::TCADID id;
  id.SetText("HOUSE:WALLS:17");
  // Replacing one part leaves the others as they were: the drawing name survives both setters.
  id.SetLayerPart("ROOF");
  id.SetEntityNumber(4);
  EXPECT_EQ(id.GetText(), "HOUSE:ROOF:4");
  // SetText takes the malformed number without complaint. The error appears only when EntityNumber
  // has to turn "x7" into an integer.
  id.SetText("HOUSE:WALLS:x7");
  EXPECT_EQ(ErrorOf([&] { id.EntityNumber(); }), aut::DISP_E_TYPEMISMATCH);
}

// ---- The drawing and its entities ---------------------------------------------------------------

TEST_F(QxDrawingTest, LinesAreDrawnFoundAndWalkedByCadid) {
  // DrawLine takes centimetres and returns the CADID of the new line, an empty text if none came
  // back. The fixture's drawing is called HOUSE.
  const std::string a = DrawLine(0, 0, 2.54, 0);
  const std::string b = DrawLine(0, 0, 0, 5.08);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.rfind("HOUSE:", 0), 0u) << a;
  EXPECT_NE(a, b);
  // The drawing name compares without case; the kind is a 3D line.
  std::string lower = a;
  lower.replace(0, 5, "house");
  EXPECT_EQ(dwg->Call("Get_EntityType", {S(lower)}).args[1].i, 8);
  TObj line = Entity(a);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->Offers("IQxLine"));
  EXPECT_EQ(line->Get("CADID").s, a);
  // Output arguments come back in args at their parameter position, even when the call passes
  // none, so args[1] is the end point.
  aut::TCall g = line->Call("Get_GeomData");
  EXPECT_NEAR(X(g.args[1].obj), 32, 1e-3);  // 2.54 cm, internal units out
  // The walk hands out both lines, in order, then ends.
  aut::TCall first = dwg->Call("Get_FirstEntity", {Bl(true)});
  ASSERT_TRUE(first.args[2].AsBool());
  EXPECT_EQ(first.args[1].obj->Get("CADID").s, a);
  // Get_NextEntity takes no position: the drawing object remembers where the walk stands, so
  // Get_FirstEntity has to come first. The found flag tells when the walk is over.
  aut::TCall next = dwg->Call("Get_NextEntity");
  ASSERT_TRUE(next.args[1].AsBool());
  EXPECT_EQ(next.args[0].obj->Get("CADID").s, b);
  EXPECT_FALSE(dwg->Call("Get_NextEntity").args[1].AsBool());
  EXPECT_EQ(dwg->Call("Get_NumberOfEntities", {Bl(false)}).result.i, 2);
}

TEST_F(QxDrawingTest, ArrowsAreDrawnAsClosedMarkers) {
  aut::TCall c = dwg->Call("Draw_Arrow", {O(Pt(0, 0, 0)), O(Pt(25.4, 0, 0)), I(2)});
  const std::string id = c.args[3].s;
  ASSERT_FALSE(id.empty());
  TEntRec e;
  // EntityFromCadid returns 0 when it has found the entity and filled the record, so the fields
  // below may be read only after this assertion.
  ASSERT_EQ(qx::EntityFromCadid(id, e), 0);
  // A closed polyline 320 internal units long (25.4 cm), in the colour asked.
  EXPECT_EQ(e.kind, VXEntPln);
  EXPECT_EQ(e.pln.pclos, 1);
  EXPECT_EQ(e.color, 2);
  float tip = 0;
  TPolyvertRec v;
  // Follows the vertex chain until the next address is nil or a vertex cannot be read. The arrow
  // runs along x from 0, so the largest x is its tip: 254 mm / 0.79375 = 320 units.
  for (TLglAddr at = e.pln.firstVert; !IsNil(at) && PolyvertGet(v, at, e.pln.firstVert); at = v.next)
    tip = std::max(tip, float(v.point.x));  // a copy: the record's point is not on a 4-byte boundary
  EXPECT_NEAR(tip, 320, 1e-2);
  // Both points in one place give no arrow.
  EXPECT_EQ(ErrorOf([&] { dwg->Call("Draw_Arrow", {O(Pt(1, 1, 0)), O(Pt(1, 1, 0)), I(2)}); }), aut::E_INVALIDARG);
  // Still one entity: the refused arrow left nothing behind in the drawing.
  EXPECT_EQ(dwg->Call("Get_NumberOfEntities", {Bl(false)}).result.i, 1);
}

TEST_F(QxDrawingTest, LookupCodesForWrongCadids) {
  const std::string a = DrawLine(0, 0, 1, 1);
  TEntRec e;
  // The number is whatever follows the last colon. It is kept so that CADIDs can be built below
  // with just one wrong part.
  const int32_t n = int32_t(std::stol(a.substr(a.rfind(':') + 1)));
  // The code names the part that failed: 1 for an empty text, 2 for another drawing, 3 for an
  // unknown layer, 4 for an unknown number. The wrong values are built around a real line, so the
  // remaining parts are valid.
  EXPECT_EQ(qx::EntityFromCadid("", e), 1);
  EXPECT_EQ(qx::EntityFromCadid("OTHER" + a.substr(5), e), 2);
  EXPECT_EQ(qx::EntityFromCadid("HOUSE:NOLAYER:" + std::to_string(n), e), 3);
  // With a single colon Split yields an empty layer name, so this counts as an unknown layer and
  // not as a bad number.
  EXPECT_EQ(qx::EntityFromCadid("HOUSE:", e), 3);
  EXPECT_EQ(qx::EntityFromCadid(a.substr(0, a.rfind(':') + 1) + std::to_string(n + 100), e), 4);
  EXPECT_EQ(qx::EntityFromCadid(a, e), 0);
  // A number that is no integer fails the call that uses it.
  EXPECT_EQ(ErrorOf([&] { dwg->Call("Get_Entity", {S("HOUSE:LAYER:zz")}); }), aut::DISP_E_TYPEMISMATCH);
  // Not found: found false, the passed object left as it was.
  TObj mine = aut::CreateObject("Velmar32.QxEntity");
  // The entity argument goes in and out. A client has to look at the found flag, because the
  // object it gets back is not nil even though nothing was found.
  aut::TCall c = dwg->Call("Get_Entity", {S("HOUSE:LAYER:9999"), O(mine)});
  EXPECT_FALSE(c.args[2].AsBool());
  EXPECT_EQ(c.args[1].obj, mine);
}

TEST_F(QxDrawingTest, DeletedEntitiesMakeTheirObjectsStale) {
  const std::string a = DrawLine(0, 0, 1, 1);
  TObj line = Entity(a);
  // A second object for the same record. It stays unused until another line has been drawn, so its
  // first access after the deletion is the one that meets the new line.
  TObj same = Entity(a);
  dwg->Call("Delete_Entity", {S(a)});
  EXPECT_EQ(Entity(a), nullptr);
  EXPECT_EQ(ErrorOf([&] { line->Call("Get_GeomData"); }), aut::E_STALEOBJECT);
  // Both points are plausible, so the error can only come from the missing record. Setters check
  // for staleness just as getters do.
  EXPECT_EQ(ErrorOf([&] { line->Call("Set_GeomData", {O(Pt(1, 1, 1)), O(Pt(2, 2, 2))}); }), aut::E_STALEOBJECT);
  // A new entity in the freed place is not touched through the old object.
  const std::string b = DrawLine(5, 5, 6, 6);
  EXPECT_EQ(ErrorOf([&] { same->Call("Set_Colour", {I(4)}); }), aut::E_STALEOBJECT);
  // 3 is the colour the new line was drawn with. A 4 here would mean that the old object had
  // written into a record that is no longer its own.
  EXPECT_EQ(Entity(b)->Call("Get_Colour").args[0].i, 3);
  // Deleting through the object leaves it with the nil address: cleared
  // outputs, no error.
  TObj nb = Entity(b);
  nb->Call("Delete");
  aut::TCall g = nb->Call("Get_GeomData");
  EXPECT_EQ(g.args[0].obj, nullptr);
  // An object output is cleared to nil, but a number output keeps what the caller passed in, here
  // 77.
  EXPECT_EQ(nb->Call("Get_EntType", {I(77)}).args[0].i, 77);
}

TEST_F(QxDrawingTest, ObjectsClientsCreateHaveNoRecord) {
  for (const char* cls : {"Velmar32.QxEntity", "Velmar32.QxLine", "Velmar32.QxSlab", "Velmar32.QxWall"}) {
    TObj o = aut::CreateObject(cls);
    // Without a record the getter leaves the argument alone and the 9 comes back. The setter
    // further down must likewise do nothing, as an error from it would end the test.
    EXPECT_EQ(o->Call("Get_Colour", {I(9)}).args[0].i, 9) << cls;
    // Status 1 means that the object has no record. A line that exists but lacks the attribute
    // answers 2, as the Czech text test shows.
    EXPECT_EQ(o->Call("Get_Attribute", {S("X")}).args[13].i, 1) << cls;
    o->Call("Set_Colour", {I(2)});
  }
  TObj attr = aut::CreateObject("Velmar32.QxAttrib");
  EXPECT_EQ(attr->Call("Get_Values").args[1].s, "");
  TObj lyr = aut::CreateObject("Velmar32.QxLayer");
  EXPECT_EQ(lyr->Call("Get_Colour", {I(5)}).args[0].i, 5);
}

TEST_F(QxDrawingTest, SettersRefuseImplausibleCoordinatesAndStoreNothing) {
  const std::string a = DrawLine(0, 0, 1, 1);
  TObj line = Entity(a);
  // 1e39 exceeds the largest float, about 3.4e38, and could not be stored in single precision. In
  // the next call the first point is fine and the second nil, so both have to be checked before
  // either is stored.
  EXPECT_EQ(ErrorOf([&] { line->Call("Set_GeomData", {O(Pt(1e39, 0, 0)), O(Pt(5, 5, 0))}); }), aut::E_INVALIDARG);
  EXPECT_EQ(ErrorOf([&] { line->Call("Set_GeomData", {O(Pt(1, 0, 0)), O(nullptr)}); }), aut::E_POINTER);
  aut::TCall g = line->Call("Get_GeomData");
  // Still the end point as drawn: 1 cm is 10 / 0.79375 = 12.598 internal units.
  EXPECT_NEAR(X(g.args[1].obj), 1 * 10 / 0.79375, 1e-2);
  // The entity object works in internal units both ways, so 7 is read back as exactly 7. Only the
  // drawing's own draw calls take centimetres. The read goes through a fresh object to show that
  // the value reached the record.
  line->Call("Set_GeomData", {O(Pt(7, 8, 0)), O(Pt(9, 10, 0))});
  EXPECT_EQ(X(Entity(a)->Call("Get_GeomData").args[0].obj), 7.0);
}

TEST_F(QxDrawingTest, LayersAreMadeSwitchedAndColoured) {
  aut::TCall c = dwg->Call("Create_Layer", {S("WALL"), I(200)});
  ASSERT_EQ(c.args[3].i, 0);
  TObj layer = c.args[2].obj;
  // Create_Layer takes the colour 200 as it is, while Set_Colour brings values into range: 0
  // becomes 1 and 200 becomes 15.
  EXPECT_EQ(layer->Call("Get_Colour").args[0].i, 200);
  layer->Call("Set_Colour", {I(0)});
  EXPECT_EQ(layer->Call("Get_Colour").args[0].i, 1);
  layer->Call("Set_Colour", {I(200)});
  EXPECT_EQ(layer->Call("Get_Colour").args[0].i, 15);
  EXPECT_EQ(dwg->Call("Create_Layer", {S("WALL"), I(1)}).args[3].i, 2);
  // A colon separates the parts of a CADID, so a layer name containing one could not be split
  // again. Status 1 is a refused name, 2 a name already in use.
  EXPECT_EQ(dwg->Call("Create_Layer", {S("A:B"), I(1)}).args[3].i, 1);
  EXPECT_EQ(dwg->Call("Set_CurrentLayer", {S("wall")}).args[1].i, 0);
  // Short layer names come back padded with blanks to eight characters, so a client comparing
  // names has to allow for the padding. Selecting the layer ignored case.
  EXPECT_EQ(dwg->Call("Get_CurrentLayerName").result.s, "WALL    ");
  EXPECT_EQ(dwg->Call("Set_CurrentLayer", {S("NONE")}).args[1].i, 1);
  // The long name keeps all 12 characters; the lines drawn there name it.
  aut::TCall l12 = dwg->Call("Create_Layer", {S("ABCDEFGHIJKL"), I(2)});
  ASSERT_EQ(l12.args[3].i, 0);
  EXPECT_EQ(dwg->Call("Set_CurrentLayer", {S("ABCDEFGHIJKL")}).args[1].i, 0);
  EXPECT_EQ(DrawLine(0, 0, 1, 1).rfind("HOUSE:ABCDEFGHIJKL:", 0), 0u);
  // The current layer is not switched off.
  TLyrRec cur;
  ASSERT_TRUE(GetCurrentLyr(cur));
  TObj curObj = aut::CreateObject("Velmar32.QxLayer");
  // An object made by CreateObject has no record, so the test points it at the current layer by
  // hand.
  static_cast<qx::TQxLayer&>(*curObj).address = cur.own;
  curObj->Call("Switch", {Bl(false)});
  // Reads the layer again, since cur is a copy made before the call and would not show a change.
  ASSERT_TRUE(GetCurrentLyr(cur));
  EXPECT_NE(cur.Visible, 0);
}

TEST_F(QxDrawingTest, MoveAndCopyToAnotherLayer) {
  ASSERT_EQ(dwg->Call("Create_Layer", {S("ROOF"), I(2)}).args[3].i, 0);
  const std::string a = DrawLine(0, 0, 1, 1);
  // With the last input true the line is copied: the original stays and args[3] names the copy.
  const std::string copied = dwg->Call("Move_Entity", {S(a), S("ROOF"), Bl(true)}).args[3].s;
  EXPECT_EQ(copied.rfind("HOUSE:ROOF:", 0), 0u) << copied;
  EXPECT_NE(Entity(copied), nullptr);
  EXPECT_NE(Entity(a), nullptr);
  // The call also made the target layer current, so the next line is drawn on ROOF and can then be
  // moved to LAYER1.
  EXPECT_EQ(dwg->Call("Get_CurrentLayerName").result.s, "ROOF    ");
  const std::string b = DrawLine(0, 0, 2, 2);
  const std::string moved = dwg->Call("Move_Entity", {S(b), S("LAYER1"), Bl(false)}).args[3].s;
  // A move keeps the entity number. Only the layer part of the CADID changes, so a CADID held by a
  // client no longer fits after a move.
  EXPECT_EQ(moved.substr(moved.rfind(':')), b.substr(b.rfind(':')));
  EXPECT_NE(Entity(moved), nullptr);
}

// ---- Attributes and texts ----------------------------------------------------------------------------

TEST_F(QxDrawingTest, CzechTextsRoundTripThroughAttributesAndTexts) {
  TObj line = Entity(DrawLine(0, 0, 1, 1));
  const std::string name20 = "ABCDEFGHIJKLMNOPQRST";
  // One argument list serves the line and the drawing. Position 0 is the name, 4 the point, 10 the
  // text, and 13, which is not passed, returns the status.
  std::vector<TVariant> set = {S(name20), I(2), Bl(true), TVariant::U1(0), O(Pt(1, 2, 3)), I(4), D(1), D(0), D(0), D(1),
                               S(kCzech), {}, {}};
  EXPECT_EQ(line->Call("Set_Attribute", set).args[13].i, 0);
  aut::TCall g = line->Call("Get_Attribute", {S(name20)});
  EXPECT_EQ(g.args[13].i, 0);
  EXPECT_EQ(g.args[1].i, 2);
  EXPECT_EQ(g.args[10].s, kCzech);
  // The argument went in empty and comes back as a currency value, so the getter sets its own
  // type. The point's y is still 2, with no unit conversion.
  EXPECT_EQ(g.args[11].vt, aut::VT::Cy);
  EXPECT_EQ(Y(g.args[4].obj), 2.0);
  // The drawing's own attributes.
  EXPECT_EQ(dwg->Call("Set_Attribute", set).args[13].i, 0);
  EXPECT_EQ(dwg->Call("Get_Attribute", {S(name20)}).args[10].s, kCzech);
  EXPECT_EQ(dwg->Call("Delete_Attribute", {S(name20)}).args[1].i, 0);
  // The drawing answers 1 for an attribute it does not have, whereas an entity object answers 2.
  EXPECT_EQ(dwg->Call("Get_Attribute", {S(name20)}).args[13].i, 1);
  // A letter the drawing's code page lacks is refused, not stored changed.
  set[10] = S("漢字");
  EXPECT_EQ(ErrorOf([&] { line->Call("Set_Attribute", set); }), aut::E_INVALIDARG);
  // The refused call must leave the earlier text in place, so the conversion has to succeed before
  // anything is written.
  EXPECT_EQ(line->Call("Get_Attribute", {S(name20)}).args[10].s, kCzech);
  EXPECT_EQ(line->Call("Delete_Attribute", {S(name20)}).args[1].i, 0);
  EXPECT_EQ(line->Call("Get_Attribute", {S(name20)}).args[13].i, 2);
  // A text entity gives its whole text back.
  TEntRec t;
  EntInit(t, VXEntTxt);
  // Records hold texts in the code page and the interface speaks UTF-8, so a record filled by hand
  // has to be converted first.
  StrFromView(t.text.txt, 255, plat::Utf8ToOem(kCzech));
  StrFromView(t.text.font, 8, "ROMAN");
  t.text.txtsiz = 10;
  t = Store(t);
  aut::TCall tg = Wrap(t)->Call("Get_GeomData");
  EXPECT_EQ(tg.args[6].s, kCzech);
  EXPECT_EQ(tg.args[9].s, "ROMAN");
  // The length counts bytes of the code page form. The UTF-8 text is longer, because each accented
  // letter takes two bytes there.
  EXPECT_EQ(tg.args[3].i, int(plat::Utf8ToOem(kCzech).size()));
}

// ---- Lists --------------------------------------------------------------------------------------------

TEST_F(QxDrawingTest, EntityListsEnumerateAndRefuseBadIndexes) {
  TObj list = aut::CreateObject("Velmar32.QxEntities");
  for (int k = 0; k < 3; ++k) list->Call("Add", {O(Entity(DrawLine(k, 0, k + 1, 1)))});
  // Asking for more than is left is no error: the three entities are delivered, the count says 3
  // and S_FALSE marks the short result. At the end of the list the count is 0.
  aut::TCall n = list->Call("Next", {L(5)});
  EXPECT_EQ(n.args[2].i, 3);
  EXPECT_EQ(n.result.i, aut::S_FALSE);
  EXPECT_EQ(list->Call("Next", {L(1)}).args[2].i, 0);
  list->Call("Reset");
  list->Call("Skip", {L(2)});
  TObj third = list->Call("Next", {L(1)}).args[1].obj->Get("Item", {L(0)}).obj;
  // Compares object identity: the enumeration hands out the very objects stored in the list.
  // Indexes count from 0, so skipping two leads to index 2.
  EXPECT_EQ(third, list->Get("Item", {L(2)}).obj);
  list->Call("Reset");
  list->Call("Next", {L(1)});
  // The clone takes over the position, not just the contents. One item has been read, so its first
  // Next delivers index 1.
  TObj clone = list->Call("Clone").args[0].obj;
  EXPECT_EQ(clone->Call("Next", {L(1)}).args[1].obj->Get("Item", {L(0)}).obj, list->Get("Item", {L(1)}).obj);
  // The index is a long, so 40000 reaches the range check and is refused as an invalid argument
  // instead of overflowing. 3 equals the count and is the first index past the end.
  for (int bad : {-1, 3, 40000}) {
    EXPECT_EQ(ErrorOf([&] { list->Get("Item", {L(bad)}); }), aut::E_INVALIDARG) << bad;
    EXPECT_EQ(ErrorOf([&] { list->Call("Remove", {L(bad)}); }), aut::E_INVALIDARG) << bad;
  }
  list->Call("Remove", {L(0)});
  EXPECT_EQ(list->Get("Count").i, 2);
  auto& raw = static_cast<qx::TQxEntities&>(*list);
  // Fills the list directly up to 32767 items, the largest value of a signed 16-bit integer. The
  // next Add has to be refused, not just left uncounted.
  raw.items.resize(32767, raw.items[0]);
  EXPECT_EQ(ErrorOf([&] { list->Call("Add", {O(raw.items[0])}); }), aut::E_INVALIDARG);
}

TEST_F(QxDrawingTest, SelectionSetsAreWalked) {
  const std::string a = DrawLine(0, 0, 1, 1), b = DrawLine(1, 1, 2, 2);
  DrawLine(3, 3, 4, 4);
  for (const std::string& id : {a, b}) {
    TEntRec e;
    ASSERT_EQ(qx::EntityFromCadid(id, e), 0);
    ASSERT_TRUE(SelSetAdd(3, e));
  }
  // Without a preceding Get_FirstSelEntity there is no position to go on from, so nothing is
  // found. It does not start a walk by itself.
  EXPECT_FALSE(dwg->Call("Get_NextSelEntity", {I(3)}).args[2].AsBool());
  aut::TCall f = dwg->Call("Get_FirstSelEntity", {I(3)});
  ASSERT_TRUE(f.args[2].AsBool());
  EXPECT_TRUE(dwg->Call("Get_NextSelEntity", {I(3)}).args[2].AsBool());
  EXPECT_FALSE(dwg->Call("Get_NextSelEntity", {I(3)}).args[2].AsBool());
  // The list is built from the whole set, although the walk has just reached its end. It holds two
  // entities, as the third line was never selected.
  TObj list = dwg->Call("Get_SelEntities", {I(3)}).args[1].obj;
  EXPECT_EQ(list->Get("Count").i, 2);
  // A set number outside the range is an error, unlike a walk with nothing left, which only clears
  // the found flag.
  EXPECT_EQ(ErrorOf([&] { dwg->Call("Get_FirstSelEntity", {I(16)}); }), aut::E_INVALIDARG);
}

}  // namespace

namespace {

TEST_F(QxDrawingTest, SymbolDefinitionNamesAreCheckedBeforeAnythingIsWritten) {
  const std::string a = DrawLine(0, 0, 1, 1);
  TObj ids = aut::CreateObject("Velmar32.QxCadids");
  // A valid CADID in the list leaves the file name as the only thing wrong. Names with either kind
  // of slash and the empty name are refused.
  ids->Call("Add", {S(a)});
  for (const char* bad : {"../evil.sm6", "/tmp/x.sm6", "a\\b.sm6", ""})
    EXPECT_EQ(ErrorOf([&] { dwg->Call("Create_SymbolDef", {S(bad), S(""), O(ids), O(Pt(0, 0, 0)), Bl(false)}); }),
              aut::E_INVALIDARG)
        << bad;
  EXPECT_EQ(ErrorOf([&] { ids->Get("Item", {L(1)}); }), aut::E_INVALIDARG);
}

}  // namespace
