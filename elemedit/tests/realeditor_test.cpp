// The element dialog with the real 2D editor component: registered in a
// registry of the test's own, made through its factory, lines drawn with
// the tools panel and typed coordinates, "DB >>" saving the detail symbols,
// which are read back and compared with reviewed fixtures (tests/data).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "shell/elemeditapi.h"
#include "elemedit/tests/symbolread.h"
#include "elemedit/tools.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/programfolder.h"
#include "testing/qtapp.h"

namespace {

using namespace elemedit;

CDlg_ZiZode* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CDlg_ZiZode*>(w)) return d;
  return nullptr;
}

int AnswerYes(const std::string&, const std::string&, unsigned) { return plat::IDYES; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A step of a user's session; false when the dialog is not there yet for it
// (the step is tried again shortly).
using TStep = std::function<bool(CDlg_ZiZode*)>;

class RealEditor : public ::testing::Test {
 protected:
  // One program folder for the test program: the editor library, once
  // loaded, keeps the folder it was loaded from.
  static void SetUpTestSuite() {
    prog_ = plat::ProgramFolder() + "../realeditor-home.XXXXXX";
    if (!mkdtemp(prog_.data())) {
      prog_.clear();
      return;
    }
    prog_ += "/";
    if (!FillProgramFolder(plat::ProgramFolder(), prog_, false).empty()) prog_.clear();
  }
  static void TearDownTestSuite() {
    if (!prog_.empty()) std::filesystem::remove_all(prog_);
    prog_.clear();
  }
  void SetUp() override {
    TestApp();
    ASSERT_FALSE(prog_.empty());
    // Every session starts without the editor's and the dialog's settings.
    std::filesystem::remove(prog_ + "ZiZode.ini");
    dir_ = std::filesystem::temp_directory_path() / ("elemedit_real_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "work");
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    plat::SetMessageBoxHandler(AnswerYes);
    work_ = dir_.string() + "/work/";
    // The editor registers itself as the installation does.
    plat::LibHandle lib = plat::LoadLibrary(prog_ + "libsketchsrv.so");
    ASSERT_NE(lib, nullptr) << plat::LibraryError();
    auto doRegister = plat::GetProc<TDllRegisterServer>(lib, "DllRegisterServer");
    ASSERT_NE(doRegister, nullptr);
    ASSERT_EQ(doRegister(), 0);
    ASSERT_EQ(reader_.Load(plat::ProgramFolder()), "");
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // Opens the dialog and runs the steps once the element is set up in the
  // editor, each at least 150 ms after the one before; the last step ends it.
  // A step the dialog is not ready for within 30 s ends it with "Storno".
  int32_t Run(int16_t kind, int16_t inputStyle, std::vector<TStep> steps) {
    QObject guard;
    size_t next = 0;
    int tries = 0;
    std::function<void()> tick = [&] {
      CDlg_ZiZode* d = OpenDialog();
      if (next >= steps.size()) return;
      if (!d || !d->Host()->Ready() || !steps[next](d)) {
        if (++tries < 1500) QTimer::singleShot(20, &guard, tick);
        // A step that waits in vain ends the session with "Storno".
        else if (d) d->findChild<QPushButton*>("2122")->click();
        return;
      }
      tries = 0;
      if (++next < steps.size()) QTimer::singleShot(150, &guard, tick);
    };
    QTimer::singleShot(50, &guard, tick);
    const int32_t r = editDlg("ZiZode.ini", prog_.c_str(), work_.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, inputStyle, kind);
    EXPECT_EQ(next, steps.size()) << "the session stopped at step " << next;
    return r;
  }

  // The saved symbol file of a name, found without regard to the case of
  // its extension; empty when there is none.
  std::string Saved(const std::string& name) const {
    for (const auto& f : std::filesystem::directory_iterator(work_))
      if (QString::fromStdString(f.path().filename().string()).toLower() == QString::fromStdString(name + ".sm6"))
        return f.path().string();
    return "";
  }
  std::string Entities(const std::string& name) const {
    const std::string path = Saved(name);
    return path.empty() ? "no " + name + " saved\n" : elemedit_test::SymbolEntitiesText(reader_, path);
  }
  static std::string Fixture(const std::string& file) {
    return elemedit_test::FixtureText(std::string(AD_ELEMEDIT_TEST_DATA) + "/" + file);
  }

  static inline std::string prog_;
  std::filesystem::path dir_;
  std::string work_;
  elemedit_test::TSymbolReader reader_;
};

// Steps of the session.
TStep Tool(int command) {
  return [command](CDlg_ZiZode* d) {
    d->ToolsArea()->ActivePanel()->Click(command);
    return true;
  };
}
// Space at a point prompt asks for typed coordinates.
TStep Space() {
  return [](CDlg_ZiZode* d) {
    QTest::keyClick(d->Host(), Qt::Key_Space);
    return true;
  };
}
// A value typed into the input field once the editor shows it, then Enter.
TStep Type(const char* text) {
  return [text](CDlg_ZiZode* d) {
    if (!d->InputEdit()->isVisible()) return false;
    d->InputEdit()->setText(QString::fromUtf8(text));
    QTest::keyClick(d->InputEdit(), Qt::Key_Return);
    return true;
  };
}
// A typed point: Space, then x and y in the drawing's unit (metres).
std::vector<TStep> Point(const char* x, const char* y) { return {Space(), Type(x), Type(y)}; }
TStep Escape() {
  return [](CDlg_ZiZode* d) {
    QTest::keyClick(d->Host(), Qt::Key_Escape);
    return true;
  };
}
TStep Press(const char* id) {
  return [id](CDlg_ZiZode* d) {
    d->findChild<QAbstractButton*>(id)->click();
    return true;
  };
}
TStep Detail(int i) {
  return [i](CDlg_ZiZode* d) {
    d->DetailCombo()->setCurrentIndex(i);
    emit d->DetailCombo()->activated(i);
    return true;
  };
}
TStep Do(std::function<void(CDlg_ZiZode*)> f) {
  return [f](CDlg_ZiZode* d) {
    f(d);
    return true;
  };
}

std::vector<TStep> Join(std::initializer_list<std::vector<TStep>> parts) {
  std::vector<TStep> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(RealEditor, ALineDrawnWithTheToolsPanelIsSavedAsTheDetailSymbol) {
  std::ofstream(work_ + "ZiZode.cfg") << "[DETAILS]\r\nCount=1\r\n0=" << plat::Utf8ToAnsi("Ostění") << "\r\n";
  std::ofstream(work_ + "SYM_3D.PAR")
      << "[Basics]\r\nName=Okno\r\nTypeName=Okno\r\n[Measures]\r\nWidth=1,2\r\nHeight=1,5\r\nThick=0,3\r\n";
  QString prompt, afterEsc;
  // The line tool, the diagonal of the element's plan outline typed as
  // absolute coordinates (input style 3), Escape, "DB >>".
  const int32_t r = Run(0, 3,
                        Join({{Tool(kToolLines)},
                              Point("0", "0"),
                              Point("0.012", "-0.003"),
                              {Do([&](CDlg_ZiZode* d) { prompt = d->HelpText(); }), Escape(),
                               Do([&](CDlg_ZiZode* d) { afterEsc = d->HelpText(); }), Press("2121")}}));
  EXPECT_EQ(r, 1);
  // Escape left the line waiting for its next point: the tool asks for a new line.
  EXPECT_NE(prompt, afterEsc);
  EXPECT_TRUE(afterEsc.startsWith(QString::fromUtf8("Počáteční bod")));
  // The plan symbol of detail 0 holds the line.
  EXPECT_EQ(Entities("g_0"), Fixture("plan_line.txt"));
  // The section view has no entity: nothing is written for it.
  EXPECT_EQ(Saved("sn_0"), "");
  // The next run loads the saved symbol into its detail layer: with the file
  // gone from the folder meanwhile, "DB >>" writes it again from the layer,
  // with the same entities.
  const std::string savedName = Saved("g_0");
  ASSERT_FALSE(savedName.empty());
  EXPECT_EQ(Run(0, 3, {Do([&](CDlg_ZiZode*) { std::filesystem::remove(savedName); }), Press("2121")}), 1);
  EXPECT_TRUE(std::filesystem::exists(savedName));
  EXPECT_EQ(Entities("g_0"), Fixture("plan_line.txt"));
}

// A window of two details: on the second, two lines in the plan view and a
// rectangle in the section view. Each view's symbol of that detail holds
// what was drawn in it; the first detail, left empty, gets no files. The
// element's Czech name is shown as written and its file stays unchanged.
TEST_F(RealEditor, TheSecondDetailsPlanAndSectionAreSavedAsDrawn) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  std::ofstream(work_ + "ZiZode.cfg") << "[DETAILS]\r\nCount=2\r\n0=" << plat::Utf8ToAnsi("Ostění") << "\r\n1="
                                      << plat::Utf8ToAnsi("Nadpraží") << "\r\n";
  const std::string element = "[Basics]\r\nName=" + plat::Utf8ToAnsi(czech) + "\r\nTypeName=" +
                              plat::Utf8ToAnsi("Okno dřevěné") +
                              "\r\n[Measures]\r\nWidth=120\r\nHeight=150\r\nThick=30\r\n";
  std::ofstream(work_ + "SYM_3D.PAR", std::ios::binary) << element;
  QString name, typeName, detail, sectionPrompt;
  QStringList details;
  const int32_t r = Run(
      0, 3,
      Join({{Do([&](CDlg_ZiZode* d) {
               name = d->findChild<QLabel*>("2042")->text();
               typeName = d->findChild<QLabel*>("2041")->text();
               for (int i = 0; i < d->DetailCombo()->count(); ++i) details << d->DetailCombo()->itemText(i);
             }),
             Detail(1), Tool(kToolLines)},
            // Plan: along the outside face, then across the wall.
            Point("0", "0"), Point("1.2", "0"), Point("1.2", "-0.3"),
            {Escape(), Press("2040"), Tool(kToolRectangle)},
            // Section: the frame's cross-section, 5 by 8 cm, 2 cm in.
            Point("0.02", "0.02"), Point("0.07", "0.10"),
            {Do([&](CDlg_ZiZode* d) {
               detail = d->DetailCombo()->currentText();
               sectionPrompt = d->HelpText();
             }),
             Press("2121")}}));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(name, QString::fromStdString(czech));
  EXPECT_EQ(typeName, QString::fromUtf8("Okno dřevěné"));
  EXPECT_EQ(details, QStringList({QString::fromUtf8("Ostění"), QString::fromUtf8("Nadpraží")}));
  EXPECT_EQ(detail, QString::fromUtf8("Nadpraží"));
  EXPECT_EQ(Entities("g_1"), Fixture("window_detail1_plan.txt"));
  EXPECT_EQ(Entities("sn_1"), Fixture("window_detail1_section.txt"));
  EXPECT_EQ(Saved("g_0"), "");
  EXPECT_EQ(Saved("sn_0"), "");
  // The dialog only reads the element file.
  EXPECT_EQ(ReadAll(work_ + "SYM_3D.PAR"), element);
}

std::vector<std::string> g_messages;
int Recorded(const std::string& text, const std::string&, unsigned) {
  g_messages.push_back(text);
  return plat::IDOK;
}

template <class W>
W* In(QWidget* tool, const char* id) {
  return tool ? tool->findChild<W*>(id) : nullptr;
}

// Each tool dialog's values go into the real editor and come back from it
// when the tool is chosen again; none of them meets a syntax message.
TEST_F(RealEditor, TheToolDialogsKeepTheirValuesInTheEditor) {
  std::ofstream(work_ + "ZiZode.cfg") << "[DETAILS]\r\nCount=1\r\n0=Detail\r\n";
  std::ofstream(work_ + "SYM_3D.PAR")
      << "[Basics]\r\nName=Okno\r\nTypeName=Okno\r\n[Measures]\r\nWidth=1,2\r\nHeight=1,5\r\nThick=0,3\r\n";
  g_messages.clear();
  plat::SetMessageBoxHandler(Recorded);
  const auto tool = [](CDlg_ZiZode* d, int command) -> QWidget* {
    CDlg_Werkzeug* panel = d->ToolsArea()->ActivePanel();
    panel->Click(command);
    return panel->ToolDialog();
  };
  // What each tool shows when chosen again.
  bool snapPerpendicular = false, snapBefore = false;
  bool gridSnap = false;
  QString gridDistance, gridUnit, chamfer;
  bool chamferMode = false;
  int lineTypes = 0, colours = 0, colourIndex = -1, divisions = 0;
  const int32_t r = Run(
      0, 2,
      {Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolSnap);
         snapBefore = In<QCheckBox>(t, "2072")->isChecked();
         In<QCheckBox>(t, "2072")->click();
       }),
       Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolGrid);
         In<QLineEdit>(t, "2060")->setText("0,25");
         emit In<QLineEdit>(t, "2060")->editingFinished();
         if (!In<QCheckBox>(t, "2062")->isChecked()) In<QCheckBox>(t, "2062")->click();
       }),
       Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolTrim);
         In<QRadioButton>(t, "2080")->click();
         In<QLineEdit>(t, "2087")->setText("0.03");
         emit In<QLineEdit>(t, "2087")->editingFinished();
       }),
       Do([&](CDlg_ZiZode* d) {
         auto* c = In<QComboBox>(tool(d, kToolLines), "2051");
         c->setCurrentIndex(6);
         emit c->activated(6);
       }),
       Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolMarker);
         In<QSpinBox>(t, "2111")->setValue(5);
         emit In<QSpinBox>(t, "2111")->editingFinished();
       }),
       Do([&](CDlg_ZiZode* d) { snapPerpendicular = In<QCheckBox>(tool(d, kToolSnap), "2072")->isChecked(); }),
       Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolGrid);
         gridSnap = In<QCheckBox>(t, "2062")->isChecked();
         gridDistance = In<QLineEdit>(t, "2060")->text();
         gridUnit = In<QLabel>(t, "2089")->text();
       }),
       Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolTrim);
         chamferMode = In<QRadioButton>(t, "2080")->isChecked();
         chamfer = In<QLineEdit>(t, "2087")->text();
       }),
       Do([&](CDlg_ZiZode* d) {
         QWidget* t = tool(d, kToolLines);
         lineTypes = In<QComboBox>(t, "2050")->count();
         colours = In<QComboBox>(t, "2051")->count();
         colourIndex = In<QComboBox>(t, "2051")->currentIndex();
       }),
       Do([&](CDlg_ZiZode* d) { divisions = In<QSpinBox>(tool(d, kToolMarker), "2111")->value(); }),
       Press("2121")});
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g_messages, std::vector<std::string>{});
  EXPECT_NE(snapPerpendicular, snapBefore);
  EXPECT_TRUE(gridSnap);
  EXPECT_EQ(gridDistance, "0.25");
  EXPECT_EQ(gridUnit, "m");
  EXPECT_TRUE(chamferMode);
  EXPECT_EQ(chamfer, "0.03");
  // The four built-in line types and the user types of the editor's file.
  EXPECT_GT(lineTypes, 4);
  EXPECT_EQ(colours, 15);
  EXPECT_EQ(colourIndex, 6);
  EXPECT_EQ(divisions, 5);
}

