// The zone dialogs under the offscreen platform: the text rules, the new
// zone dialog's checks in their order, the zone table editor's sorting,
// total, neighbour adjustment, refusals, deletion, creation and printout,
// and the change command's zone table through the installed editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ui/zonedlgs.h"

#include "app/ui/frmtxtstyle.h"
#include "app/ui/textstyles.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "kernel/base/editlengths.h"
#include "kernel/database/textfonts.h"

#include "app/ui/tests/form_helpers.h"
#include "app/ui/tests/qt_app.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/zones.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
// Qt last.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Drives the zone editor, the new zone dialog and the text style form the way a user would,
// against a drawing opened afresh for the test. The forms run modally, so a test first hands its
// clicks to OnModalDialog and then makes the call that opens the form; the checks follow once that
// call returns. Lengths are held in drawing units, kM of them to the metre, while the cells hold
// text, so Value turns a cell back into units before comparing. Message boxes are caught by a
// recorder or a handler and compared with the texts of the loaded message file.
constexpr float kM = 1259.8425f;

class ZoneDialogsTest : public DrawingDbTest {
 protected:
  // The message file must be loaded before Box can look up a text to compare with. UnitFormat 3
  // makes typed texts such as "2.60" count as metres, which the expected values in kM rely on.
  void SetUp() override {
    TestQtApp();
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    // The text style file the style form writes, in the test's own folder.
    SetConfigPath(5, dir_.string());
    ASSERT_EQ(Open("Zones"), kDwgOk);
    KernelGlobals->UnitFormat = 3;  // metres
    KernelGlobals->NoUnitMarks = 0;
  }
  static std::string Box(int id) {
    std::string s;
    GetResourceString(id, s);
    return s;
  }
  // EG 0.00 / 2.50 below OG 2.80 / 5.30 (OG's ceiling 0.30), filled in the
  // order given.
  static void Fill(TFZoneEdit& f, bool egFirst) {
    // EG goes in either before or after OG, so a caller can show that the final order comes from
    // the list and not from the order of adding. Both zones are 2.50 high: 2.50 - 0.00 and 5.30 -
    // 2.80.
    if (egFirst) f.AddZoneRow("EG", 0, 2.5f * kM, 0);
    f.AddZoneRow("OG", 2.8f * kM, 5.3f * kM, 0.3f * kM);
    if (!egFirst) f.AddZoneRow("EG", 0, 2.5f * kM, 0);
    f.FinishList();
  }
  // The cell is UTF-8 in Qt but the length parser takes ANSI. Values come back from text with two
  // decimals, so callers allow 1 unit of difference; one centimetre is about 12.6 units, so a
  // wrong last digit still fails.
  static double Value(const TFZoneEdit& f, int row, int column) {
    return ZoneLengthValue(plat::Utf8ToAnsi(f.CellText(row, column).toStdString()));
  }
};

