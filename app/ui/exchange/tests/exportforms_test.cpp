// The export dialog and the export assignment form, offscreen: the stored
// options they read and write, the rounding codes, the layer lists and the
// form shown by a real export run.
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>

#include <filesystem>
#include <functional>

#include "shell/dwgload.h"
#include "shell/dwgsave.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/exchange/fontsample.h"
#include "app/ui/exchange/exportforms.h"
#include "app/ui/exchange/assignform.h"
#include "testing/czechtexts.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/ui/msgbox.h"
#include "platform/sys/process.h"
#include "testing/ezdxf.h"
#include "testing/typedfilename.h"

namespace {

// Drives the export dialog, the assignment form and whole export runs without a user. Replaceable
// choosers and message box handlers give the answers, and forms that a run opens are answered by
// QTimer::singleShot lambdas queued beforehand. ExportFormTest prepares two layers, ON and OFF,
// and a fresh export layer list; the later fixtures build on it. Settings pass through the DxfReg
// keys and the DxfOut globals, so a test stores its keys first and then lets FormShow read them.
// Hooks, choosers and the colour table outlive a single test and have to be put back.
std::vector<std::string>& Boxes() {
  static std::vector<std::string> b;
  return b;
}
// Answers OK at once, so code that waits for a box goes on, and keeps the text for the test to
// look at. Caption and flags are ignored.
int RecordBox(const std::string& text, const std::string&, unsigned) {
  Boxes().push_back(text);
  return plat::IDOK;
}

class ExportFormTest : public ExportFixture {
 protected:
  // The base SetUp has to run first: dir_ is used for the settings folder below.
  void SetUp() override {
    ExportFixture::SetUp();
    TestQtApp();
    // Moves the user's configuration folder into the test's own directory, so settings kept there
    // neither come from nor reach the account that runs the tests. The last argument 1 replaces a
    // value already set.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").string().c_str(), 1);
    Boxes().clear();
    old_ = plat::SetMessageBoxHandler(&RecordBox);
    on_ = NewLayer("ON");
    off_ = NewLayer("OFF");
    LyrSetOn(off_, false, false);
    // The list hangs on a global head pointer: the old one is freed before the head is
    // overwritten, and the index is made again after the new list stands.
    FreeExportLayerList(ExportLayerList());
    ExportLayerList() = BuildExportLayerList(2);
    ExportLayerListIndex();
  }
  // Takes back the global hooks before the base fixture goes. Choosers set by the tests capture
  // locals by reference, and one left behind would refer to variables that no longer exist.
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    FreeExportLayerList(ExportLayerList());
    TDlgDXFOut::SetChooser(nullptr);
    SetExportFormHook(nullptr);
    ExportFixture::TearDown();
  }
  static QStringList Items(QListWidget* l) {
    QStringList s;
    for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
    return s;
  }
  plat::MessageBoxHandler old_ = nullptr;
  TLglAddr on_{}, off_{};
};

TEST_F(ExportFormTest, TheExportDialogProposesTheDrawingNameAndKeepsTheChosenFolder) {
  std::filesystem::create_directories(dir_ / "dxf");  // an exchange folder that exists
  // Path 13 is the exchange folder. It is stored with its closing separator, and the form in which
  // it is read back below has one too.
  SetPath(13, (dir_ / "dxf").string() + "/");
  TDlgDXFOut d;
  EXPECT_EQ(d.DrawingFile(), "Session.VX6");
  EXPECT_EQ(d.OutputName(), (dir_ / "dxf").string() + "/Session.DXF");
  EXPECT_EQ(d.Version(), 14);
  std::string offered;
  TDlgDXFOut::SetChooser([&](const std::string& initial, const std::string& filter) {
    offered = initial;
    EXPECT_NE(filter.find("*.DWG"), std::string::npos);
    return (dir_ / "out" / "plan.dxf").string();
  });
  EXPECT_EQ(d.OpenDXFoutDLG(), 1);
  // The chooser is offered the name without an extension, though OutputName already ends in ".DXF"
  // before the dialog opens.
  EXPECT_EQ(offered, (dir_ / "dxf").string() + "/Session");
  EXPECT_EQ(d.OutputName(), (dir_ / "out" / "plan.dxf").string());
  Str255 folder;
  GetPath(13, folder);
  EXPECT_EQ(folder.str(), (dir_ / "out").string() + "/");
  TDlgDXFOut::SetChooser([](const std::string&, const std::string&) { return std::string(); });
  // An empty name from the chooser means cancelled and gives 2; a chosen file gave 1 above. The
  // same chooser is still set for the next call of DxfExportFromDialog, which therefore returns
  // false.
  EXPECT_EQ(d.OpenDXFoutDLG(), 2);
  // The file-save road: the chosen name and version go to command 3020.
  TExportArgRec rec{};
  EXPECT_FALSE(DxfExportFromDialog(rec));
  // The stored version is a text, and its number reaches the command's record: "AutoCad Version
  // 12" becomes 12. The ".dwg" of the chosen name is kept as well.
  DxfRegSet("DXFOUT_VERSION", "AutoCad Version 12");
  TDlgDXFOut::SetChooser([&](const std::string&, const std::string&) { return (dir_ / "p.dwg").string(); });
  EXPECT_TRUE(DxfExportFromDialog(rec));
  EXPECT_EQ(rec.fileName.str(), (dir_ / "p.dwg").string());
  EXPECT_EQ(rec.version, 12);
}

