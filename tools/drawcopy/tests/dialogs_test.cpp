// The dialogs in an offscreen session: checks before a run, a run with its
// progress, the settings dialog with the source's layers, the registry
// store, and the error log shown by a stand-in viewer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "libs/drawdir/tests/dwgimage.h"
#include "platform/registry/registry.h"
#include "tools/drawcopy/tests/testsupport.h"
#include "tools/drawcopy/ui/copydialogs.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"
#include "testing/waituntil.h"

namespace fs = std::filesystem;
using namespace drawcopy;

namespace {

QApplication& App() { return *TestApp(); }

// Boxes are recorded, questions answered as told, pickers give what is queued.
struct StandInHost : DialogHost {
  // Notices and questions share this one list, so an index counts both kinds.
  std::vector<std::string> notes;
  bool answer = true;
  std::vector<QString> picks;
  void Notify(QWidget*, const QString& text, bool) override { notes.push_back(text.toStdString()); }
  bool Ask(QWidget*, const QString& text) override {
    notes.push_back(text.toStdString());
    return answer;
  }
  // Takes the queued paths first in, first out. An empty queue gives a null string, which stands
  // for a picker closed without a choice.
  QString PickFile(QWidget*, bool, const QString&, const QString&) override {
    if (picks.empty()) return {};
    QString p = picks.front();
    picks.erase(picks.begin());
    return p;
  }
};


class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // A folder of its own.
    std::string made = (fs::temp_directory_path() / "dcd-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer, and the name is copied to dir only afterwards.
    ASSERT_NE(mkdtemp(made.data()), nullptr) << made;
    dir = made;
    // Set before the test body makes its first dialog, so settings looked up through this variable
    // land in the test's folder and not in the user's own configuration.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::vector<uint8_t> img = MakeDrawing();
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before a test opens them.
    for (const char* n : {"plan.vx6", "proto.vx6"})
      std::ofstream(dir / n, std::ios::binary).write(reinterpret_cast<const char*>(img.data()), img.size());
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const char* n) const { return (dir / n).string(); }

  fs::path dir;
  const MessageTable& table = Messages();
  StandInHost host;
};

}  // namespace

// Every call below stops at one check and leaves exactly one note, so the six notes map one to one
// to the six calls. Fields are filled step by step, and each step gets past the check that stopped
// the one before.
TEST_F(Dialogs, ChecksBeforeARun) {
  CWdrwcopyDlg dlg(table, host);
  dlg.Start();
  dlg.source()->setText(QString::fromStdString(P("plan.vx6")));
  dlg.Start();
  { std::ofstream(dir / "old.vx6") << "x"; }
  // Typed without an extension: the note names old.vx6, so the existence check runs on the
  // completed name.
  dlg.target()->setText(QString::fromStdString(P("old")));
  dlg.Start();
  dlg.target()->setText(QString::fromStdString(P("none/new.vx6")));
  dlg.Start();
  // The target still names a file in a missing folder, yet the note expected here is about the
  // source: the source is looked for before the target's folder.
  dlg.source()->setText(QString::fromStdString(P("none.vx6")));
  dlg.Start();
  // The extension is checked when the target is browsed for, before any picker opens. The note
  // quotes just the extension, TXT.
  dlg.source()->setText(QString::fromStdString(P("PLAN.TXT")));
  dlg.BrowseTarget();
  ASSERT_EQ(host.notes.size(), 6u);
  EXPECT_EQ(host.notes[0], "Prosím vyberte zdrojový soubor!");
  EXPECT_EQ(host.notes[1], "Prosím vyberte cílový soubor!");
  EXPECT_EQ(host.notes[2], P("old.vx6") + " : Soubor již existuje!\nProsím zadejte nové jméno.");
  EXPECT_EQ(host.notes[3], P("none/new.vx6") + " : Cesta nebyla nalezena!");
  EXPECT_EQ(host.notes[4], P("none.vx6") + " : Soubor nebyl nalezen!");
  EXPECT_EQ(host.notes[5], "TXT : Chybná přípona souboru!");
  EXPECT_EQ(ReadText(dir / "old.vx6"), "x");
}

