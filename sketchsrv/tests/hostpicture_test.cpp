// What the host shows after a session of its commands: lines drawn, one
// moved, the element mirrored with partners, an area hatched, a cut line,
// wall lines and a detail of a sample wall, in one reviewed picture.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/base/paths.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/drawing.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/tests/dbftable.h"
#include "sketchsrv/tests/editorhost.h"
#include "sketchsrv/tests/paintedhost.h"
#include "testing/imagecompare.h"

namespace {

using namespace edit2d;

class HostPicture : public editortest::EditorHost {
 protected:
  void SetUp() override {
    EditorHost::SetUp();
    if (HasFatalFailure()) return;
    auto w = std::make_unique<editortest::THostWidget>();
    painted_ = w.get();
    widget_ = std::move(w);
    widget_->resize(800, 600);
    std::filesystem::create_directories(dir_ / "dbf");
    editortest::WriteTable(dir_ / "dbf" / "Z_WAND.DBF", {{"ID", 8}, {"NAZEV", 40}, {"TLOUSTKA", 10}},
                           {{"WA", "Příliš žluťoučký kůň úpěl ďábelské ódy", "0.25"}});
    editortest::WriteTable(dir_ / "dbf" / "DETAILY.DBF",
                           {{"ID", 8}, {"JMENO3", 8}, {"KONCE", 1}, {"SRAFY", 1}, {"MERSRAF", 6}, {"SRAFSMER", 1},
                            {"VRSTVY", 8}},
                           {{"D1", "ZED", "0", "0", "2", "0", ""}});
  }
  void Click(int x, int y) { editortest::Click(main_, x, y); }
  void End(int x, int y) { main_->e2D_MouseDown(2, x, y), main_->e2D_MouseUp(2, x, y); }
  editortest::THostWidget* painted_ = nullptr;
};

// The host's session, step by step as its dialogs drive the editor: the
// sample wall's detail generated and shown beside the element (so that the
// view takes it in), a square of lines with its top side moved up, a
// hatched rectangle, the element mirrored onto the mirror layer and a
// further line given its partner, a cut line and wall lines; then the view
// fitted to all of it.
TEST_F(HostPicture, TheHostsSessionIsShownInItsWidget) {
  ASSERT_EQ(main_->e2D_Init(widget_.get(), ""), 1);
  painted_->editor = main_;
  int16_t select = 0, flag = 0, drag = 0, colour = 0, clockwise = 0, init = -9, generated = -9;
  double angle = 0, factor = 0;
  QImage shown, before;
  const std::string sample = (dir_ / "BST_MRI").string();
  const char* const zone[] = {"MRIFLO", "MRIVOL", "MRI12M", "MRIROF"};
  const auto showZone = [&](int16_t on) {
    for (const char* l : zone) main_->e2D_lyr_turnon(l, on, 0);
  };
  Run({
      [&] {
        SetConfigPath(kPathDbTables, (dir_ / "dbf").string() + "/");
        main_->e2D_createLyr("lyr_g0", 0, 1);
        main_->e2D_switchLyr("lyr_g0", 0, 1);
        // The drawing's hatch switch on: a redraw shows the hatch too.
        Dwg()->hatchDisplay = 1;
        init = zz_->bt2D_InitZakUtl(sample.c_str());
        std::ofstream(sample + ".SM6") << "x";
        generated = zz_->bt2D_ZakUtlGen2D("D1", 0);
        zz_->bt2D_ZakUtlRestoreLyrs(0);
        showZone(1);
        main_->e2D_MaxGross(0, 1);
      },
      [&] { Click(60, 240); },
      [&] { Click(160, 240); },
      [&] { Click(160, 140); },
      [&] { Click(60, 140); },
      [&] { Click(60, 240); },
      [&] { main_->e2D_KeyPress(27); },
      // The move asks for its vector first, then for what it moves.
      [&] { zz_->bt2D_StartMove(&select, &flag, &drag); },
      [&] { Click(100, 140); },
      [&] { Click(100, 100); },
      [&] { Click(110, 140); },
      [&] { End(110, 140); },
      [&] { zz_->bt2D_CancelMove(); },
      [&] { zz_->bt2D_StartElement(4, &select, &flag, &colour, &clockwise, &factor); },
      [&] { Click(220, 240); },
      [&] { Click(420, 60); },
      [&] { zz_->bt2D_CancelElement(); },
      // The first pattern in the pen's colour, unturned and unscaled,
      // whatever an earlier session chose.
      [&] {
        zz_->bt2D_StartHatch(&select, &flag, &colour, &angle, &factor);
        zz_->bt2D_ChangeHatchSelection(select, 0, Dwg()->pen.color, 0, 1);
      },
      [&] { Click(220, 150); },
      [&] { zz_->bt2D_CancelHatch(); },
      // The mirror of what lies in the element's box; the wall's detail is
      // not part of the element.
      [&] {
        showZone(0);
        zz_->bt2D_MirrBox();
        zz_->bt2D_SetMirror();
        main_->e2D_SetDoMirr(1);
        main_->e2D_createLyr("lyr_M0", 0, 0);
        main_->e2D_switchLyr("lyr_M0", 0, 0);
        zz_->bt2D_Mirr(1);
        main_->e2D_switchLyr("lyr_g0", 0, 0);
        showZone(1);
        main_->e2D_SetMirrNextStep(1);
        Click(60, 60);
      },
      [&] { Click(180, 30); },
      [&] { main_->e2D_KeyPress(27); },
      // The host's answer to the new line: its partner.
      [&] {
        main_->e2D_switchLyr("lyr_M0", 0, 0);
        zz_->bt2D_Mirr(2);
        main_->e2D_switchLyr("lyr_g0", 0, 0);
        // The cut line's ends go to the drawing's lower and upper edges.
        zz_->bt2D_setWallDims();
        zz_->bt2D_StartTrennlinie();
      },
      [&] { Click(470, 240); },
      [&] { Click(520, 150); },
      [&] { Click(470, 60); },
      [&] { End(470, 60); },
      [&] { zz_->bt2D_CancelTrennlinie(); },
      [&] { zz_->bt2D_StartWandlinie(); },
      [&] { Click(560, 240); },
      [&] { Click(740, 60); },
      [&] { main_->e2D_KeyPress(27); },
      [&] { zz_->bt2D_CancelWandlinie(); main_->e2D_MaxGross(0, 1); },
      // The picture once two in a row are alike.
      [&] {
        before = shown;
        shown = painted_->grab().toImage();
        if (shown != before) steps_.Again();
      },
      [&] { main_->e2D_Close(0); },
  });
  main_->e2D_Deinit();
  EXPECT_EQ(init, 0);
  EXPECT_EQ(generated, 0);
  ASSERT_FALSE(shown.isNull());
  EXPECT_TRUE(testimage::ImageMatchesReference(shown, (std::string(AD_EDITOR_TEST_DATA) + "/host_session.png")));
}

}  // namespace