// A Czech drawing name and a stored folder with "\\": the dialog is offered the
// file-system path (UTF-8, "/"), and the chosen file comes back as the
// kernel's name of that same file.
TEST_F(ExportFormTest, TheExportDialogOffersACzechDrawingNameAsItsFileSystemPath) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  // The full name ends with the name, so cutting off the name's length leaves the folder with its
  // separator: "/a/plan" has 7 characters, less 4 leaves "/a/".
  const Str255 name = Dwg()->name, folder(std::string(Dwg()->fullName.view().substr(0, Dwg()->fullName.len() - name.len())));
  std::filesystem::create_directories(dir_ / "dxf");
  SetPath(13, (dir_ / "dxf").string() + "\\");
  DwgSetName(folder, Str255(plat::Utf8ToAnsi(czech)));
  TDlgDXFOut d;
  std::string offered;
  TDlgDXFOut::SetChooser([&](const std::string& initial, const std::string&) {
    offered = initial;
    return initial + ".dxf";
  });
  EXPECT_EQ(d.OpenDXFoutDLG(), 1);
  // The old name goes back before the checks, since a failing ASSERT_NE below would leave the test
  // at once.
  DwgSetName(folder, name);
  EXPECT_EQ(offered, (dir_ / "dxf").string() + "/" + czech);
  EXPECT_EQ(d.OutputName(), plat::Utf8ToAnsi((dir_ / "dxf").string() + "/" + czech + ".dxf"));
  // The kernel's file functions make the file under its UTF-8 name.
  plat::FileHandle h = plat::CreateFile(d.OutputName(), plat::kAccessWrite, plat::kShareNone, plat::Disposition::CreateAlways);
  ASSERT_NE(h, plat::kInvalidHandle);
  plat::CloseHandle(h);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "dxf" / (czech + ".dxf")));
}

// The station's exchange folder entry names a folder that does not exist
// (the shipped "dxf\\"), or none at all: the dialog is offered the drawing's
// own folder, where the user looks for the file, never the program's
// working folder; the folder chosen then serves the next export.
TEST_F(ExportFormTest, AMissingExchangeFolderOffersTheDrawingsOwnFolder) {
  const std::string drawing = Dwg()->fullName.str();
  // Cuts after the last separator of either kind and keeps the separator, so the name can be
  // appended directly.
  const std::string besideDrawing = drawing.substr(0, drawing.find_last_of("\\/") + 1);
  ASSERT_FALSE(besideDrawing.empty());
  for (const std::string& entry : {(dir_ / "dxf-nikde").string() + "/", std::string()}) {
    // Each round overwrites path 13, so the folder that the first round chose and stored cannot
    // help the second one.
    SetPath(13, entry);
    TDlgDXFOut d;
    EXPECT_EQ(d.OutputName(), besideDrawing + "Session.DXF") << entry;
    std::string offered;
    TDlgDXFOut::SetChooser([&](const std::string& initial, const std::string&) {
      offered = initial;
      return initial + ".dxf";
    });
    EXPECT_EQ(d.OpenDXFoutDLG(), 1);
    // OutputName holds the kernel's spelling of the path, while the chooser gets the file-system
    // one; hence NativePath here and not in the check of OutputName above.
    EXPECT_EQ(offered, plat::NativePath(besideDrawing + "Session")) << entry;
    EXPECT_EQ(std::filesystem::path(offered).parent_path(), std::filesystem::path(plat::NativePath(drawing)).parent_path());
    // The chosen folder is kept for the next export.
    std::filesystem::create_directories(dir_ / "vývoz");
    TDlgDXFOut::SetChooser([&](const std::string&, const std::string&) { return (dir_ / "vývoz" / "p.dxf").string(); });
    EXPECT_EQ(d.OpenDXFoutDLG(), 1);
    TDlgDXFOut next;
    EXPECT_EQ(plat::AnsiToUtf8(next.OutputName()), (dir_ / "vývoz").string() + "/Session.DXF") << entry;
  }
}