TEST_F(Dialogs, ARunWithSettingsAndTheStoredValues) {
  {
    // The inner scope destroys this dialog before the store is read, so the later checks see what
    // was saved and not live state.
    CWdrwcopyDlg dlg(table, host);
    dlg.source()->setText(QString::fromStdString(P("plan.vx6")));
    // The settings dialog lists the layers of the source named in the settings. Text typed into
    // the main dialog's field is not relied on here, so the path is set in both places.
    dlg.settings().source = P("plan.vx6");
    COptionDlg opt(dlg.settings(), host);
    ASSERT_EQ(opt.layers()->count(), 2);
    EXPECT_EQ(opt.layers()->itemText(1).toStdString(), "WALLS");
    opt.prototype()->setText(QString::fromStdString(P("proto.vx6")));
    opt.allFaults()->setChecked(true);
    opt.flagBox(1)->setChecked(true);
    // Accepting writes into the settings object the dialog was given, which is the main dialog's
    // own. The "all faults" button gives level 9, and box 1 sets bit 1, so flags become 1 << 1 =
    // 2.
    opt.accept();
    EXPECT_EQ(dlg.settings().level, 9);
    EXPECT_EQ(dlg.settings().flags, 2);
    EXPECT_EQ(dlg.settings().prototype, P("proto.vx6"));

    dlg.target()->setText(QString::fromStdString(P("b")));
    dlg.Start();
    // The streamed part is evaluated only when the check fails, so notes[0] is not read from an
    // empty list.
    EXPECT_TRUE(host.notes.empty()) << host.notes[0];
    EXPECT_TRUE(fs::exists(dir / "b.vx6"));
    const std::string progress = dlg.progress()->toPlainText().toStdString();
    // rfind with start position 0 can match only at the beginning, so this tests that the progress
    // text starts with the version line.
    EXPECT_EQ(progress.rfind("drawcopy verze 3.4", 0), 0u) << progress;
    EXPECT_NE(progress.find("Fólie : WALLS..."), std::string::npos) << progress;
    EXPECT_NE(progress.find("A je to hotovo."), std::string::npos) << progress;
    EXPECT_TRUE(dlg.startButton()->isEnabled());
    dlg.accept();
    EXPECT_EQ(host.notes.back(), "Přejete si program ukončit?");
  }
  // Reads the values by name rather than through CopySettings, which pins down the stored names
  // and numbers themselves.
  plat::Registry r(plat::HKEY_CURRENT_USER);
  ASSERT_TRUE(r.OpenKeyReadOnly(CopySettings::kKey));
  EXPECT_EQ(r.ReadInteger("WarningLevel"), 9);
  EXPECT_EQ(r.ReadInteger("Flags"), 2);
  CWdrwcopyDlg again(table, host);
  EXPECT_EQ(again.source()->text().toStdString(), P("plan.vx6"));
  // The target is stored as typed, "b", although the run wrote b.vx6.
  EXPECT_EQ(again.target()->text().toStdString(), P("b"));
  EXPECT_EQ(again.settings().prototype, P("proto.vx6"));
  // Esc stores nothing.
  again.settings().level = 5;
  again.reject();
  CopySettings s;
  // A fresh object loads from the store: it would show 5 if reject had saved the changed level.
  s.Load();
  EXPECT_EQ(s.level, 9);
}

// The settings dialog's two labels of layers and the -c question before
// a layer as the documented dialog gives them: "fólie", and the name and
// the question joined by " : ".
// A prototype path beyond 80 characters is kept whole: it was cut to
// another name, and the run refused that.
TEST_F(Dialogs, APrototypeOfALongPathIsKeptWhole) {
  const fs::path deep = dir / std::string(90, 'p');
  fs::create_directory(deep);
  fs::copy_file(dir / "proto.vx6", deep / "proto.vx6");
  const std::string proto = (deep / "proto.vx6").string();
  // The two separators, the 90-letter folder and the nine characters of proto.vx6 already make
  // 101, so the path is beyond 80 whatever the temporary folder is called.
  ASSERT_GT(proto.size(), 100u);
  CWdrwcopyDlg dlg(table, host);
  dlg.settings().source = P("plan.vx6");
  COptionDlg opt(dlg.settings(), host);
  opt.prototype()->setText(QString::fromStdString(proto));
  EXPECT_EQ(opt.prototype()->text().toStdString(), proto);
  opt.accept();
  EXPECT_TRUE(host.notes.empty()) << host.notes[0];
  EXPECT_EQ(dlg.settings().prototype, proto);
  // A second dialog shows that the long path also survives the way back from the settings into the
  // field.
  COptionDlg again(dlg.settings(), host);
  EXPECT_EQ(again.prototype()->text().toStdString(), proto);
}