// The grid dots of the editor's picture: lit pixels whose eight neighbours
// are all dark (lines and cursor figures have lit neighbours).
int GridDots(const QImage& shot) {
  const QImage img = shot.convertToFormat(QImage::Format_RGB32);
  auto lit = [&](int x, int y) { return qGray(img.pixel(x, y)) > 40; };
  int dots = 0;
  for (int y = 1; y + 1 < img.height(); ++y)
    for (int x = 1; x + 1 < img.width(); ++x) {
      if (!lit(x, y)) continue;
      bool alone = true;
      for (int dy = -1; dy <= 1 && alone; ++dy)
        for (int dx = -1; dx <= 1 && alone; ++dx)
          if ((dx || dy) && lit(x + dx, y + dy)) alone = false;
      dots += alone;
    }
  return dots;
}

// The cursor figures of the editor's picture: short crosses, lit along both
// arms near the centre and dark further out (lines run on, grid dots are
// single pixels).
int CursorFigures(const QImage& shot) {
  const QImage img = shot.convertToFormat(QImage::Format_RGB32);
  auto lit = [&](int x, int y) { return img.valid(x, y) && qGray(img.pixel(x, y)) > 40; };
  int figures = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      bool cross = true;  // the centre itself, drawn by both arms, may be dark
      for (int k = 1; k <= 4 && cross; ++k) cross = lit(x - k, y) && lit(x + k, y) && lit(x, y - k) && lit(x, y + k);
      cross = cross && !lit(x - 14, y) && !lit(x + 14, y) && !lit(x, y - 14) && !lit(x, y + 14) &&
              !lit(x - 2, y - 2) && !lit(x + 2, y + 2);
      figures += cross;
    }
  return figures;
}