TEST_F(ZoneDialogsTest, TheTextRules) {
  for (unsigned char c : {'"', '+', ',', '.', '/', ':', ';', '<', '=', '>', '[', '\\', ']', '|', ' ', '\t'})
    EXPECT_FALSE(ZoneNameCharOk(c)) << int(c);
  // These codes above 127 are refused one by one; \xF8 below is accepted, so the rule is not
  // simply ASCII only.
  for (unsigned char c : {196, 214, 220, 228, 246, 252}) EXPECT_FALSE(ZoneNameCharOk(c)) << int(c);
  for (unsigned char c : {'A', 'z', '1', '-', '_', '*', '?', '\xF8' /* ANSI ř */}) EXPECT_TRUE(ZoneNameCharOk(c)) << int(c);
  std::string t = "2,80";
  // NumberTextValid takes its text by reference and turns commas into points in it, so the text
  // itself is checked as well as the answer.
  EXPECT_TRUE(NumberTextValid(t));
  EXPECT_EQ(t, "2.80");
  t = "";
  EXPECT_FALSE(NumberTextValid(t));
  t = "2.8x,1";
  EXPECT_FALSE(NumberTextValid(t));
  EXPECT_EQ(t, "2.8x.1");  // every comma turned, also after the bad character
  t = "2.80 m";
  // Cleaning drops the unit letter but leaves the space before it. A text with no number in it
  // becomes "0.0", unless NoUnitMarks is set, in which case it is left alone.
  NumberTextClean(t);
  EXPECT_EQ(t, "2.80 ");
  t = "abc";
  NumberTextClean(t);
  EXPECT_EQ(t, "0.0");
  KernelGlobals->NoUnitMarks = 1;
  t = "abc";
  NumberTextClean(t);
  EXPECT_EQ(t, "abc");
  // Back to 0 so that the round trips below run with unit marks. 2.50 and -1.25 fit in two
  // decimals, so writing and reading them loses no more than a unit.
  KernelGlobals->NoUnitMarks = 0;
  EXPECT_NEAR(ZoneLengthValue(ZoneLengthText(2.5f * kM)), 2.5f * kM, 1);
  EXPECT_NEAR(ZoneLengthValue(ZoneLengthText(-1.25f * kM)), -1.25f * kM, 1);
}

TEST_F(ZoneDialogsTest, TheNewZoneDialogChecksInItsOrder) {
  struct Case {
    const char* what;
    // With mayStay false the proposed name must be changed, which is the sole difference between
    // the first two cases: the same three texts pass in one and are refused in the other.
    bool mayStay;
    const char *name, *base, *hite;
    int box;  // the box shown, 0 none (confirmed)
  } cases[] = {
      {"defaults kept", true, "EG", "0.00", "2.50", 0},
      {"copied name unchanged", false, "EG", "0.00", "2.50", 64863},
      {"empty name", true, "", "0.00", "2.50", 64862},
      {"full stop in the name", true, "E.G", "0.00", "2.50", 64833},
      {"base above", true, "NEW", "3.00", "2.50", 64834},
      {"base equal in another form", true, "NEW", "2.5", "2.500", 64835},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case, so boxes[0] is the first box this case raised and not one left
    // by an earlier case.
    BoxRecorder boxes;
    TFrmNeueZone dlg;
    TEntry e{"EG", "0.00", "2.50", ""};
    bool done = false;
    OnModalDialog([&](QWidget*) {
      dlg.EdtZonenKZ->setText(QString::fromUtf8(c.name));
      dlg.EdtZBase->setText(QString::fromUtf8(c.base));
      dlg.EdtZhite->setText(QString::fromUtf8(c.hite));
      dlg.BtnOK->click();
      done = !dlg.isVisible();
      // A refused OK leaves the dialog open, and ShowNewZoneDialog would not return; Cancel ends
      // it. done was taken before this, so it tells whether OK alone closed the dialog.
      if (dlg.isVisible()) dlg.BtnCancel->click();
    });
    const bool ok = dlg.ShowNewZoneDialog(e, c.mayStay);
    EXPECT_EQ(ok, c.box == 0);
    EXPECT_EQ(done, c.box == 0);
    if (c.box) {
      ASSERT_FALSE(boxes.boxes.empty());
      EXPECT_EQ(boxes.boxes[0].text, Box(c.box));
      EXPECT_EQ(e.name, "EG");  // a cancelled dialog leaves the texts
    } else {
      EXPECT_TRUE(boxes.boxes.empty());
    }
  }
  // A fifth character cannot be typed.
  TFrmNeueZone dlg;
  dlg.EdtZonenKZ->setText("ABCDE");
  EXPECT_EQ(dlg.EdtZonenKZ->text(), "ABCD");
  // A Czech name passes unchanged.
  TEntry e{"Kůň", "0.00", "2.50", ""};
  OnModalDialog([&](QWidget*) { dlg.BtnOK->click(); });
  ASSERT_TRUE(dlg.ShowNewZoneDialog(e, true));
  EXPECT_EQ(e.name, "Kůň");
}

