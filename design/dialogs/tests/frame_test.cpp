// The frame: texts and paths through designcore, display units, joined
// pages through designconn's extension, the video entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/frame/massunit.h"
#include "design/dialogs/include/designdlg.h"
#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/dynlib.h"
#include "testing/qtapp.h"

namespace {

QApplication* App() { return TestApp(); }

// Reads back what ShowStartup stored through designcore's getters. The two calls share
// process-wide state: the second one relies on the paths the first one set.
TEST(Frame, TextsAndPathsAreDesigncores) {
  EXPECT_STREQ(LoadStringID(61789), "cm");
  EXPECT_STREQ(LoadStrID_n(61789, 12), "cm12");
  EXPECT_STREQ(LoadStrID_n(99999, 12), "");  // a missing text takes no number
  // The type read back from 0x30001 is 1, so just the low part of that argument counts as the
  // type. The window flag is 0, so the call sets type and paths without a window.
  ShowStartup(0, 0x30001, "", "/tmp/rodina/Parvo.ini", nullptr, nullptr);
  EXPECT_EQ(GetParvoTyp(), 1);
  EXPECT_STREQ(GetIniPath(), "/tmp/rodina/Parvo.ini");
  // Kept as a std::string copy: holding the returned pointer could end in comparing one buffer
  // with itself after the next ShowStartup.
  const std::string help = GetHelpPath();
  ShowStartup(0, 2, "", nullptr, nullptr, nullptr);  // null paths keep the earlier ones
  EXPECT_STREQ(GetIniPath(), "/tmp/rodina/Parvo.ini");
  EXPECT_EQ(GetHelpPath(), help);
}

TEST(Frame, StartupWindowOpensOnceAndCloses) {
  App();
  // Counts visible top-level widgets by object name, so a window that still exists but is hidden
  // counts as closed. Each match adds 1, which lets a duplicate show up as 2.
  auto startups = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == "designdlg129" && w->isVisible();
    return n;
  };
  ShowStartup(1, 3, "Příliš", nullptr, nullptr, nullptr);
  // The same call again must find the open window; a second one would raise the count to 2.
  ShowStartup(1, 3, "Příliš", nullptr, nullptr, nullptr);
  EXPECT_EQ(startups(), 1);
  ShowStartup(0, 3, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(startups(), 0);
}

TEST(DisplayUnits, FactorsExponentsAndTexts) {
  // One row per unit: factor from centimetres, factor back, exponent and label. Units 7 and -1 are
  // not known; they get the centimetre factors 1 and 1 with exponent -2, but no label.
  struct Case {
    int unit;
    float from, to;
    int exponent;
    const char* text;
  } cases[] = {{0, 10.0f, 0.1f, -1, "mm"},          {1, 1.0f, 1.0f, -2, "cm"},
               {2, 0.01f, 100.0f, -4, "m"},         {3, 0.3937008f, 2.54f, -3, "v"},
               {4, 0.01093613f, 91.44f, -3, "yd"},  {5, 0.0328084f, 30.48f, -3, "ft"},
               {7, 1.0f, 1.0f, -2, nullptr},        {-1, 1.0f, 1.0f, -2, nullptr}};
  App();
  for (const Case& c : cases) {
    CMassEinheit u;
    EXPECT_EQ(u.precision, -2);
    float f = 0;
    int32_t e = 0;
    EXPECT_EQ(u.FactorFromCmWithPrecision(c.unit, &f, &e), 1);
    // EXPECT_EQ on floats is exact, so a factor computed as a reciprocal may fail here where the
    // literal in the table passes.
    EXPECT_EQ(f, c.from) << c.unit;
    EXPECT_EQ(e, c.exponent) << c.unit;
    EXPECT_EQ(u.FactorToCm(c.unit, &f), 1);
    EXPECT_EQ(f, c.to) << c.unit;
    // The exponent goes out through the parameter alone: precision is still -2 even after unit 2
    // has answered -4.
    EXPECT_EQ(u.precision, -2);
    // Preset so that a refused unit can be seen to leave the caller's text as it was.
    QString text = "cm";
    EXPECT_EQ(u.LoadUnitText(c.unit, &text), c.text ? 1 : 0);
    EXPECT_EQ(text, c.text ? QString(c.text) : QString("cm"));
  }
  // There and back differs from 1 by float rounding only.
  CMassEinheit u;
  // For unit 3 the product is 0.3937008 * 2.54, about 1.00000003, which is why this check has a
  // tolerance.
  float a, b;
  u.FactorFromCm(3, &a), u.FactorToCm(3, &b);
  EXPECT_NEAR(double(a) * b, 1.0, 1e-6);
  EXPECT_EQ(DialogSetzeMassEinheit(7), 1);
  EXPECT_EQ(DesignDisplayUnit(), 7);
  // The unit is shared by the whole process and even 7 is stored as given, so centimetres are put
  // back for the tests that follow.
  DialogSetzeMassEinheit(1);
}

// Unit 0 has the factor 10 from centimetres: Laufbreite goes from 100 to 1000 and
// WandUeberstandRechts from 2 to 20, while Bogenwinkel, an angle, stays 90.
TEST(DisplayUnits, StairLengthsScaleAnglesStay) {
  struct Info {
    float Laufbreite = 100, Podestbreite = 1, Niveau = 1, Hoehe = 1, Auftritt = 1, Steigung = 1, Schrittmass = 1,
          Aussenradius = 1, Breite = 1, LaengeAntritt = 1, LaengeAustritt = 1, Spindeldurchmesser = 1,
          Plattendicke = 1, Belagdicke = 1, WandDickeLinks = 1, WandHoeheLinks = 1, WandUeberstandLinks = 1,
          WandDickeRechts = 1, WandHoeheRechts = 1, WandUeberstandRechts = 2;
    float Bogenwinkel = 90;
  } info;
  CMassEinheit u;
  u.ConvertStairData(&info, 0, 1);
  EXPECT_EQ(info.Laufbreite, 1000);
  EXPECT_EQ(info.WandUeberstandRechts, 20);
  EXPECT_EQ(info.Bogenwinkel, 90);
}

// ---- joined pages -----------------------------------------------------------------

struct Heard {
  // Filled by the extension's callbacks in the order the events arrive. The pointers serve for
  // counting and comparing and are not followed, so they may outlive what they point to.
  std::vector<void*> loaded, ended, help;
  std::vector<std::pair<void*, int>> activated;
};
// Global because the callbacks are lambdas without captures, and so have no other way to reach the
// record. SetUp empties it for each test.
Heard g_heard;

// Sets up a dialog with one control on its own page and one beside the tab, with a recording
// extension behind the connection. The extension is installed before the dialog is built, since
// the dialog's loaded event is expected to be on record when a test starts.
class Joining : public ::testing::Test {
 protected:
  // The toolkit before the fixture's widgets.
  struct AppFirst {
    // Members are constructed in declaration order, before SetUp runs. Qt does not allow a QWidget
    // without an application, so this has to stand above holder; the call in SetUp would come too
    // late.
    AppFirst() { App(); }
  } appFirst_;
  void SetUp() override {
    App();
    g_heard = {};
    LmConExtension ext{};
    ext.loaded = [](void*, int32_t, void* d, void*) { g_heard.loaded.push_back(d); };
    ext.ended = [](void*, void* d, int32_t) { g_heard.ended.push_back(d); };
    ext.activated = [](void*, void*, void* w, int32_t a) { g_heard.activated.push_back({w, a}); };
    ext.help = [](void*, void*, void* w) { g_heard.help.push_back(w); };
    lmConSetExtension(&ext);
    dlg = new CJoiningDialog(300, nullptr, nullptr);
    dlg->resize(300, 200);
    dlg->tabs()->setGeometry(5, 5, 200, 150);
    dlg->AddControl(20, own = new QLineEdit(dlg));
    own->setGeometry(20, 20, 80, 20);
    dlg->AddControl(30, side = new QLabel("náhled", dlg));
    side->setGeometry(220, 20, 60, 60);
    dlg->show();
    // Control 20 belongs to the dialog's own page, which hides when another page is selected;
    // control 30 is the side list that moves right when the tab needs room. Both must have been
    // added before this call.
    dlg->InitJoins({20}, {30});
  }
  // The dialog is deleted while the extension is still installed, so whatever it reports on its
  // way out still has a receiver.
  void TearDown() override {
    delete dlg;
    lmConSetExtension(nullptr);
  }
  // Each page starts as a child of holder, which frees it and serves as the parent that a page
  // given back must return to.
  QWidget* Page(const char* title) {
    auto* p = new QWidget(&holder);
    p->setWindowTitle(QString::fromUtf8(title));
    return p;
  }
  CJoiningDialog* dlg = nullptr;
  QLineEdit* own = nullptr;
  QLabel* side = nullptr;
  QWidget holder;
};

TEST_F(Joining, PagesJoinThroughTheConnectionAndGoBack) {
  ASSERT_EQ(g_heard.loaded.size(), 1u);
  QWidget* first = Page("Příliš žluťoučký kůň");
  const QSize before = dlg->size();
  const QPoint ownBefore = own->pos(), sideBefore = side->pos();
  const QRect w0 = dlg->tabs()->geometry(), d0 = dlg->tabs()->DisplayArea();
  // Taken from the geometry before the join, because joining changes it. If the display area began
  // 4 pixels right of the tab's edge, dx would be 19, the side list would move by 19 and the own
  // page by 10.
  const int dx = d0.left() - w0.left() + 15, dy = d0.top() - w0.top() + 15;
  EXPECT_EQ(lmConJoinPage(dlg, first, nullptr, 0, 0), 1);
  // Room for the tab: the border plus 15 pixels each way; the own page
  // moves into the tab, the side list to the right.
  EXPECT_EQ(dlg->size(), before + QSize(dx, dy));
  EXPECT_EQ(side->pos(), sideBefore + QPoint(dx, 0));
  EXPECT_EQ(own->pos(), ownBefore + QPoint(dx - 9, dy - 9));
  // A second page only adds a tab.
  const QSize once = dlg->size();
  EXPECT_TRUE(dlg->tabs()->isVisible());
  EXPECT_EQ(dlg->tabs()->bar()->tabText(1), QString::fromUtf8("Příliš žluťoučký kůň"));
  EXPECT_EQ(first->parentWidget(), dlg);

  // Selecting it hides the own page and tells the connection.
  QIcon icon;
  // The fourth argument, 1, selects the new page at once. The size stays as it was because the
  // first join already made the room.
  EXPECT_EQ(lmConJoinPage(dlg, Page("druhá"), &icon, 1, 0), 1);
  EXPECT_EQ(dlg->size(), once);
  EXPECT_FALSE(own->isVisible());
  ASSERT_FALSE(g_heard.activated.empty());
  EXPECT_EQ(g_heard.activated.back().second, 1);
  // Tab 0 is the dialog's own page. Going back to it reports the joined page with 0, the
  // counterpart of the 1 sent at its selection.
  dlg->tabs()->bar()->setCurrentIndex(0);
  EXPECT_TRUE(own->isVisible());
  EXPECT_EQ(g_heard.activated.back().second, 0);

  // Up to 32 pages; the 33rd is refused, as a null page is.
  for (int i = 2; i < 32; ++i) EXPECT_EQ(JoinDialog(dlg, Page("další"), nullptr, 0, 0), 1) << i;
  // Two pages were joined above and the loop added 30 more, i from 2 to 31, so this is the first
  // one over the limit. A refusal must leave joinedCount at 32.
  EXPECT_EQ(JoinDialog(dlg, Page("33."), nullptr, 0, 0), 0);
  EXPECT_EQ(JoinDialog(dlg, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(dlg->joinedCount, 32);

  // OK gives every page back and ends the dialog's span.
  QWidget* last = dlg->joined[31];
  dlg->accept();
  EXPECT_EQ(first->parentWidget(), &holder);
  EXPECT_EQ(last->parentWidget(), &holder);
  EXPECT_EQ(dlg->joinedCount, 0);
  EXPECT_EQ(g_heard.ended.size(), 1u);
  // The dialog object still exists until TearDown, yet once it has ended it takes no more pages.
  EXPECT_EQ(lmConJoinPage(dlg, Page("po konci"), nullptr, 0, 0), 0);
}

TEST_F(Joining, AnExclusivePageTakesTheDialogsPlace) {
  QWidget page0;  // a window of its own
  page0.setWindowTitle(QString::fromUtf8("místo dialogu"));
  QWidget* page = &page0;
  // The fifth argument, 1, makes the page exclusive: it is shown as its own window and the dialog
  // hides.
  EXPECT_EQ(lmConJoinPage(dlg, page, nullptr, 0, 1), 1);
  // Lets the event loop run, so that showing and hiding are done before visibility is checked.
  QTest::qWait(20);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(dlg->tabs()->isVisible());
  EXPECT_EQ(lmConJoinPage(dlg, Page("další"), nullptr, 0, 0), 0);
  // page0 lives on this test's stack and is gone before TearDown deletes the dialog, so the dialog
  // ends here while the page still exists.
  dlg->reject();
}

TEST_F(Joining, HelpOfAJoinedPageGoesToTheConnection) {
  // Static so that the lambda, which has to convert to a plain function pointer, can use it
  // without a capture. It is cleared first because it keeps its contents if the test is repeated
  // in one process.
  static std::vector<QString> shown;
  shown.clear();
  SetDesignMessageProc([](QWidget*, const QString& t) { shown.push_back(t); });
  QWidget* page = Page("cizí");
  ASSERT_EQ(lmConJoinPage(dlg, page, nullptr, 1, 0), 1);
  dlg->OnHelp();
  ASSERT_EQ(g_heard.help.size(), 1u);
  EXPECT_EQ(g_heard.help[0], page);
  EXPECT_TRUE(shown.empty());
  dlg->tabs()->bar()->setCurrentIndex(0);
  dlg->OnHelp();  // the dialog's own help: none is installed, and it says so
  EXPECT_EQ(g_heard.help.size(), 1u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromUtf8("Nápověda")));
  SetDesignMessageProc(nullptr);
}

TEST_F(Joining, ClosedFromOutsideWithOk) {
  EXPECT_EQ(lmConCloseDialog(dlg, 1), 1);
  QTest::qWait(20);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(g_heard.ended.size(), 1u);
}

// The entries take untyped pointers, so the address of an int compiles. They have to answer 0
// instead of using it as a dialog.
TEST_F(Joining, EntriesRefuseWhatIsNoDialog) {
  int notADialog = 0;
  EXPECT_EQ(JoinDialog(&notADialog, Page("x"), nullptr, 0, 0), 0);
  EXPECT_EQ(ExternalDlgClosed(&notADialog, 1), 0);
  DlgTransferVariant v{};
  EXPECT_EQ(GetData(dlg, 0, 1, &v), 0);  // the base exchanges nothing
}

TEST(Video, EveryEntrySaysUnsupported) {
  // The pointers start as their own addresses, just to be non-null, and written starts at 7. A
  // null or 0 afterwards then proves that the entry cleared its output although it failed.
  void* file = &file;
  void* stream = &stream;
  int32_t written = 7;
  kqAVIFileInit();
  EXPECT_EQ(kqAVIFileOpen(&file, "film.avi", 0, nullptr), DDLG_AVIERR_UNSUPPORTED);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(kqAVIFileInfo(nullptr, nullptr, 0), DDLG_AVIERR_UNSUPPORTED);
  EXPECT_EQ(kqAVIFileCreateStream(nullptr, &stream, nullptr), DDLG_AVIERR_UNSUPPORTED);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(kqAVIStreamSetFormat(nullptr, 0, nullptr, 0), DDLG_AVIERR_UNSUPPORTED);
  EXPECT_EQ(kqAVIMakeCompressedStream(&stream, nullptr, nullptr, nullptr), DDLG_AVIERR_UNSUPPORTED);
  EXPECT_EQ(kqAVIStreamWrite(nullptr, 0, 1, nullptr, 0, 0, &written, nullptr), DDLG_AVIERR_UNSUPPORTED);
  EXPECT_EQ(written, 0);
  // The release entries return a count of remaining references, not an error code, so 0 is the
  // answer for nothing held.
  EXPECT_EQ(kqAVIStreamRelease(nullptr), 0u);
  EXPECT_EQ(kqAVIFileRelease(nullptr), 0u);
  EXPECT_EQ(kqICCompressorChoose(nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
  kqICCompressorFree(nullptr);
  kqAVIFileExit();
}

}  // namespace

namespace {

// In a child process, so that the library's second frame (this test links
// the same code) never meets the first one's dialogs.
TEST(DesignDlgLibrary, LoadsByItsProgramNameAndBindsEveryEntry) {
  // The exit code names the step that failed: 2 for loading, 3 for a name that does not resolve, 4
  // for unloading. std::_Exit skips static destructors and exit handlers, so the child's cleanup
  // cannot change the result.
  EXPECT_EXIT(
      {
        plat::LibHandle h = plat::LoadLibrary("designdlg.dll");
        if (!h) std::_Exit(2);
        for (const char* e : {DESIGNDLG_ENTRY_NAMES, DESIGNDLG_SHEET_ENTRY_NAMES})
          if (!plat::GetProcAddress(h, e)) std::_Exit(3);
        std::_Exit(plat::FreeLibrary(h) ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