TEST_F(Dialogs, TheLayerTextsAsDocumented) {
  CWdrwcopyDlg dlg(table, host);
  dlg.settings().source = P("plan.vx6");
  {
    COptionDlg opt(dlg.settings(), host);
    EXPECT_EQ(opt.flagBox(0)->text().toStdString(), "&Potvrdit každou fólii");
    QStringList labels;
    for (const QLabel* l : opt.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("Kopírovat pouze tyto &fólie:"))) << labels.join("|").toStdString();
  }
  dlg.settings().flags = 1;  // -c
  dlg.source()->setText(QString::fromStdString(P("plan.vx6")));
  dlg.target()->setText(QString::fromStdString(P("asked")));
  // Refusing the question skips the layer without stopping the run earlier: the progress shows the
  // source being opened but has no line for WALLS.
  host.answer = false;
  dlg.Start();
  ASSERT_FALSE(host.notes.empty());
  EXPECT_EQ(host.notes[0], "WALLS : Kopírovat fólii? ");
  const std::string progress = dlg.progress()->toPlainText().toStdString();
  EXPECT_NE(progress.find("otevírám soubor : " + P("plan.vx6")), std::string::npos) << progress;
  EXPECT_EQ(progress.find("Fólie : WALLS"), std::string::npos) << progress;
}

TEST_F(Dialogs, AFatalRunEndsTheDialog) {
  CWdrwcopyDlg dlg(table, host);
  dlg.settings().prototype = P("proto.vx6");
  dlg.source()->setText(QString::fromStdString(P("plan.vx6")));
  // The version is taken from the last digit of the target's extension, and 7 is not one of 3, 5
  // or 6.
  dlg.target()->setText(QString::fromStdString(P("b.vx7")));
  dlg.Start();
  EXPECT_EQ(dlg.fatal(), kFatalVersion);
  ASSERT_EQ(host.notes.size(), 2u);
  // The box says why: the target's extension names no version.
  EXPECT_EQ(host.notes[0], "Konflikt verzí!\n" + P("b.vx7") + ": přípona cíle neurčuje verzi (musí končit číslicí 3, 5 nebo 6)");
  EXPECT_EQ(host.notes[1], "Program bude ukončen!");
  EXPECT_FALSE(fs::exists(dir / "b.vx7"));
}

TEST_F(Dialogs, TheErrorLogGoesToTheViewerAsOneArgument) {
  const fs::path viewer = dir / "viewer.sh";
  {
    std::ofstream v(viewer);
    // The script records its argument count and first argument as "count|argument". A path split
    // at its spaces would give a count above 1, and one expanded by a shell would no longer match
    // the log's name.
    v << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << (dir / "seen").string() << "\"\n";
  }
  // The scope above has closed the stream, so the script is fully written and no longer open for
  // writing when it is started.
  chmod(viewer.c_str(), 0755);
  const std::string log = P("Příliš žluťoučký kůň; echo $(id).err");
  { std::ofstream(log) << "x"; }
  CWdrwcopyDlg dlg(table, host, viewer.string());
  host.picks.push_back(QString::fromStdString(log));
  dlg.ErrorList();
  // The viewer is a process of its own and may still be running when ErrorList returns. The
  // comparison is repeated afterwards so that a failed wait shows what was actually written.
  WaitUntil([&] { return ReadText(dir / "seen") == "1|" + log; });
  EXPECT_EQ(ReadText(dir / "seen"), "1|" + log);
}