TEST_F(ZoneDialogsTest, TheTableIsSortedHighestFirstWithItsTotal) {
  for (bool egFirst : {true, false}) {
    TFZoneEdit f;
    Fill(f, egFirst);
    // The count includes the total row: two zones and the total make 3. Row 0 is the heading, so
    // zones start at row 1 and the total stands in row 3.
    EXPECT_EQ(f.ZoneRowCount(), 3);
    EXPECT_EQ(f.CellText(1, 0), "OG");
    EXPECT_EQ(f.CellText(2, 0), "EG");
    // Column 4 is the ceiling; EG was added with 0, which is shown as a word and not as a number.
    EXPECT_EQ(f.CellText(2, 4), QString::fromUtf8("žádný"));
    EXPECT_EQ(f.CellText(3, 0), "Celkem:");
    EXPECT_NEAR(Value(f, 3, 3), 5.6f * kM, 1);  // 5.30 - 0.00 + OG's ceiling
    EXPECT_EQ(f.StatusText->text(), QString::fromUtf8("2 datové položky"));
    std::string name;
    float base, hite;
    // ReadZoneRow tells by its result whether the row is a zone, so a loop over ZoneRowCount,
    // which counts the total too, has to check it.
    ASSERT_TRUE(f.ReadZoneRow(1, name, base, hite));
    EXPECT_EQ(name, "OG");
    EXPECT_NEAR(base, 2.8f * kM, 1);
    EXPECT_FALSE(f.ReadZoneRow(3, name, base, hite));  // the total row is not a zone
  }
}

TEST_F(ZoneDialogsTest, NeighboursFollowAnEditOnlyWhenAdjustingIsOn) {
  {
    TFZoneEdit f;
    Fill(f, true);
    // EG's top rises by 0.10, from 2.50 to 2.60, and OG's base follows from 2.80 to 2.90, keeping
    // the gap of 0.30. OG's own top stays at 5.30, so its zone height shrinks to 5.30 - 2.90 =
    // 2.40.
    f.EditCell(2, 2, "2.60");  // EG's Z-height
    EXPECT_NEAR(Value(f, 1, 1), 2.9f * kM, 1);  // OG's Z-base
    EXPECT_NEAR(Value(f, 1, 3), 2.4f * kM, 1);  // OG's zone height
    EXPECT_NEAR(Value(f, 2, 3), 2.6f * kM, 1);
  }
  {
    TFZoneEdit f;
    Fill(f, true);
    // The same link downwards: OG's base rises by 0.20, so EG's top goes from 2.50 to 2.70.
    f.EditCell(1, 1, "3.00");  // OG's Z-base
    EXPECT_NEAR(Value(f, 2, 2), 2.7f * kM, 1);  // EG's Z-height
  }
  {
    TFZoneEdit f;
    Fill(f, true);
    // With adjusting off OG keeps its base at 2.80. The total stays 5.60 because it is taken from
    // the highest top, the lowest base and OG's ceiling, none of which moved.
    f.ZoneAnpassen->setChecked(false);
    f.EditCell(2, 2, "2.60");
    EXPECT_NEAR(Value(f, 1, 1), 2.8f * kM, 1);
    EXPECT_NEAR(Value(f, 3, 3), 5.6f * kM, 1);
  }
}

TEST_F(ZoneDialogsTest, RefusedValuesShowTheirBoxAndTheRowComesBack) {
  // Row and column are those of CellText: column 1 is the Z-base, 2 the Z-height, 3 the zone
  // height. In the last case EG's top at 6.00 would push OG's base to 6.30, above OG's top of
  // 5.30.
  struct Case {
    const char* what;
    int row, column;
    const char* text;
    int box;
  } cases[] = {
      {"negative zone height", 2, 3, "-1", 64825},
      {"Z-height below the Z-base", 1, 2, "2.00", 64827},
      {"the zone above would start above its own Z-height", 2, 2, "6.00", 64823},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxRecorder boxes;
    TFZoneEdit f;
    Fill(f, true);
    const QString before = f.CellText(c.row, c.column == 3 ? 3 : c.column);
    f.EditCell(c.row, c.column, QString::fromUtf8(c.text));
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].text, Box(c.box));
    EXPECT_EQ(f.CellText(c.row, c.column), before);
  }
  // A Z-base equal to the Z-height is taken (zone height 0).
  BoxRecorder boxes;
  TFZoneEdit f;
  Fill(f, true);
  // Adjusting is off so that the base is judged alone. The editor accepts base 2.50 with height
  // 2.50, whereas the new zone dialog refuses equal values.
  f.ZoneAnpassen->setChecked(false);
  f.EditCell(2, 1, "2.50");
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_NEAR(Value(f, 2, 3), 0, 1);
}