// Following the drawing's layers writes every layer, the ones switched off
// too (as layers that are off); the stored choice of the lists stays.
TEST_F(ExportFormTest, FollowingTheDrawingsLayersDisablesTheListsAndWritesEveryLayer) {
  // Both stored values have to give the same picture while the form follows the drawing's layers.
  // They differ only after CBFolien is unchecked.
  for (const char* all : {"TRUE", "FALSE"}) {
    DxfRegSet("DXFOUT_FOLIEN", "TRUE");
    DxfRegSet("DXFOUT_ALL_LAYER", all);
    TAssignFormOut& f = AssignFormOut();
    f.FormShow();
    EXPECT_FALSE(f.ListLayerOn->isEnabled());
    EXPECT_FALSE(f.OnOff->isEnabled());
    EXPECT_FALSE(f.CBAllLayer->isEnabled());
    EXPECT_TRUE(f.CBAllLayer->isChecked());
    EXPECT_EQ(DxfOutAllLayers, 1);
    // The box is shown checked whatever is stored. Writing that forced state back would lose the
    // user's "FALSE".
    EXPECT_EQ(DxfRegGet("DXFOUT_ALL_LAYER", ""), all);
    EXPECT_TRUE(Items(f.ListLayerOn).contains("ON"));
    EXPECT_TRUE(Items(f.ListLayerOn).contains("OFF"));
    EXPECT_EQ(f.ListLayerOff->count(), 0);
    // The user's own choice again: the lists as the stored switch says.
    f.CBFolien->setChecked(false);
    EXPECT_TRUE(f.CBAllLayer->isEnabled());
    EXPECT_EQ(f.CBAllLayer->isChecked(), std::string(all) == "TRUE");
    // With "FALSE" the layer that is switched off in the drawing stands in the list of layers not
    // written; with "TRUE" that list is empty.
    EXPECT_EQ(Items(f.ListLayerOff), std::string(all) == "TRUE" ? QStringList{} : QStringList{"OFF"});
    f.ApplyLayerLists();
    EXPECT_EQ(DxfOutAllLayers, 1);
    // The second round starts from a newly built list and index, whatever ApplyLayerLists did to
    // this one.
    FreeExportLayerList(ExportLayerList());
    ExportLayerList() = BuildExportLayerList(2);
    ExportLayerListIndex();
  }
}

// With DXFOUT_FOLIEN off the lists can be used, and DXFOUT_ALL_LAYER then decides how they start:
// even the switched-off layer stands among those to be written.
TEST_F(ExportFormTest, ChoosingLayersWithAllLayersStartsWithEveryLayerWritten) {
  DxfRegSet("DXFOUT_FOLIEN", "FALSE");
  DxfRegSet("DXFOUT_ALL_LAYER", "TRUE");
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  EXPECT_TRUE(f.ListLayerOn->isEnabled());
  EXPECT_EQ(f.ListLayerOff->count(), 0);
  EXPECT_TRUE(Items(f.ListLayerOn).contains("OFF"));
  EXPECT_EQ(DxfOutAllLayers, 1);
}

TEST_F(ExportFormTest, RoundingCodesFollowTheSpinsAndSwitches) {
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  f.CBkoordEx->setChecked(true);
  f.KoordSpin->setValue(3);
  f.CBkoord5->setChecked(true);
  // The code is the number of decimals, plus 10 when the "5" switch is on: 3 decimals give 13. The
  // stored text "0.000" shows the decimals only. Rounding switched off is -1, so that 0 decimals
  // stays a code of its own.
  EXPECT_EQ(DxfOutKoordExact, 13);
  EXPECT_EQ(DxfRegGet("DXFOUT_KOORD_EXACT", ""), "0.000");
  f.CBkoordEx->setChecked(false);
  EXPECT_EQ(DxfOutKoordExact, -1);
  f.CBGradEx->setChecked(true);
  f.GradSpin->setValue(2);
  EXPECT_EQ(DxfOutGradExact, 2);
  EXPECT_EQ(DxfRegGet("DXFOUT_GRAD_EXACT", ""), "0.00");
  // One choice has three spellings: "DXF 2000" in the box, 2000 in the global and "AutoCad Version
  // 2000" under the key. Changing one of them means changing the others.
  f.Version->setCurrentText("DXF 2000");
  EXPECT_EQ(DxfOutVersionCode, 2000);
  // Shown again, the form starts from what was stored.
  f.FormShow();
  EXPECT_TRUE(f.CBGradEx->isChecked());
  EXPECT_EQ(f.GradSpin->value(), 2);
  EXPECT_EQ(f.Version->currentText(), "DXF 2000");
  EXPECT_EQ(DxfRegGet("DXFOUT_VERSION", ""), "AutoCad Version 2000");  // the stored key as the export reads it
}

