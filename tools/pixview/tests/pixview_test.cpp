// The picture viewer: its pictures, the placement store and the window.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QApplication>
#include <QMenuBar>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/ui/tests/qt_app.h"
#include "kernel/base/instance.h"
#include "pictures/pof/pof.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"
#include "testing/typedfilename.h"
#include "tools/pixview/core/pixargs.h"
#include "tools/pixview/core/viewerpicture.h"
#include "tools/pixview/ui/fmain.h"
#include "tools/pixview/ui/winstore.h"

namespace {

// A palette POF of w x h: palette entry i is (i, 255 - i, 128), pixel (x, y)
// takes index (x * 16 + y * 4) & 255.
std::string MakePof(const std::string& path, int w, int h) {
  std::string data;
  data += char(w & 255);
  data += char(w >> 8);
  data += char(h & 255);
  data += char(h >> 8);
  for (int i = 0; i < 256; ++i) {
    data += char(i);
    data += char(255 - i);
    data += char(128);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data += char((x * 16 + y * 4) & 255);
  std::ofstream(std::filesystem::path(path), std::ios::binary) << data;
  return path;
}

class Pixview : public ::testing::Test {
 protected:
  TestTempDir tmp{"adpixview"};
  std::string saved;
  bool had = false;
  void SetUp() override {
    TestQtApp();
    if (const char* x = getenv("XDG_CONFIG_HOME")) had = true, saved = x;
    setenv("XDG_CONFIG_HOME", (tmp.dir() + "xdg").c_str(), 1);
  }
  void TearDown() override {
    if (had) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
};

}  // namespace

TEST_F(Pixview, PicturesLoadAndSaveAsBitmaps) {
  const std::string pof = MakePof(tmp.dir() + "Příliš žluťoučký kůň.pof", 5, 3);
  image::TRaster r;
  ASSERT_EQ(pixview::LoadViewerPicture(pof, r), image::kOk);
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(r.height, 3);
  uint8_t red, green, blue;
  r.Rgb(2, 1, red, green, blue);
  EXPECT_EQ(red, 36);
  EXPECT_EQ(green, 255 - 36);
  EXPECT_EQ(blue, 128);
  const std::string bmp = pixview::BitmapNameFor(pof);
  EXPECT_EQ(bmp, tmp.dir() + "Příliš žluťoučký kůň.bmp");
  ASSERT_EQ(pixview::SaveViewerBitmap(bmp, r), image::kOk);
  image::TRaster back;
  ASSERT_EQ(pixview::LoadViewerPicture(bmp, back), image::kOk);
  EXPECT_EQ(back.width, 5);
  back.Rgb(2, 1, red, green, blue);
  EXPECT_EQ(red, 36);
  EXPECT_EQ(pixview::LoadedText(pof, r), "Příliš žluťoučký kůň.pof ->  šířka: 5  výška: 3");
  // 1 x 1 loads; a missing, a cut and an unknown file do not.
  ASSERT_EQ(pixview::LoadViewerPicture(MakePof(tmp.dir() + "one.pof", 1, 1), r), image::kOk);
  EXPECT_EQ(r.width, 1);
  EXPECT_EQ(r.height, 1);
  EXPECT_NE(pixview::LoadViewerPicture(tmp.dir() + "none.pof", r), image::kOk);
  std::ofstream(tmp.dir() + "cut.pof", std::ios::binary) << std::string("\x05\x00\x03\x00\x01", 5);
  EXPECT_NE(pixview::LoadViewerPicture(tmp.dir() + "cut.pof", r), image::kOk);
  EXPECT_EQ(pixview::LoadViewerPicture(tmp.dir() + "x.txt", r), image::kUnsupported);
  EXPECT_NE(pixview::SaveViewerBitmap(tmp.dir() + "none/x.bmp", back), image::kOk);
}

TEST_F(Pixview, PlacementThroughTheRegistryAndTheIni) {
  QWidget form;
  form.setObjectName("Okno");
  form.move(40, 50);
  form.resize(300, 200);
  TQXWinStore store(&form);
  EXPECT_EQ(store.Key(), "Okno");
  EXPECT_EQ(store.StoreType(), stINI);
  EXPECT_THROW(store.SetIniFile(""), EWinStore);
  EXPECT_THROW(store.SetKey(""), EWinStore);
  // The ini: position and size in the section of the key.
  store.SetIniFile(tmp.dir() + "okno.ini");
  store.SaveToIni();
  const std::string ini = [&] {
    std::ifstream in(tmp.dir() + "okno.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(ini.find("[Okno]"), std::string::npos);
  EXPECT_NE(ini.find("Left=40"), std::string::npos);
  EXPECT_NE(ini.find(plat::Utf8ToAnsi("Šířka") + "=300"), std::string::npos);
  form.move(0, 0);
  form.resize(100, 100);
  store.LoadFromIni();
  EXPECT_EQ(form.x(), 40);
  EXPECT_EQ(form.width(), 300);
  EXPECT_EQ(form.height(), 200);
  // The registry: a key without values leaves the form where it is.
  store.SetStoreType(stREG);
  EXPECT_EQ(store.Key(), "SOFTWARE\\Tessaron");
  {
    TQXRegistry reg(plat::HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tessaron\\empty", true));
  }
  store.SetKey("SOFTWARE\\Tessaron\\empty");
  EXPECT_EQ(form.x(), 40);
  store.SetKey("SOFTWARE\\Tessaron\\okno");
  form.move(70, 80);
  store.SaveToRegistry();
  // Maximised: only the state is written; the last normal placement stays.
  form.setWindowState(Qt::WindowMaximized);
  store.SaveToRegistry();
  TQXRegistry reg(plat::HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\Tessaron\\okno"));
  EXPECT_EQ(reg.ReadInteger("State"), 2);
  EXPECT_EQ(reg.ReadInteger("Left"), 70);
  EXPECT_EQ(reg.ReadInteger(plat::Utf8ToAnsi("Výška")), 200);
  // Not a form: refused.
  QWidget child(&form);
  EXPECT_THROW(TQXWinStore bad(&child), EWinStore);
  EXPECT_EQ(store.RootKey(), rkCurrentUser);
  store.SetRootKey(rkLocalMachine);
  EXPECT_EQ(store.RootKey(), rkLocalMachine);
}

TEST_F(Pixview, WindowOpensSavesAndKeepsItsPlacement) {
  const std::string pof = MakePof(tmp.dir() + "plán.pof", 64, 48);
  {
    TFMain form;
    EXPECT_EQ(form.windowTitle(), "pixview");
    EXPECT_EQ(form.width(), 620);
    EXPECT_FALSE(form.SaveAs()->isEnabled());
    form.SetStartFile(tmp.dir() + "chybí.pof");
    form.show();
    EXPECT_FALSE(form.SaveAs()->isEnabled());
    EXPECT_EQ(form.StatusText().toStdString(), "Při načítání souboru \"" + tmp.dir() + "chybí.pof\" se vyskytla chyba.");
    form.OpenPictureDlg = [&] { return pof; };
    form.Open()->trigger();
    EXPECT_TRUE(form.SaveAs()->isEnabled());
    EXPECT_EQ(form.StatusText().toStdString(), "plán.pof ->  šířka: 64  výška: 48");
    std::string offered;
    form.SavePictureDlg = [&](const std::string& start) {
      offered = start;
      return start;
    };
    form.SaveAs()->trigger();
    EXPECT_EQ(offered, tmp.dir() + "plán.bmp");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(tmp.dir() + "plán.bmp")));
    EXPECT_EQ(form.StatusText().toStdString(), tmp.dir() + "plán.bmp byl úspěšně uložen.");
    // Cancelling the dialog changes nothing.
    form.SavePictureDlg = [](const std::string&) { return std::string(); };
    form.SaveAs()->trigger();
    EXPECT_EQ(form.StatusText().toStdString(), tmp.dir() + "plán.bmp byl úspěšně uložen.");
    // The saved bitmap opened again, as the user sees it.
    ASSERT_TRUE(form.LoadPicture(tmp.dir() + "plán.bmp"));
    EXPECT_EQ(form.StatusText().toStdString(), "plán.bmp ->  šířka: 64  výška: 48");
    QApplication::processEvents();
    EXPECT_TRUE(testimage::ImageMatchesReference(form.grab().toImage(),
                                                 (std::string(AD_TEST_DATA_DIR) + "/pixview_window.png")));
    form.move(123, 77);
    form.resize(500, 400);
    form.Exit()->trigger();
    EXPECT_FALSE(form.isVisible());  // Konec really closes the window
  }
  // The next run opens where the last one closed.
  TFMain again;
  EXPECT_EQ(again.x(), 123);
  EXPECT_EQ(again.y(), 77);
  EXPECT_EQ(again.width(), 500);
  EXPECT_EQ(again.height(), 400);
}

TEST_F(Pixview, CommandLineConvertsWithoutAWindow) {
  const std::string pof = MakePof(tmp.dir() + "Příliš žluťoučký.pof", 7, 2);
  const std::string out = tmp.dir() + "výstup.bmp";
  const std::string program = plat::ProgramFolder() + "pixview";
  setenv("QT_QPA_PLATFORM", "none-such", 1);  // no display is needed
  int code = -1;
  // Arguments are platform texts (ANSI); the program gets them in UTF-8.
  ASSERT_TRUE(plat::StartProcess(program, {plat::Utf8ToAnsi(pof), "--save-bmp", plat::Utf8ToAnsi(out)}, {}, &code));
  EXPECT_EQ(code, 0);
  image::TRaster r;
  ASSERT_EQ(pixview::LoadViewerPicture(out, r), image::kOk);
  EXPECT_EQ(r.width, 7);
  ASSERT_TRUE(plat::StartProcess(program, {plat::Utf8ToAnsi(tmp.dir() + "chybí.pof"), "--save-bmp", plat::Utf8ToAnsi(out)}, {}, &code));
  EXPECT_EQ(code, 1);
  ASSERT_TRUE(plat::StartProcess(program, {"--help"}, {}, &code));
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(plat::StartProcess(program, {"--save-bmp"}, {}, &code));
  EXPECT_EQ(code, 2);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The save dialog answered as a user answers it: a name typed without an
// extension is saved as a bitmap's, with ".bmp"; any letter of the name
// stays (the file is written under its file-system name).
TEST_F(Pixview, SaveAsGivesATypedNameTheBitmapsExtension) {
  TFMain form;
  for (const std::string typed : {std::string("plán přízemí"), std::string("Příliš žluťoučký кінь")}) {
    typed_file_name::AnswerNextFileDialog(tmp.dir(), typed);
    EXPECT_EQ(form.SavePictureDlg(tmp.dir() + "obrázek.bmp"), tmp.dir() + typed + ".bmp") << typed;
  }
}

// pixview under a file size limit (ulimit -f) below its bitmap: as on a
// full disk, code 1 and its own message, and nothing left beside the
// output (no scratch file, no part of a bitmap).
TEST_F(Pixview, AFileSizeLimitEndsOneAndLeavesNothing) {
  const std::string pof = MakePof(tmp.dir() + "velký.pof", 400, 300);
  const std::string out = tmp.dir() + "výstup.bmp";
  const std::string program = plat::ProgramFolder() + "pixview";
  const std::string cmd = "ulimit -f 50 && QT_QPA_PLATFORM=none-such '" + program + "' '" + pof + "' --save-bmp '" +
                          out + "' 2> '" + tmp.dir() + "err.txt'";
  const int st = std::system(("sh -c \"" + cmd + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(st)) << "pixview ended by a signal";
  EXPECT_EQ(WEXITSTATUS(st), 1);
  std::ifstream in(tmp.dir() + "err.txt");
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(err.find("Při ukládání souboru \"" + out + "\" se vyskytla chyba."), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out)));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out + ".tmp~")));
}

// An option a companion program does not know: code 2 and its Czech usage
// on the error output, no window (there is no display to open one on).
// pixview takes no such option: its first parameter is the picture (below).
TEST_F(Pixview, UnknownOptionsEndTwoWithTheUsageInEveryCompanion) {
  const char* programs[] = {"drawcopy", "projekt", "archdesk-config"};
  for (const char* p : programs) {
    const std::string program = plat::ProgramFolder() + p;
    if (!std::filesystem::exists(program)) {
      ADD_FAILURE() << p << " is not built";
      continue;
    }
    const std::string cmd = "QT_QPA_PLATFORM=none-such '" + program + "' --bogus > /dev/null 2> '" + tmp.dir() +
                            "usage.txt'";
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st)) << p;
    EXPECT_EQ(WEXITSTATUS(st), 2) << p;
    std::ifstream in(tmp.dir() + "usage.txt");
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find(std::string("Použití: ") + p), std::string::npos) << p << ": " << err;
    // The project manager and the station configuration name the option first.
    if (!std::strcmp(p, "projekt") || !std::strcmp(p, "archdesk-config"))
      EXPECT_NE(err.find(std::string(p) + ": neznámá volba --bogus\n"), std::string::npos) << p << ": " << err;
  }
}