TEST_F(ZoneDialogsTest, DeletingAndCreatingCountAndAnExistingNameIsRefused) {
  // The recorder answers Yes, so the question before deleting is recorded and the deletion goes
  // ahead.
  BoxRecorder boxes(plat::IDYES);
  TFZoneEdit f;
  Fill(f, true);
  // The grid widget counts its rows without the heading, so its row 0 is row 1 for CellText.
  f.StringGrid->setCurrentCell(0, 1);  // OG
  f.DeleteZone();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("\"OG\""), std::string::npos);
  EXPECT_EQ(f.ZoneRowCount(), 2);
  EXPECT_EQ(f.DeletedCount(), 1);
  // Only EG is left, so the total in row 2 is 2.50 - 0.00 with no ceiling added.
  EXPECT_NEAR(Value(f, 2, 3), 2.5f * kM, 1);
  // Create: the current row proposes its own name, which must change.
  f.StringGrid->setCurrentCell(0, 1);
  OnModalDialog([](QWidget* w) {
    // Two tries in one dialog: the refused name leaves it open for the second. CreatedCount is 1
    // afterwards, so the refused try is not counted.
    auto* dlg = static_cast<TFrmNeueZone*>(w);
    dlg->EdtZonenKZ->setText("1.NP");  // refused: a full stop
    dlg->BtnOK->click();
    dlg->EdtZonenKZ->setText("NP1");
    dlg->EdtZBase->setText("2.80");
    dlg->EdtZhite->setText("5.30");
    dlg->BtnOK->click();
  });
  f.CreateZone();
  EXPECT_EQ(f.CreatedCount(), 1);
  EXPECT_EQ(f.CellText(1, 0), "NP1");
  EXPECT_EQ(f.ZoneRowCount(), 3);
  // The same name again: refused, the table stays.
  OnModalDialog([](QWidget* w) {
    auto* dlg = static_cast<TFrmNeueZone*>(w);
    dlg->EdtZonenKZ->setText("NP1");
    dlg->EdtZBase->setText("6.00");
    dlg->EdtZhite->setText("8.00");
    dlg->BtnOK->click();
  });
  // With no current cell no row offers its own name, so typing NP1 again gets past the dialog's
  // check for an unchanged name and meets the table's check for an existing one.
  f.StringGrid->setCurrentCell(-1, -1);
  f.CreateZone();
  EXPECT_EQ(f.ZoneRowCount(), 3);
  EXPECT_EQ(f.CreatedCount(), 2);  // counted as soon as the dialog was confirmed
  // The last box is compared, as the recorder already holds the deletion question and the refusal
  // of "1.NP".
  EXPECT_EQ(boxes.boxes.back().text, Box(64820));
}