TEST_F(ExportFormTest, OkWithoutLayersIsRefusedAndAChoiceReducesTheLayerList) {
  DxfRegSet("DXFOUT_FOLIEN", "FALSE");
  DxfRegSet("DXFOUT_ALL_LAYER", "FALSE");
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  // Empties the list of layers to be written. OK then has nothing to export: it shows message 6744
  // and turns to the page with index 1.
  f.OnOffAllClick();
  f.BtnOkClick();
  ASSERT_EQ(Boxes().size(), 1u);
  // The message comes in the OEM code page and the box receives ANSI, so the expected text is
  // converted; only its first 80 characters count.
  EXPECT_EQ(Boxes()[0], plat::OemToChar(ScriptedSession::Msg(6744).substr(0, 80)));
  EXPECT_EQ(f.Pages->currentIndex(), 1);
  // ON back into the written list; a middle click on the list confirms.
  for (int i = 0; i < f.ListLayerOff->count(); ++i)
    f.ListLayerOff->item(i)->setSelected(f.ListLayerOff->item(i)->text() == "ON");
  f.OffOnClick();
  QMouseEvent middle(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::MiddleButton, Qt::NoButton,
                     Qt::NoModifier);
  // Sent to the viewport, because an item view receives its mouse events there and not on its
  // frame.
  QCoreApplication::sendEvent(f.ListLayerOn->viewport(), &middle);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  ASSERT_NE(ExportLayerList(), nullptr);
  EXPECT_STREQ(ExportLayerList()->name, "ON");
  const TExportLayerEntry* next = ExportLayerList()->next;  // a packed link: copied, not bound
  EXPECT_EQ(next, nullptr);
  EXPECT_TRUE(LayerInExportList(on_));
  EXPECT_FALSE(LayerInExportList(off_));
}

TEST_F(ExportFormTest, ReturnInTheSettingsPressesOk) {
  DxfRegSet("DXFOUT_FOLIEN", "FALSE");
  DxfRegSet("DXFOUT_ALL_LAYER", "TRUE");
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  // The form must be on screen: QDialog answers Return by clicking its default button only if that
  // button is visible.
  f.show();
  EXPECT_TRUE(f.BtnOk->isDefault());
  QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &ret);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(Boxes().empty());
  // AssignFormOut gives a reference to a form that outlives the test, so it is not left open.
  f.hide();
}

TEST_F(ExportFormTest, TheRunShowsTheFormAndWritesOnlyTheChosenLayers) {
  Line(on_, {0, 0, 0}, {100, 0, 0});
  Line(off_, {0, 0, 0}, {0, 100, 0});
  DxfRegSet("DXFOUT_FOLIEN", "FALSE");
  DxfRegSet("DXFOUT_ALL_LAYER", "FALSE");
  ExportFormsInstall();
  StartRecording(14);
  // Queued before the run starts. It fires when the run's form enters its event loop, and without
  // it the form would wait for a user.
  QTimer::singleShot(0, [] {
    TAssignFormOut& f = AssignFormOut();
    f.ListLayerOff->clear();
    f.ListLayerOn->clear();
    f.ListLayerOn->addItem("ON");
    f.BtnOkClick();
  });
  // Drops the list made in SetUp, so the run cannot export from it.
  FreeExportLayerList(ExportLayerList());
  TExportArgRec name{};
  name.fileName = (dir_ / "chosen.dxf").string();
  name.version = 14;
  ScriptedSession s;
  s.Start(kCmdDxfExport, &name);
  s.Run();
  const auto lines = WriterLog().Of(DXFW_LINE);
  // Two lines were drawn, one on each layer; a single record shows that the one on OFF was left
  // out.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_STREQ(lines[0].layer, "ON");
  // Cancelled, nothing is saved.
  WriterLog() = TWriterLog{};
  QTimer::singleShot(0, [] { AssignFormOut().BtnCancelClick(); });
  s.Start(kCmdDxfExport, &name);
  s.Run();
  EXPECT_TRUE(WriterLog().records.empty());
  // rfind with position 0 tests for a beginning: "save x" gives 0, "unsaved" gives npos.
  for (const std::string& c : WriterLog().calls) EXPECT_NE(c.rfind("save", 0), 0u);
}

