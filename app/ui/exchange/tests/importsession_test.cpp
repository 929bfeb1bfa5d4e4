// The import road offscreen: the file menu's import step through the
// command loop, the open dialog and the assignment form driven through
// their controls, the run, and one undo that removes the import.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "shell/dispatch.h"
#include "shell/dwgload.h"
#include "shell/kernelcmds.h"
#include "shell/libstubs.h"
#include "commands/draw2d/input/inputcmds.h"
#include "design/dialogs/fields/tests/czechnumbers.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/exchange/assignform.h"
#include "exchange/dwgreader.h"
#include "exchange/dxfindlg.h"
#include "exchange/progress.h"
#include "kernel/base/keys.h"
#include "platform/text/inifile.h"
#include "exchange/tests/import_fixture.h"
#include "testing/breakgate.h"
#include "testing/scripted.h"
#include "commands/exchange/importcmds.h"

namespace {

// Answers every modal dialog that opens with the next step of a list.
class ModalDriver {
 public:
  explicit ModalDriver(std::vector<std::function<bool(QWidget*)>> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // A guarded pointer: a new dialog at a freed one's address is new.
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      if (w == last_.data()) {
        // The file dialog may not take an answer while it still reads its
        // folder: it is answered again.
        if (++stuck_ > 20 && dynamic_cast<QFileDialog*>(w)) {
          stuck_ = 0;
          steps_[next_ - 1](w);
        }
        return;
      }
      stuck_ = 0;
      if (next_ >= steps_.size()) return;
      if (steps_[next_](w)) {
        last_ = w;
        ++next_;
      }
    });
    timer_.start();
  }
  size_t done() const { return next_; }

 private:
  std::vector<std::function<bool(QWidget*)>> steps_;
  size_t next_ = 0;
  QPointer<QWidget> last_;
  int stuck_ = 0;
  QTimer timer_;
};

class ImportSessionTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    TestQtApp();
    ImportFormsInstall();
    RegisterKernelCommands();
    RegisterInputCommands();
    RegisterDrawingFileCommands();
    RegisterExchangeCommands();
  }
  void TearDown() override {
    SetDxfOpenDialogPort(nullptr);
    SetImportAssignPort(nullptr);
    ImportTest::TearDown();
  }
  // The file menu (568), F4 (the import), then Shift+F10 leaves the menu.
  static void FileMenuImport(ScriptedSession& s) {
    s.Start(568);
    s.Key(318).Run();
    EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(379, 8));
    EXPECT_FALSE(s.Key(349).Run());
  }
  // Selects the file in the open dialog and confirms it.
  static std::function<bool(QWidget*)> ChooseFile(const std::string& path) {
    return [path](QWidget* w) {
      auto* d = dynamic_cast<QFileDialog*>(w);
      if (!d) return false;
      // Typed into the file name field, as the user does.
      auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
      if (!edit) return false;
      edit->setText(QString::fromStdString(path));
      static_cast<QDialog*>(d)->done(QDialog::Accepted);
      return true;
    };
  }
  // The file menu's import of r2000.dxf in session `s`, its form handled
  // by `form`: the modal steps taken (2: the file chosen, the form).
  static size_t ImportWithTheForm(ScriptedSession& s, std::function<bool(QWidget*)> form) {
    ModalDriver driver({ChooseFile(Fixture("r2000.dxf")), std::move(form)});
    DxfRegSet("DXFIN", "");
    FileMenuImport(s);
    return driver.done();
  }
};

