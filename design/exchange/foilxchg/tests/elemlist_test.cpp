// The element list, the record initialisers and the reference points of texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "design/exchange/foilxchg/tests/recorder.h"

namespace {

// Drives the process-wide layer list through its add, get, count and free calls, then checks the
// record initialisers and import_change_text. The fixture empties the list before and after a
// test, because layers left behind would shift the counts and extents of the next one. Records are
// filled by the test, added under a layer name and then looked up in the chains of that layer. The
// tests of initialisers and reference points work on single records and need no fixture.
struct ListTest : ::testing::Test {
  void SetUp() override { ruxo2_free_list(nullptr); }
  void TearDown() override { ruxo2_free_list(nullptr); }
};

LineRec Line(double x1, double y1, double x2, double y2, const char* layer) {
  LineRec r;
  import_init_line(&r);
  r.p1 = {x1, y1, 0};
  r.p2 = {x2, y2, 0};
  r.layername = layer;
  return r;
}

TEST_F(ListTest, LayersKeepCreationOrderAndChainsNewestFirst) {
  LineRec a1 = Line(0, 0, 1, 1, "A"), b = Line(5, 5, 6, 6, "B"), a2 = Line(2, 2, 3, 3, "A");
  ASSERT_EQ(ruxo2_add_line(&a1), 0);
  ASSERT_EQ(ruxo2_add_line(&b), 0);
  ASSERT_EQ(ruxo2_add_line(&a2), 0);
  LayerList* A = ruxo2_get_list(nullptr);
  ASSERT_STREQ(A->name, "A");
  ASSERT_STREQ(A->next->name, "B");
  EXPECT_EQ(ruxo2_count_layer(), 2);
  // a2 went in last and heads the chain of A, so x is 2 here and 0, from a1, one step further.
  EXPECT_EQ(static_cast<LineRec*>(A->lines->record)->p1.x, 2);
  EXPECT_EQ(static_cast<LineRec*>(A->lines->next->record)->p1.x, 0);
}

TEST_F(ListTest, ExtentsStartAtSentinelsOrAtTheLastLayer) {
  CircleRec c;
  import_init_circle(&c);
  c.r = 10;
  c.layername = "K";
  ASSERT_EQ(ruxo2_add_circle(&c), 0);
  LayerList* k = ruxo2_get_list("K");
  EXPECT_EQ(k->xmin, 0);  // the radius does not count
  EXPECT_EQ(k->xmax, 0);
  LayerList* n = ruxo2_get_list("N");
  EXPECT_EQ(n->xmin, 0);  // taken over from the layer before
  ruxo2_free_list(nullptr);
  LayerList* first = ruxo2_get_list("F");
  // With no earlier layer to copy from, the range starts inverted, minimum above maximum, so that
  // a first coordinate can replace both ends.
  EXPECT_EQ(first->xmin, 1e6);
  EXPECT_EQ(first->xmax, -1e6);
  EXPECT_EQ(ruxo2_get_list(nullptr), first);
}

TEST_F(ListTest, MultiLineTextIsSplitFromAPrivateCopy) {
  struct Case { int spacing; double secondY; };
  for (Case c : {Case{0, 7}, Case{1, 8}}) {
    ruxo2_free_list(nullptr);
    char text[] = "AB\r\nCD";
    TextRec t;
    import_init_text(&t);
    t.text = text;
    t.p = {0, 10, 0};
    t.height = 2;
    t.spacing = c.spacing;
    t.layername = "T";
    ASSERT_EQ(ruxo2_add_text(&t), 0);
    EXPECT_STREQ(text, "AB\r\nCD");  // the caller's text stays whole
    LayerList* l = ruxo2_get_list("T");
    auto* second = static_cast<TextRec*>(l->texts->record);
    auto* first = static_cast<TextRec*>(l->texts->next->record);
    EXPECT_STREQ(first->text, "AB");
    EXPECT_STREQ(second->text, "CD");
    if (c.spacing == 0) {
      EXPECT_DOUBLE_EQ(first->p.y, 10);
      // One line down is 1.5 times the height: 10 - 1.5 * 2 = 7.
      EXPECT_DOUBLE_EQ(second->p.y, 7);
    } else {
      // Cell sizes: stored at reference point 1 with character sizes.
      EXPECT_DOUBLE_EQ(second->height, 2 * 8.0 / 15.0);
    }
  }
  char empty[] = "";
  TextRec t;
  import_init_text(&t);
  t.text = empty;
  t.layername = "E";
  ASSERT_EQ(ruxo2_add_text(&t), 0);
  EXPECT_STREQ(static_cast<TextRec*>(ruxo2_get_list("E")->texts->record)->text, "");
}

TEST_F(ListTest, PolylineWithoutVerticesIsRefusedButItsLayerStays) {
  PolyRec p;
  import_init_poly(&p);
  p.layername = "P";
  EXPECT_EQ(ruxo2_add_poly(&p), -1);
  // A null name returns the first layer without creating one; asking for P by name would make the
  // layer and hide its absence.
  ASSERT_NE(ruxo2_get_list(nullptr), nullptr);
  EXPECT_EQ(ruxo2_get_list(nullptr)->polys, nullptr);
}

TEST_F(ListTest, FreeingFromALayerKeepsTheOnesBeforeAndRefusesForeignLayers) {
  EXPECT_EQ(ruxo2_free_list(nullptr), -1);
  ruxo2_get_list("A");
  LayerList* b = ruxo2_get_list("B");
  ruxo2_get_list("C");
  // This layer hangs on no list, so the count below stays at 3 and the test has to free its name
  // and node itself.
  LayerList* foreign = ruxo2_add_list(nullptr, "X");
  EXPECT_EQ(ruxo2_free_list(foreign), -1);
  EXPECT_EQ(ruxo2_count_layer(), 3);
  // Freeing starts at B and runs to the end of the list, so C goes too and 3 layers become 1.
  EXPECT_EQ(ruxo2_free_list(b), 0);
  EXPECT_EQ(ruxo2_count_layer(), 1);
  EXPECT_EQ(ruxo2_get_list(nullptr)->next, nullptr);
  heap_free(foreign->name);
  heap_free(foreign);
}

TEST_F(ListTest, LayerNameArraysTakeTheirSize) {
  ruxo2_get_list("A");
  ruxo2_get_list("B");
  ruxo2_get_list("C");
  char* names[2] = {nullptr, nullptr};
  // The array size limits the copy: with three layers and two slots, C is left out and the call
  // still answers 0.
  EXPECT_EQ(ruxo2_list_layer(names, 2), 0);
  EXPECT_STREQ(names[0], "A");
  EXPECT_STREQ(names[1], "B");
  EXPECT_EQ(ruxo2_free_layerlist(names, 2), 0);
  EXPECT_EQ(names[1], nullptr);
  int32_t flags[3] = {0, 1, 0};
  ruxo2_list_aktiv(flags, 0);
  EXPECT_EQ(ruxo2_layer_aktiv("Z", 1), -1);
  int32_t back[3];
  ruxo2_list_aktiv(back, 1);
  EXPECT_EQ(back[1], 1);
  EXPECT_EQ(back[0], 0);
}

TEST(RecordInit, DefaultsAndOwnRecords) {
  // Null makes the initialiser allocate the record, which then has to go through import_free_obj;
  // a caller's record is filled in place.
  TextRec* t = import_init_text(nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->height, 1.0);
  EXPECT_EQ(t->origin, 1);
  EXPECT_STREQ(t->layername, "");
  import_free_obj(t);
  PcelRec p;
  EXPECT_EQ(import_init_pcel(&p), &p);
  EXPECT_EQ(p.Z[2], 259);
  EXPECT_EQ(p.pen[7], 1);
  DimenRec d;
  import_init_dimen(&d);
  EXPECT_EQ(d.textheight, 17.0);
  EXPECT_EQ(d.textwidth, 10.0);
}

TEST(ChangeText, ToCellCornerAndBack) {
  TextRec t;
  import_init_text(&t);
  char text[] = "Abc";
  t.text = text;
  import_change_text(&t, 13, 1);
  EXPECT_NEAR(t.p.x, -1.0 / 3, 1e-12);
  EXPECT_NEAR(t.p.y, 1.375, 1e-12);
  // Character height becomes cell height by 15/8, the inverse of the 8/15 seen for split texts.
  EXPECT_NEAR(t.height, 1.875, 1e-12);
  EXPECT_NEAR(t.width, 1.5, 1e-12);
  EXPECT_EQ(t.spacing, 1);
  for (int code : {2, 3, 5, 6, 9, 12, 14, 16, 19}) {
    for (double angle : {0.0, 30.0, 200.0}) {
      TextRec r;
      import_init_text(&r);
      r.text = text;
      r.p = {4, 5, 0};
      r.angle = angle;
      r.height = 2;
      r.width = 1.2;
      import_change_text(&r, code, 0);
      EXPECT_EQ(r.origin, code);
      import_change_text(&r, 1, 0);
      // Below 14 the way back to point 1 must restore (4, 5) at all three angles; from 14 up just
      // the stored code is checked.
      if (code < 14) {
        EXPECT_NEAR(r.p.x, 4, 1e-9) << code << " " << angle;
        EXPECT_NEAR(r.p.y, 5, 1e-9) << code << " " << angle;
      }
    }
  }
}

}  // namespace