// The export a newcomer makes from the file menu, the form shown with its
// defaults: layers a zone switch hid are written with everything on them,
// as layers that are off; Czech layer names and texts come back as typed.
TEST_F(ExportFormTest, HiddenLayersAreWrittenAsLayersThatAreOffWithTheirEntities) {
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const TLglAddr vrstva = CurLayer();  // "VRSTVA1", the first layer of a new drawing
  const TLglAddr rezy = NewLayer(plat::Utf8ToOem("ŘEZY").c_str());
  Line(on_, {0, 0, 0}, {Mm(1000), 0, 0});
  Line(off_, {0, 0, 0}, {0, Mm(1000), 0});
  Line(vrstva, {0, 0, 0}, {Mm(500), Mm(500), 0});
  Line(vrstva, {0, Mm(500), 0}, {Mm(500), 0, 0});
  Text(rezy, {0, Mm(2000), 0}, plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy").c_str(), Mm(100));
  LyrSetOn(vrstva, false, false);
  LyrSetOn(rezy, false, false);
  ExportFormsInstall();
  for (int16_t version : {12, 14, 2000}) {
    DxfRegSet("DXFOUT_FOLIEN", "");  // the defaults of a new station
    DxfRegSet("DXFOUT_ALL_LAYER", "");
    // A single shot answers one form, so each version needs its own.
    QTimer::singleShot(0, [] { AssignFormOut().BtnOkClick(); });
    FreeExportLayerList(ExportLayerList());
    TExportArgRec name{};
    name.fileName = (dir_ / ("hidden" + std::to_string(version) + ".dxf")).string();
    name.version = version;
    ScriptedSession s;
    s.Start(kCmdDxfExport, &name);
    s.Run();
    ASSERT_TRUE(std::filesystem::exists(name.fileName.str())) << version << ": " << s.Prompt();
    int code = -1;
    ASSERT_TRUE(plat::StartProcess(
        EzdxfPython(),
        {std::string(AD_SOURCE_DIR) + "/exchange/tests/data/check_layers.py", name.fileName.str(), "ON=on:1",
         "OFF=off:1", "VRSTVA1=off:2", "\\u0158EZY=off:1",
         "TEXT=P\\u0159\\u00edli\\u0161 \\u017elu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148 \\u00fap\\u011bl "
         "\\u010f\\u00e1belsk\\u00e9 \\u00f3dy"},
        "", &code));
    EXPECT_EQ(code, 0) << "version " << version << " (the script printed what differs)";
  }
  // The drawing keeps its layers as they were.
  TLyrRec l;
  ASSERT_TRUE(GetLyr(vrstva, l));
  EXPECT_EQ(l.Visible, 0);
}

}  // namespace

namespace {

// Says No to each question and still records its text, so a test can see that it was asked.
int AnswerNo(const std::string& text, const std::string&, unsigned) {
  Boxes().push_back(text);
  return plat::IDNO;
}

class AssignPageTest : public ExportFormTest {};

TEST_F(AssignPageTest, AChangedLineTypeIsAskedAboutAndUsedByTheRun) {
  TEntRec e = Line(on_, {0, 0, 0}, {100, 0, 0});
  e.linetype = 3;
  ASSERT_TRUE(EntUpdate(e));
  plat::SetMessageBoxHandler(&AnswerNo);
  ExportFormsInstall();
  DxfOutSetEntries(&RecordingWriter());
  QTimer::singleShot(0, [] {
    TAssignFormOut& f = AssignFormOut();
    const auto shown = [](int16_t n) { return QString::fromStdString(plat::OemToUtf8(DrawingLineTypeName(n))); };
    int row = -1;
    // The row is looked up by its text, as the place of a line type in the grid is not fixed here.
    // No match leaves -1.
    for (int i = 0; i < f.SGLine->rowCount(); ++i)
      if (f.SGLine->item(i, 0)->text() == shown(3)) row = i;
    // EXPECT and not ASSERT: ASSERT would return from the lambda before the buttons below, and the
    // form would stay open.
    EXPECT_GE(row, 0);
    if (row >= 0) {
      f.SGLine->setCurrentCell(row, 0);
      f.Voxtline->setCurrentIndex(f.Voxtline->findText(shown(4)));
      f.VoxtlineChange();
      EXPECT_TRUE(f.LineOrFontChanged());
    }
    f.BtnOkClick();
    if (f.isVisible()) f.BtnCancelClick();  // never leave the test waiting
  });
  ASSERT_TRUE(PrepareExport(true));
  EXPECT_FALSE(Boxes().empty());  // message 6676 asked; "No" exports without storing
  char name[34] = {};
  int16_t cls = 0;
  // Line type 3 now goes out under the name of type 4; the entity in the drawing still carries 3.
  ExportLineTypeName(3, name, 34, &cls);
  EXPECT_EQ(std::string(name), DrawingLineTypeName(4));
}

TEST_F(AssignPageTest, ColoursTakeOnlyTheNumbersOneTo255) {
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  f.SGFarbe->setCurrentCell(0, 0);
  f.VoxtFarbe->setText("5");
  f.VoxtFarbeExit();
  // Row 0 and index 0 stand for colour 1, so colour n is kept at n - 1.
  EXPECT_EQ(DxfColourTable[0], 5);
  EXPECT_TRUE(f.ColoursChanged());
  f.VoxtFarbe->setText("300");
  f.VoxtFarbeExit();
  // 300 is outside 1 to 255, so the entry keeps the 5 from before.
  EXPECT_EQ(DxfColourTable[0], 5);
  // The table is global; a 5 left here would change the colours of later tests.
  ColourTableReset();
}

}  // namespace