TEST_F(ImportSessionTest, TheImportRoadThroughTheFormsAndOneUndo) {
  // The form: layer OFF not loaded, DASHED drawn "carkovana", then OK
  // (the question about saving the changed assignments answered No).
  bool formSeen = false;
  auto form = [&](QWidget* w) {
    auto* f = dynamic_cast<TAssignForm*>(w);
    if (!f) return false;
    formSeen = true;
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("DWG/DXF nastavení"));
    // The file's own unit first (its $INSUNITS 6), the four units, and the unit stored.
    EXPECT_EQ(f->Einheiten->count(), 6);
    EXPECT_EQ(f->Einheiten->itemText(0), QString("from the file: Metry"));
    EXPECT_EQ(f->Einheiten->currentText(), QString("0.79375"));
    // A unit picked is stored; the file's own again stores none.
    f->Einheiten->setCurrentText("Centimetry");
    EXPECT_EQ(DxfRegGet("DXFIN_UNIT", "?"), "Centimetry");
    f->Einheiten->setCurrentIndex(0);
    EXPECT_EQ(DxfRegGet("DXFIN_UNIT", "?"), "");
    EXPECT_FLOAT_EQ(DwgImportCurrentUnitFactor(), 1000 / 0.79375f);  // the file's metres
    f->Einheiten->setCurrentText("0.79375");
    EXPECT_EQ(DxfRegGet("DXFIN_UNIT", "?"), "0.79375");
    // Layers of the file are offered for loading.
    auto off = f->ListLayerOn->findItems("OFF", Qt::MatchExactly);
    EXPECT_EQ(off.size(), 1);
    f->ListLayerOn->clearSelection();
    if (!off.isEmpty()) off.front()->setSelected(true);
    f->OnOff->click();
    EXPECT_EQ(f->ListLayerOff->count(), 1);
    // The line type DASHED gets line type 2.
    for (int r = 0; r < f->SGLine->rowCount(); ++r)
      if (f->SGLine->item(r, 0)->text() == "DASHED") f->SGLine->selectRow(r);
    f->Voxtline->setCurrentText("carkovana");
    // An invalid hatch scale is refused with message 2791.
    f->HatchScale->setText("0");
    EXPECT_FALSE(f->HatchScaleExit());
    f->HatchScale->setText("2");
    EXPECT_TRUE(f->HatchScaleExit());
    // A line-type factor that is no number keeps the form open.
    Boxes().clear();
    f->Ltfaktor->setText("x");
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Boxes().size(), 1u);
    f->Ltfaktor->setText("1.5");
    f->BtnOk->click();
    return true;
  };
  ScriptedSession s;
  EXPECT_EQ(ImportWithTheForm(s, form), 2u);
  EXPECT_TRUE(formSeen);
  EXPECT_EQ(DxfRegGet("DXFIN"), Fixture("r2000.dxf"));
  // File menu import: unit bit 3 alone, bits 7 and 15 clear.
  EXPECT_EQ(Dwg()->DxfInFlags & 0x809E, 8);

  // Nothing on the layer that was not loaded; WALLS drawn dashed.
  EXPECT_TRUE(IsNil(LayerNamed("OFF")) || Entities(LayerNamed("OFF")).empty());
  const TLglAddr walls = LayerNamed("WALLS");
  ASSERT_FALSE(IsNil(walls));
  int dashed = 0;
  for (const TEntRec& e : All()) {
    // Every converted entity lies on a layer of the drawing with a colour.
    EXPECT_FALSE(IsNil(e.layer));
    EXPECT_GE(e.color, 1);
    EXPECT_LE(e.color, 255);
    if (e.linetype == 2) ++dashed;
  }
  EXPECT_GE(dashed, 1);
  const size_t imported = All().size();
  EXPECT_GT(imported, 30u);

  // One undo removes the whole import.
  EXPECT_EQ(UndoStepCount(), 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(All().size(), 0u);
}