// The window menu ends with a separator and the about item, which opens the
// about box modally; its OK closes it and the main dialog goes on.
TEST_F(Dialogs, TheAboutBoxFromTheWindowMenu) {
  CWdrwcopyDlg dlg(table, host);
  ASSERT_NE(dlg.windowMenuButton(), nullptr);
  EXPECT_EQ(dlg.windowMenuButton()->menu(), dlg.windowMenu());
  ASSERT_NE(dlg.aboutAction(), nullptr);
  const QList<QAction*> items = dlg.windowMenu()->actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items.back(), dlg.aboutAction());
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(dlg.aboutAction()->text().toStdString(), "&Info o drawcopy...");

  // The button with the program icon opens the menu.
  bool popped = false;
  // The click below stays in the menu's own event loop until the menu closes. The zero timer is
  // therefore queued first and fires inside that loop, where it looks at the popup and closes it.
  QTimer::singleShot(0, [&] {
    popped = QApplication::activePopupWidget() == dlg.windowMenu();
    dlg.windowMenu()->close();
  });
  dlg.windowMenuButton()->click();
  EXPECT_TRUE(popped);

  std::string caption, line;
  bool hadOk = false;
  // Triggering the action blocks in the modal box in the same way, so the box is inspected and
  // closed from a timer queued beforehand.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    if (!box) return;
    caption = box->windowTitle().toStdString();
    line = box->versionLine()->text().toStdString();
    for (QPushButton* b : box->findChildren<QPushButton*>())
      if (b->text() == "OK" || b->text() == "&OK") {
        hadOk = true;
        b->click();
      }
    // Without an OK button the box is still closed, so the test fails on hadOk instead of hanging.
    if (!hadOk) box->reject();
  });
  dlg.aboutAction()->trigger();
  EXPECT_EQ(caption, "Info o drawcopy");
  EXPECT_EQ(line, "drawcopy, verze 3.0");
  EXPECT_TRUE(hadOk);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(host.notes.empty());
}

// Every dialog of the copy tool, its window menu, the filters of its file
// pickers and its boxes before a run are Czech.
TEST_F(Dialogs, EveryDialogShowsCzechTexts) {
  struct FilterHost : StandInHost {
    QStringList filters;
    QString PickFile(QWidget* w, bool save, const QString& folder, const QString& filter) override {
      filters << filter;
      // The queue stays empty in this test, so every picker acts as cancelled and only its filter
      // is kept.
      return StandInHost::PickFile(w, save, folder, filter);
    }
  } picks;
  const std::set<std::string> foreignHere = {"version", "message", "drawing", "drawings", "symbols", "layer"};
  CWdrwcopyDlg dlg(table, picks);
  QStringList foreign = czech_texts::ForeignTexts(&dlg, foreignHere);
  for (const QAction* a : dlg.windowMenu()->actions()) {
    const QString why = czech_texts::WhyForeign(a->text(), foreignHere);
    if (!why.isEmpty()) foreign << "nabídka okna: \"" + a->text() + "\" (" + why + ")";
  }
  dlg.settings().source = P("plan.vx6");
  COptionDlg options(dlg.settings(), picks);
  foreign << czech_texts::ForeignTexts(&options, foreignHere);
  CAboutDlg about;
  foreign << czech_texts::ForeignTexts(&about, foreignHere);
  dlg.BrowseSource();
  // Browsing for the target checks the source's extension first, so a valid source is needed for
  // the picker to open.
  dlg.source()->setText(QString::fromStdString(P("plan.vx6")));
  dlg.BrowseTarget();
  dlg.ErrorList();
  for (QPushButton* b : options.findChildren<QPushButton*>())
    if (b->text().startsWith("&V")) b->click();  // the prototype's picker
  // An empty source makes Start stop with a notice, which gives the check of box texts something
  // to read.
  dlg.source()->clear();
  dlg.Start();
  // One filter each from the source, target, error log and prototype pickers. The count keeps the
  // loop below from passing just because a picker never opened.
  EXPECT_EQ(picks.filters.size(), 4);
  EXPECT_FALSE(picks.notes.empty());
  for (const QString& f : picks.filters) {
    const QString why = czech_texts::WhyForeign(f, foreignHere);
    if (!why.isEmpty()) foreign << "filtr: \"" + f + "\" (" + why + ")";
  }
  for (const std::string& n : picks.notes) {
    const QString why = czech_texts::WhyForeign(QString::fromStdString(n), foreignHere);
    if (!why.isEmpty()) foreign << "okno hlášení: \"" + QString::fromStdString(n) + "\" (" + why + ")";
  }
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}