TEST_F(ZoneDialogsTest, AnEmptyTableProposesTheDefaultsAndPrintsSixLinesForTwoZones) {
  TFZoneEdit empty;
  empty.FinishList();
  EXPECT_EQ(empty.ZoneRowCount(), 1);
  EXPECT_NEAR(Value(empty, 1, 3), 0, 1);
  // Both start at 5 so that the zeros afterwards show that RunZoneEditor writes them, even when it
  // is cancelled.
  int32_t d = 5, c = 5;
  OnModalDialog([&](QWidget*) {
    EXPECT_FALSE(empty.ZEditLoeschen->isEnabled());
    empty.BtnCancel->click();
  });
  EXPECT_FALSE(empty.RunZoneEditor(d, c));
  EXPECT_EQ(d, 0);
  EXPECT_EQ(c, 0);
  std::string proposed;
  OnModalDialog([&](QWidget* w) {
    auto* dlg = static_cast<TFrmNeueZone*>(w);
    proposed = dlg->EdtZonenKZ->text().toStdString() + "/" + dlg->EdtZBase->text().toStdString() + "/" +
               dlg->EdtZhite->text().toStdString();
    dlg->BtnCancel->click();
  });
  empty.CreateZone();
  // A Czech storey name, the heights as the table writes them, in the
  // drawing's unit (the test's drawing counts in metres).
  EXPECT_EQ(proposed, "1NP/" + ZoneLengthText(0, false) + "/" + ZoneLengthText(2.5f * kM, false));
  EXPECT_EQ(proposed, "1NP/0.00 m/2.50 m");
  OnModalDialog([](QWidget* w) { static_cast<TFrmNeueZone*>(w)->BtnOK->click(); });
  empty.CreateZone();
  ASSERT_EQ(empty.ZoneRowCount(), 2);
  EXPECT_EQ(empty.CellText(1, 0), "1NP");
  EXPECT_NEAR(Value(empty, 1, 3), 2.5f * kM, 1);

  TFZoneEdit f;
  Fill(f, true);
  // The six lines are the headings, a rule of dashes, OG and EG, a rule of equals signs and a last
  // line. The name column is padded to four characters, the longest name the dialog takes.
  const std::vector<std::string> lines = f.ZonePrintLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], std::string(36, '-'));
  EXPECT_EQ(lines[4], std::string(36, '='));
  EXPECT_EQ(lines[2].substr(0, 4), "OG  ");
  // Each value ends under its header's last character.
  const size_t hdr = lines[0].find(plat::Utf8ToAnsi("Z-výška")) + plat::Utf8ToAnsi("Z-výška").size();
  const std::string h = plat::Utf8ToAnsi(f.CellText(1, 2).toStdString());
  EXPECT_EQ(lines[2].substr(hdr - h.size(), h.size()), h);
}

TEST_F(ZoneDialogsTest, TheChangeCommandsTableIsTheEditorAndItsLevelsReachTheDrawing) {
  TLyrRec eg;
  ASSERT_TRUE(ZoneLyrGet(Str255("EG"), Str255("CON"), true, eg));
  ASSERT_TRUE(LyrSetWorkspace(eg, 0, 2.5f * kM));
  // Installing the forms makes ZoneTableShow open the editor. They are taken out again below, so
  // later tests do not find them installed.
  ChangeFormsInstall(true);
  TZoneTableState z;
  OnModalDialog([](QWidget* w) {
    auto* f = dynamic_cast<TFZoneEdit*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Editor zón"));
    f->EditCell(1, 2, "3.00");
    f->BtnOK->click();
  });
  // ZoneTableShow leaves the edited levels in z and ZoneTableApply takes them to the drawing. The
  // layer is then fetched again, so the height checked is the stored one and not the 2.50 set
  // above.
  ASSERT_TRUE(ZoneTableShow(z));
  ZoneTableApply(z);
  ChangeFormsInstall(false);
  ASSERT_TRUE(ZoneLyrGet(Str255("EG"), Str255("CON"), false, eg));
  float b = 0, h = 0;
  ASSERT_TRUE(LyrGetWorkspace(eg, b, h));
  EXPECT_NEAR(h, 3 * kM, 1);
}

}  // namespace