// On a Czech station the form's numbers are typed with a comma: a hatch
// scale and a line-type factor of "0,5" are taken as 0.5 (they were
// refused as no number, or read as 0), and the move vector shows a comma.
TEST_F(ImportSessionTest, UnderACzechLocaleTheFormTakesNumbersWithAComma) {
  CzechNumbers cs(false);  // the window program's C library numbers are C
  bool formSeen = false;
  bool closedOnOk = false;
  QString shownMove;
  double moved = 0;
  float ltScale = 0;
  auto form = [&](QWidget* w) {
    auto* f = dynamic_cast<TAssignForm*>(w);
    if (!f) return false;
    formSeen = true;
    for (int r = 0; r < f->SGHatch->rowCount() && f->SGHatch->currentRow() < 0; ++r) f->SGHatch->selectRow(r);
    if (f->SGHatch->rowCount() > 0) {
      f->HatchScale->setText("0,5");
      EXPECT_TRUE(f->HatchScaleExit());
      f->HatchScale->setText("0,00001");
      EXPECT_FALSE(f->HatchScaleExit());
      f->HatchScale->setText("0.5");
      EXPECT_TRUE(f->HatchScaleExit());
    }
    Dwg()->DxfInMoveVec[1] = 0.25;
    f->Vector->ShowMoveVector();
    shownMove = f->Vector->vec_y->text();
    f->Vector->vec_x->setText("2,5");
    f->Vector->vec_y->setText("0.25");
    f->Vector->BtnOkClick();
    moved = Dwg()->DxfInMoveVec[0];
    Boxes().clear();
    f->Ltfaktor->setText("0,5");
    f->BtnOk->click();  // the question about the changed assignments answered No
    closedOnOk = !f->isVisible();
    for (const std::string& b : Boxes()) EXPECT_EQ(b.find(" ?"), std::string::npos) << b;
    ltScale = ReaderGetLtScale();
    if (!closedOnOk) f->BtnCancelClick();  // a refused factor fails the test, not hangs it
    return true;
  };
  ScriptedSession s;
  EXPECT_EQ(ImportWithTheForm(s, form), 2u);
  EXPECT_TRUE(formSeen);
  EXPECT_TRUE(closedOnOk);
  EXPECT_EQ(shownMove, "0,25");
  EXPECT_FLOAT_EQ(ltScale, 0.5f);
  EXPECT_DOUBLE_EQ(moved, 2.5);
}

TEST_F(ImportSessionTest, CancelledDialogOrFormImportsNothing) {
  {
    ModalDriver cancelDialog({[](QWidget* w) {
      auto* d = dynamic_cast<QFileDialog*>(w);
      if (!d) return false;
      d->reject();
      return true;
    }});
    ScriptedSession s;
    FileMenuImport(s);
    EXPECT_EQ(All().size(), 0u);
  }

  ModalDriver cancelForm({ChooseFile(Fixture("r12.dxf")), [](QWidget* w) {
                            auto* f = dynamic_cast<TAssignForm*>(w);
                            if (!f) return false;
                            f->BtnCancel->click();
                            return true;
                          }});
  ScriptedSession s2;
  FileMenuImport(s2);
  EXPECT_EQ(All().size(), 0u);
  EXPECT_EQ(UndoStepCount(), 0);
}

// A progress form whose cancel button is clicked after the third entity.
class CancellingProgress : public TExchangeProgress {
 public:
  int CancelResult() override {
    if (++polls_ >= 3) AbbruchClick();
    return TExchangeProgress::CancelResult();
  }

 private:
  int polls_ = 0;
};

TEST_F(ImportSessionTest, TheProgressFormStopsTheRunWithWholeEntitiesAndOneStep) {
  SetImportAssignPort(nullptr);
  SetExchangeProgressFactory([]() -> std::unique_ptr<TExchangeProgress> { return std::make_unique<CancellingProgress>(); });
  DwgImportFile(Fixture("r12.dxf"), false);
  SetExchangeProgressFactory(nullptr);
  EXPECT_TRUE(DwgImportLastStats().stopped);
  EXPECT_LE(DwgImportLastStats().entities, 4);
  const size_t kept = All().size();
  EXPECT_GE(kept, 1u);
  EXPECT_EQ(UndoStepCount(), 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(All().size(), 0u);
}

}  // namespace

namespace {

TEST_F(ImportSessionTest, CommandFiveSeventyThreeImportsTheFileItIsGiven) {
  SetImportAssignPort(nullptr);
  TTextValuesArgRec rec{};
  StrFromView(rec.text, 255, Fixture("r12.dxf"));
  ScriptedSession s;
  s.Start(kCmdDwgImport, &rec);
  EXPECT_FALSE(s.Run());
  EXPECT_GT(All().size(), 10u);
  EXPECT_EQ(UndoStepCount(), 1);
}

}  // namespace