// Every parameter but --help, -h and --save-bmp names the picture, one
// that begins with "-" too: the first is opened at start.
TEST_F(Pixview, TheFirstParameterIsThePictureWhateverItBeginsWith) {
  using A = pixview::TPixArgs;
  const struct {
    std::vector<std::string> args;
    A::TAction action;
    const char *file, *out;
  } cases[] = {
      {{}, A::kWindow, "", ""},
      {{"-plan.bmp"}, A::kWindow, "-plan.bmp", ""},
      {{"--bogus"}, A::kWindow, "--bogus", ""},
      {{"-"}, A::kWindow, "-", ""},
      {{"-plan.pof", "--save-bmp", "o.bmp"}, A::kConvert, "-plan.pof", "o.bmp"},
      {{"--save-bmp", "o.bmp", "-plan.pof"}, A::kConvert, "-plan.pof", "o.bmp"},
      {{"-h"}, A::kHelp, "", ""},
      {{"-plan.bmp", "--help"}, A::kHelp, "-plan.bmp", ""},
      {{"--save-bmp"}, A::kUsage, "", ""},
      {{"--save-bmp", "o.bmp"}, A::kUsage, "", "o.bmp"},
      {{"a.bmp", "b.bmp"}, A::kUsage, "a.bmp", ""},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    const A r = pixview::ParsePixArgs(c.args);
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.file, c.file);
    EXPECT_EQ(r.out, c.out);
  }
  // The program itself, in the picture's folder: "-plán.pof" is converted;
  // "-chybí.pof" is not there and gets the loader's own message, code 1.
  const std::string program = plat::ProgramFolder() + "pixview";
  MakePof(tmp.dir() + "-plán.pof", 5, 3);
  const auto run = [&](const std::string& name, std::string& err) {
    const std::string cmd = "cd '" + tmp.dir() + "' && QT_QPA_PLATFORM=none-such '" + program + "' '" + name +
                            "' --save-bmp out.bmp > /dev/null 2> err.txt";
    const int st = std::system(cmd.c_str());
    std::ifstream in(tmp.dir() + "err.txt");
    err.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  std::string err;
  EXPECT_EQ(run("-plán.pof", err), 0) << err;
  image::TRaster r;
  ASSERT_EQ(pixview::LoadViewerPicture(tmp.dir() + "out.bmp", r), image::kOk);
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(run("-chybí.pof", err), 1);
  EXPECT_NE(err.find(pixview::LoadErrorText("-chybí.pof")), std::string::npos) << err;
  EXPECT_EQ(err.find("Použití"), std::string::npos) << err;
  // The window opens it at start: the missing one's message on the status line.
  TFMain form;
  form.SetStartFile(pixview::ParsePixArgs({"-chybí.pof"}).file);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.StatusText().toStdString(), pixview::LoadErrorText("-chybí.pof"));
}

// The window, its menu, its status texts and both file dialogs are Czech;
// the filters name the formats as the user knows them.
TEST_F(Pixview, EveryTextShowsCzech) {
  const std::set<std::string> foreignHere = {"bitmap", "tessaron", "version", "all", "files", "images"};
  TFMain form;
  form.SetStartFile(tmp.dir() + "chybí.pof");
  form.show();
  QApplication::processEvents();
  QStringList foreign = czech_texts::ForeignTexts(&form, foreignHere);
  EXPECT_FALSE(form.StatusText().isEmpty());
  const QString why = czech_texts::WhyForeign(form.StatusText(), foreignHere);
  if (!why.isEmpty()) foreign << "stavový řádek: " + form.StatusText() + " (" + why + ")";
  foreign << czech_texts::ForeignFileDialogTexts("Otevřít", [&] { form.OpenPictureDlg(); }, foreignHere);
  foreign << czech_texts::ForeignFileDialogTexts("Uložit jako", [&] { form.SavePictureDlg(tmp.dir() + "plán.bmp"); },
                                                 foreignHere);
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}