namespace {

class FileMenuExportTest : public ExportFormTest {};

TEST_F(FileMenuExportTest, F5OfTheFileMenuExportsTheChosenFile) {
  Line(on_, {0, 0, 0}, {Mm(1000), 0, 0});
  RegisterDrawingFileCommands();
  ExportFormsInstall();
  // Has to follow ExportFormsInstall, which sets the form up for the runs. With the hook gone the
  // run needs no answer from a timer.
  SetExportFormHook(nullptr);  // the assignments as they stand, without the form
  const std::string path = (dir_ / "menu.dxf").string();
  TDlgDXFOut::SetChooser([&](const std::string&, const std::string&) { return path; });
  ScriptedSession s;
  s.Start(568);
  s.Key(kKeyF1 + 4).Run();  // F5
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_NE(s.Command(), kCmdDxfExport);  // the export has ended
  // Takes back the entry through which the file menu reaches the export.
  SetDxfExportEntry(nullptr);
}

}  // namespace

namespace {

class AssignFileTest : public ExportFormTest {
 protected:
  // Resets what these tests change beyond the base fixture. The derived part comes first, while
  // the session and the settings of the base still stand.
  void TearDown() override {
    TAssignFormOut::SetDfgOpenChooser(nullptr);
    ColourTableReset();
    DxfRegSet("DXFIN_DFG", "");
    ExportFormTest::TearDown();
  }
  void LoadAndStop(TAssignFormOut& f);
  // Opened in binary mode, so the "\r\n" of the assignment file reaches the disk as written.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    FILE* f = fopen(path.c_str(), "wb");
    fputs(text.c_str(), f);
    fclose(f);
    return path;
  }
  // Returns -1 when the text is not in the first column; cells without an item are passed over.
  static int RowOf(QTableWidget* g, const QString& text) {
    for (int i = 0; i < g->rowCount(); ++i)
      if (g->item(i, 0) && g->item(i, 0)->text() == text) return i;
    return -1;
  }
  static QString At(QTableWidget* g, int row, int col) {
    QTableWidgetItem* it = row >= 0 ? g->item(row, col) : nullptr;
    return it ? it->text() : QString("<none>");
  }
  // Runs the checks while a run shows the form, as the export does.
  static std::function<void(TAssignFormOut&)>& Checks() {
    static std::function<void(TAssignFormOut&)> c;
    return c;
  }
  // PrepareExport calls the hook in place of showing the form, and the hook fills the form, runs
  // the checks and returns true so that the run goes on. The checks therefore see the line types
  // and fonts collected for this export. The hook stays set until TearDown.
  void WhileShown(std::function<void(TAssignFormOut&)> checks) {
    Checks() = std::move(checks);
    SetExportFormHook([] {
      TAssignFormOut& f = AssignFormOut();
      f.FormShow();
      Checks()(f);
      return true;
    });
    ASSERT_TRUE(PrepareExport(true));
    Checks() = nullptr;
  }
};

TEST_F(AssignFileTest, LoadingAFileFillsThePagesAndStoppingGoesBackToTheDefaults) {
  TEntRec e = Line(on_, {0, 0, 0}, {100, 0, 0});
  e.linetype = 3;
  ASSERT_TRUE(EntUpdate(e));
  DxfRegSet("DXFIN_DFG", "");
  WhileShown([this](TAssignFormOut& f) { LoadAndStop(f); });
}