namespace {

// Empties the field before typing, so the new text replaces the old one instead of being added to
// it.
void Retype(QLineEdit* e, const char* text) {
  e->setFocus();
  e->selectAll();
  e->del();
  TypeInto(e, QString::fromUtf8(text));
}

// The room command's label style form: kind 2 edits line 1 and text style
// 5; the other lines stay; Cancel changes nothing.
TEST_F(ZoneDialogsTest, TheRoomLabelStyleFormEditsItsLineAndStoresItsTextStyle) {
  TRoomSettings r;
  RoomSettingsGet(r);
  const TRoomSettings before = r;
  OnModalDialog([](QWidget* w) {
    auto* f = dynamic_cast<TFrmTextStyle*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CallerKind(), 6);
    EXPECT_FALSE(f->bold->isEnabled());  // bold and its weight are not the label's
    EXPECT_FALSE(f->ChBxChangeHeight->isVisible());
    Retype(f->Height, "0.75");
    Retype(f->Aspect, "0.8");
    f->Ok->click();
  });
  ASSERT_TRUE(TextStyleDialogRecord(2, r));
  const TRoomLine l1 = RoomLineStored(r, 1);
  double len = 0;
  ASSERT_TRUE(EditStrToLen(Str255("0.75"), len));
  // The expected height goes through the same text-to-length conversion as the form's, so the
  // check does not depend on the unit in use.
  EXPECT_NEAR(l1.height, float(len), 1e-2f);
  EXPECT_NEAR(l1.aspect, 0.8f, 1e-5f);
  for (int n : {2, 4}) {
    SCOPED_TRACE(n);
    const TRoomLine a = RoomLineStored(r, n), b = RoomLineStored(before, n);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.aspect, b.aspect);
    EXPECT_EQ(a.style, b.style);
  }
  TTextSettings style5;
  GetTextSettings(5, style5);
  EXPECT_EQ(style5.styleName, l1.style);
  // Cancel: the settings stay as they are.
  const TRoomSettings kept = r;
  OnModalDialog([](QWidget* w) {
    auto* f = dynamic_cast<TFrmTextStyle*>(w);
    ASSERT_NE(f, nullptr);
    Retype(f->Height, "3");
    f->Cancel->click();
  });
  EXPECT_FALSE(TextStyleDialogRecord(3, r));
  // Comparing the whole record catches a change in any field, not just in the ones checked above.
  EXPECT_EQ(std::memcmp(&kept, &r, sizeof r), 0);
}

// Tisk writes the definitions into the text file the user names, in UTF-8;
// a file that cannot be written is said, not left empty.
TEST_F(ZoneDialogsTest, PrintGoesIntoTheNamedFileOrSaysItCannot) {
  TFZoneEdit f;
  Fill(f, true);
  const std::vector<std::string> lines = f.ZonePrintLines();
  std::string expected;
  // The printed lines are ANSI and the file is UTF-8 with a newline after each line. The file is
  // read in binary below, so line ends are compared as written.
  for (const std::string& l : lines) expected += plat::AnsiToUtf8(l) + '\n';
  // Static because the handler's lambda captures nothing and still has to reach it; it is cleared
  // because a static keeps its value between runs.
  static std::string said;
  said.clear();
  const plat::MessageBoxHandler old = plat::SetMessageBoxHandler(
      [](const std::string& text, const std::string&, unsigned) { return said = text, int(plat::IDOK); });
  const auto printTo = [&](const std::string& name) {
    OnModalDialog([name](QWidget* w) {
      // This is the object name of the name field in Qt's own file dialog. The dialog arrives as a
      // plain QWidget, so accept is called by name through the meta-object.
      auto* edit = w->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->setText(QString::fromStdString(name));
      QMetaObject::invokeMethod(w, "accept");
    });
    f.PrintZones();
  };
  const std::string named = (dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.txt").string();
  printTo(named);
  std::ifstream in(named, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
  EXPECT_EQ(said, "");
  // The folder does not exist, so opening the file fails; there must then be a message and no
  // file.
  const std::string missing = (dir_ / "chybí" / "zóny.txt").string();
  printTo(missing);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_NE(plat::AnsiToUtf8(said).find("nelze zapsat"), std::string::npos) << plat::AnsiToUtf8(said);
  plat::SetMessageBoxHandler(old);
}

}  // namespace