// After switching to the section and back, or to another detail and back,
// the editor's picture is drawn whole again: the same grid dots and nothing
// left over from before, such as a second cursor figure.
TEST_F(RealEditor, SwitchingViewOrDetailDrawsThePictureWholeAgain) {
  std::ofstream(work_ + "ZiZode.cfg") << "[DETAILS]\r\nCount=2\r\n0=A\r\n1=B\r\n";
  std::ofstream(work_ + "SYM_3D.PAR")
      << "[Basics]\r\nName=Okno\r\nTypeName=Okno\r\n[Measures]\r\nWidth=120\r\nHeight=150\r\nThick=30\r\n";
  QImage before, section, afterView, afterDetail;
  const auto shot = [](QImage& into) {
    return Do([&into](CDlg_ZiZode* d) { into = d->Host()->grab().toImage(); });
  };
  const auto moveTo = [](int x, int y) {
    return Do([x, y](CDlg_ZiZode* d) {
      QMouseEvent move(QEvent::MouseMove, QPointF(x, y), d->Host()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(d->Host(), &move);
    });
  };
  const int32_t r = Run(0, 3,
                        {Tool(kToolLines), moveTo(150, 120), shot(before), Press("2040"), shot(section),
                         Press("2039"), shot(afterView), Detail(1), Detail(0), shot(afterDetail), Press("2122")});
  EXPECT_EQ(r, 0);
  ASSERT_FALSE(afterView.isNull());
  // The grid is shown in each view, and the cursor figure once.
  for (const QImage* shown : {&section, &afterView, &afterDetail}) {
    EXPECT_GT(GridDots(*shown), 20);
    EXPECT_EQ(CursorFigures(*shown), 1);
  }
  // The plan of the first detail is drawn alike each time.
  EXPECT_TRUE(afterDetail == afterView);
}

}  // namespace