void AssignFileTest::LoadAndStop(TAssignFormOut& f) {
  const QString dwgName = QString::fromStdString(plat::OemToUtf8(DrawingLineTypeName(3)));
  const int row = RowOf(f.SGLine, dwgName);
  EXPECT_GE(row, 0);
  EXPECT_EQ(At(f.SGLine, row, 1), dwgName);  // no file: the name itself
  EXPECT_TRUE(f.DFGdatei->text().isEmpty());

  // In [LINETYPE] the exported name stands left and the drawing's name right, so line type 3 shows
  // "HIDDEN" in column 1. A_Color_5=7 lands at index 4, which is also row 4 of the colour grid.
  const std::string dfg = Write("office.dfg", "[LINETYPE]\r\nHIDDEN=" + DrawingLineTypeName(3) +
                                                  "\r\n[COLOR]\r\nA_Color_5=7\r\n");
  // Starts as "none", so that even an empty offer proves the chooser was called.
  std::string offered = "none";
  TAssignFormOut::SetDfgOpenChooser([&](const std::string& initial) {
    offered = initial;
    return dfg;
  });
  f.Button1->click();
  EXPECT_NE(offered, "none");
  EXPECT_EQ(f.DFGdatei->text().toStdString(), dfg);
  EXPECT_EQ(f.clrdatei->text().toStdString(), dfg);
  EXPECT_EQ(DxfRegGet("DXFIN_DFG"), dfg);
  EXPECT_EQ(At(f.SGLine, RowOf(f.SGLine, dwgName), 1), "HIDDEN");
  EXPECT_EQ(DxfColourTable[4], 7);
  EXPECT_EQ(At(f.SGFarbe, 4, 1), "7");

  // A cancelled open dialog changes nothing.
  TAssignFormOut::SetDfgOpenChooser([](const std::string&) { return std::string(); });
  f.Button1->click();
  EXPECT_EQ(DxfRegGet("DXFIN_DFG"), dfg);

  // Moves three settings off their defaults first; otherwise the checks after Button3 would hold
  // without any reset.
  f.CBkoordEx->setChecked(true);
  f.Version->setCurrentText("DXF 2000");
  f.CBFolien->setChecked(false);
  f.Button3->click();  // stop using the file
  EXPECT_TRUE(f.DFGdatei->text().isEmpty());
  EXPECT_EQ(DxfRegGet("DXFIN_DFG"), "");
  EXPECT_EQ(At(f.SGLine, RowOf(f.SGLine, dwgName), 1), dwgName);
  // Without a file a colour stands for itself: index 4 is colour 5 again.
  EXPECT_EQ(DxfColourTable[4], 5);
  EXPECT_FALSE(f.CBkoordEx->isChecked());
  EXPECT_EQ(DxfOutKoordExact, -1);
  EXPECT_EQ(f.KoordSpin->value(), 6);
  EXPECT_EQ(f.GradSpin->value(), 3);
  EXPECT_TRUE(f.CBFolien->isChecked());
  EXPECT_TRUE(f.elemente->isChecked());
  EXPECT_FALSE(f.conti->isChecked());
  EXPECT_EQ(DxfOutVersionCode, 14);
  EXPECT_EQ(f.Version->currentText(), "DXF R14");
}

TEST_F(AssignFileTest, AFileThatIsGoneIsNoLongerUsedWhenTheFormIsShown) {
  DxfRegSet("DXFIN_DFG", (dir_ / "gone.dfg").string());
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  // The fallback "x" tells a key that was emptied from one that is merely absent.
  EXPECT_EQ(DxfRegGet("DXFIN_DFG", "x"), "");
  EXPECT_TRUE(f.DFGdatei->text().isEmpty());
  EXPECT_TRUE(f.clrdatei->text().isEmpty());
}

TEST_F(AssignFileTest, PicturesFollowTheChoiceAndAFontWithoutOneShowsItsSample) {
  const std::filesystem::path pics = dir_ / "pics";
  std::filesystem::create_directories(pics);
  SetPath(23, pics.string() + "/");
  TEntRec e = Line(on_, {0, 0, 0}, {100, 0, 0});
  e.linetype = 3;
  ASSERT_TRUE(EntUpdate(e));
  const QString name = QString::fromStdString(plat::OemToUtf8(DrawingLineTypeName(3)));
  QPixmap pm(8, 4);
  pm.fill(Qt::black);
  // The picture is found by name: the line type's name plus ".BMP" in the folder of path 23.
  ASSERT_TRUE(pm.save(QString::fromStdString(pics.string()) + "/" + name + ".BMP", "BMP"));
  Text(on_, {0, 0, 0}, "A");
  WhileShown([name](TAssignFormOut& f) {
  f.SGLine->setCurrentCell(RowOf(f.SGLine, name), 0);
  f.SGLineClick();
  EXPECT_EQ(f.Voxtline->currentText(), name);
  EXPECT_FALSE(f.LinePic->pixmap().isNull());
  // Picks some other line type: index 1 if this one stands at 0, else 0. The folder holds a single
  // picture, so the other type has none.
  f.Voxtline->setCurrentIndex(f.Voxtline->findText(name) == 0 ? 1 : 0);
  f.VoxtlineChange();
  EXPECT_TRUE(f.LinePic->pixmap().isNull());  // no picture of that type

  // A typed face is a vector font: added upper-cased, its name is the file.
  EXPECT_GT(f.SGFont->rowCount(), 0);
  f.SGFont->setCurrentCell(0, 0);
  f.VoxtFont->setEditText("romans");
  f.VoxtFontKeyPress();
  EXPECT_GE(f.VoxtFont->findText("ROMANS"), 0);
  EXPECT_EQ(At(f.SGFont, 0, 1), "ROMANS");
  EXPECT_EQ(At(f.SGFont, 0, 2), "ROMANS");
  EXPECT_TRUE(f.LineOrFontChanged());
  // isHidden asks for the widget's own state. isVisible would also be false whenever the form
  // itself is not on screen.
  EXPECT_TRUE(f.FontsPic->isHidden());
  EXPECT_FALSE(f.PreviewBox->isHidden());
  EXPECT_EQ(f.PreviewBox->Description(), "ROMANS");
  });
}