namespace {

TEST_F(ImportSessionTest, TheBreakKeyStopsTheRun) {
  SetImportAssignPort(nullptr);
  // Pending before the entities: nothing is read, no step is left behind.
  BreakGate early;
  early.breakAt = 1;
  SetKernelInputGate(&early);
  DwgImportFile(Fixture("r12.dxf"), false);
  EXPECT_EQ(All().size(), 0u);
  EXPECT_EQ(UndoStepCount(), 0);
  // At the first entity: the run stops with that entity whole, one step.
  BreakGate first;
  first.breakAt = 3;
  SetKernelInputGate(&first);
  DwgImportFile(Fixture("r12.dxf"), false);
  SetKernelInputGate(nullptr);
  EXPECT_TRUE(DwgImportLastStats().stopped);
  EXPECT_EQ(DwgImportLastStats().entities, 1);
  EXPECT_EQ(All().size(), 1u);
  EXPECT_EQ(UndoStepCount(), 1);
}

}  // namespace

namespace {

TEST_F(ImportSessionTest, TheFormSavesAndLoadsAssignmentFiles) {
  const std::string saved = Local("saved.dfg");
  plat::IniFile(Local("old.dfg")).WriteString("DEFAULTS", "FONTNAME", "ISO");
  DxfRegSet("DXFIN_DFG", Local("old.dfg"));
  auto form = [&](QWidget* w) {
    auto* f = dynamic_cast<TAssignForm*>(w);
    if (!f) return false;
    EXPECT_EQ(f->DFGdatei->text().toStdString(), Local("old.dfg"));
    for (int r = 0; r < f->SGLine->rowCount(); ++r)
      if (f->SGLine->item(r, 0)->text() == "DASHED") f->SGLine->selectRow(r);
    f->Voxtline->setCurrentText("cerchovana");
    // Colour 5 of the file becomes drawing colour 7.
    f->SGFarbe->selectRow(4);
    f->VoxtFarbe->setCurrentIndex(6);
    f->chooseSaveFile = [&](const QString&, const QString&) { return QString::fromStdString(saved); };
    EXPECT_TRUE(f->BtnSaveAsClick());
    plat::IniFile ini(saved);
    EXPECT_EQ(ini.ReadString("LINETYPE", "DASHED"), "cerchovana");
    EXPECT_FALSE(ini.ReadString("LTYPE_SEG", "DASHED").empty());
    EXPECT_EQ(ini.ReadString("DEFAULTS", "FONTNAME"), "ISO");
    EXPECT_EQ(ini.ReadInteger("COLOR", "A_Color_5", 0), 7);
    EXPECT_EQ(ini.ReadSection("COLOR").size(), 1u);
    EXPECT_EQ(DxfRegGet("DXFIN_DFG"), saved);
    // No file: defaults again; then the saved file loaded back.
    f->Setzen();
    EXPECT_EQ(DxfRegGet("DXFIN_DFG"), "");
    EXPECT_EQ(DxfColourTable[4], 5);
    f->chooseLoadFile = [&](const QString&, const QString&) { return QString::fromStdString(saved); };
    f->NeuLaden();
    EXPECT_EQ(DxfColourTable[4], 7);
    bool found = false;
    for (int r = 0; r < f->SGLine->rowCount(); ++r)
      if (f->SGLine->item(r, 0)->text() == "DASHED") found = f->SGLine->item(r, 1)->text() == "cerchovana";
    EXPECT_TRUE(found);
    // The middle button confirms the form.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(f, &up);
    return true;
  };
  ModalDriver driver({ChooseFile(Fixture("r2000.dxf")), form});
  ScriptedSession s;
  FileMenuImport(s);
  EXPECT_EQ(driver.done(), 2u);
  // The walls' dashed lines are drawn in line type 4; colour 5 became 7.
  int dashDot = 0;
  for (const TEntRec& e : All()) dashDot += e.linetype == 4;
  EXPECT_GE(dashDot, 1);
  EXPECT_EQ(UndoStepCount(), 1);
}

}  // namespace