TEST_F(AssignFileTest, TheLastColumnsTakeTheRestOfTheGrid) {
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  f.resize(900, 600);
  f.Pages->setCurrentIndex(2);
  f.show();
  // Lets the show and resize events take effect, so the viewport has its final width before the
  // columns are fitted.
  QCoreApplication::processEvents();
  f.FitLastColumns();
  // The second column gets what the first leaves, less 4 pixels: a viewport of 500 with a first
  // column of 200 gives 296.
  EXPECT_EQ(f.SGLine->columnWidth(1), f.SGLine->viewport()->width() - f.SGLine->columnWidth(0) - 4);
  // Each head has the room it needs.
  for (QTableWidget* g : f.findChildren<QTableWidget*>())
    for (int c = 0; c < g->columnCount(); ++c)
      EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c))
          << g->objectName().toStdString() << " " << c << " " << g->horizontalHeaderItem(c)->text().toStdString();
  f.hide();
}

}  // namespace

namespace {

// The file dialog an action opens: its name filters, the dialog cancelled.
QStringList FiltersOfTheDialogOf(const std::function<void()>& action) {
  QStringList filters;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    filters = d->nameFilters();
    QMetaObject::invokeMethod(d, "reject");
  });
  action();
  return filters;
}

}  // namespace

// The import's and the export's assignment forms show Czech texts, and
// loading and saving an assignment file offer the files under a Czech name
// and keep their patterns.
TEST_F(AssignFileTest, TheAssignmentFormsAndTheirFileDialogsAreCzech) {
  DxfRegSet("DXFIN_DFG", "");
  TAssignForm in;
  TAssignFormOut& out = AssignFormOut();
  const struct {
    const char* what;
    std::function<void()> action;
    const char* pattern;
  } cases[] = {
      {"import load", [&] { in.NeuLaden(); }, "(*.dfg)"},
      {"import save", [&] { in.BtnSaveAsClick(); }, "(*.DFG)"},
      {"export load", [&] { out.NeuLaden(); }, "(*.dfg)"},
      {"export save", [&] { out.BtnSaveAsClick(); }, "(*.DFG *.dfg)"},
  };
  for (QWidget* form : {static_cast<QWidget*>(&in), static_cast<QWidget*>(&out)}) {
    const QStringList foreign = czech_texts::ForeignTexts(form);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(" | ").toStdString();
  }
  for (const auto& c : cases) {
    const QStringList filters = FiltersOfTheDialogOf(c.action);
    ASSERT_EQ(filters.size(), 1) << c.what;
    EXPECT_EQ(czech_texts::WhyForeign(filters.front()).toStdString(), "") << c.what << ": " << filters.front().toStdString();
    // The patterns differ in case between loading and saving, so each is compared exactly, as the
    // end of the filter text.
    EXPECT_TRUE(filters.front().endsWith(QLatin1String(c.pattern))) << c.what << ": " << filters.front().toStdString();
  }
}

// "Uložit jako..." in the real file dialog: the settings arrive under the
// name typed, its bytes on disk the UTF-8 of the name, and the form shows it
// as typed.
TEST_F(AssignFileTest, SavedSettingsArriveUnderTheTypedName) {
  DxfRegSet("DXFIN_DFG", "");
  const std::filesystem::path folder = dir_ / "nastaven\xC3\xAD";
  std::filesystem::create_directories(folder);
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  for (const char* typed : {"nastaven\xC3\xAD DXF", "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"}) {
    typed_file_name::AnswerNextFileDialog(folder.string(), typed);
    ASSERT_TRUE(f.BtnSaveAsClick()) << typed;
    // The name is typed without an extension; saving adds ".DFG".
    const std::string name = std::string(typed) + ".DFG";
    EXPECT_TRUE(f.DFGdatei->text().endsWith("/" + QString::fromStdString(name))) << f.DFGdatei->text().toStdString();
    const std::vector<std::string> names = typed_file_name::NamesOnDisk(folder.string());
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << typed;
    // Compares the first bytes with those of the two typed names. A name written in another
    // encoding would have other bytes after the "P" and fail here.
    for (const std::string& n : names) EXPECT_TRUE(n.rfind("nastaven\xC3\xAD", 0) == 0 || n.rfind("P\xC5\x99", 0) == 0) << n;
  }
  // One file for each typed name and nothing beside them, such as a second copy under a
  // differently encoded name.
  EXPECT_EQ(typed_file_name::NamesOnDisk(folder.string()).size(), 2u);
}
