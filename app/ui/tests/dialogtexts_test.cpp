// The main program's own dialogs, as the menus open them, show Czech texts
// only: every caption, label, button, list item and hint of each form is
// read and a German or English word, or a letter Czech does not have,
// fails the walk with the form and the text.
#include "app/ui/tests/qt_app.h"

#include "app/ui/crtwindow.h"
#include "app/ui/dbeditor.h"
#include "app/ui/editdatadlg.h"
#include "app/ui/frmmodule.h"
#include "app/ui/frmpilot.h"
#include "app/ui/frmtxtsearch.h"
#include "app/ui/frmtxtstyle.h"
#include "app/ui/infodlg.h"
#include "app/ui/colordlg.h"
#include "app/ui/objectsdlg.h"
#include "app/ui/objecttree.h"
#include "app/ui/optionsdlg.h"
#include "app/ui/propertiesdlg.h"
#include "app/ui/statebar.h"
#include "app/ui/zonedlgs.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "platform/sys/paths.h"
#include "platform/qtui/translations.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/czechtexts.h"
#include "testing/tempdir.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// Words of the main program's own English and German that elsewhere may be
// a user's ("set" of a shading, "element" of a catalogue): its dialogs show
// them only in the texts written with them (Written).
const std::set<std::string> kStrayWords = {"set",  "element", "entit", "entity",   "entita", "plot", "eg",
                                           "aspekt", "size",   "type",  "date",     "modified", "kind", "drive"};
// Texts of the forms as they are written: the drawing properties' layer
// column "Element", the element page's "ELEMENT:", the text style's
// "Aspekt:" and the identifiers the objects dialog shows (its records' and
// kinds' class names, the property types' names).
const std::set<QString>& Written() {
  static const std::set<QString> texts = [] {
    std::set<QString> t = {QString::fromUtf8("Element"), QString::fromUtf8("ELEMENT:"), QString::fromUtf8("Aspekt:")};
    for (int code = 1; code <= 37; ++code) t.insert(EntityClassName(code));
    for (int code : {-4, -3, -2}) t.insert(QString::fromStdString(ObjectKindName(code)));
    for (int kind = 0; kind <= 8; ++kind) t.insert(AttributeClassName(kind));
    for (int type = 1; type <= kPropTypes; ++type) t.insert(PropertyTypeHint(type));
    return t;
  }();
  return texts;
}

int Silent(const std::string&, const std::string&, unsigned) { return plat::IDOK; }

class DialogTextsTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    if (HasFatalFailure()) return;
    // The program's own messages, as the build ships them.
    MsgFileFree();
    ASSERT_TRUE(MsgFileLoad(Str255(plat::ProgramFolder() + kMsgFileName)));
    ASSERT_TRUE(PaletteAlloc());
    PaletteSetDefault(*Palette);
    TestQtApp();
    old_ = plat::SetMessageBoxHandler(Silent);
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(old_);
    PaletteFree();
    DrawingDbTest::TearDown();
  }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(DialogTextsTest, EveryFormOfTheMenusShowsCzechTextsOnly) {
  const struct {
    const char* name;
    std::function<QWidget*()> make;
  } forms[] = {
      {"TFOptions", [] { return new TFOptions; }},
      {"TDlgVelmarInfo", [] { return new TDlgVelmarInfo; }},
      {"TDlgSelectColor", [] { return new TDlgSelectColor; }},
      {"TFrmTextStyle", [] { return new TFrmTextStyle; }},
      {"TFrmTxtSearch", [] { return new TFrmTxtSearch; }},
      {"TFrmNeueZone", [] { return new TFrmNeueZone; }},
      {"TFZoneEdit", [] { return new TFZoneEdit; }},
      {"TFProperties", [] { return new TFProperties; }},
      {"TDlgObjects", [] { return new TDlgObjects; }},
      {"TDlgEditData", [] { return new TDlgEditData; }},
      {"TFDBEditor 1", [] { return new TFDBEditor(1); }},
      {"TFDBEditor 2", [] { return new TFDBEditor(2); }},
      {"TFormModule", [] { return new TFormModule(""); }},
      {"TStartDialog", [] { return new TStartDialog; }},
      {"TStartDialog new", [] { return new TStartDialog(nullptr, true); }},
      {"TDlgCrtWindow", [] { return new TDlgCrtWindow; }},
  };
  for (const auto& f : forms) {
    std::unique_ptr<QWidget> w(f.make());
    w->show();
    QApplication::processEvents();
    // A form the walk reads nothing from would pass unseen.
    EXPECT_GE(czech_texts::ShownTexts(w.get()).size(), 2) << f.name;
    const QStringList foreign = czech_texts::ForeignTexts(w.get(), kStrayWords, Written());
    EXPECT_TRUE(foreign.isEmpty()) << f.name << ": " << foreign.join(" | ").toStdString();
    w->hide();
  }
}

namespace {
// The texts of every label of the widget.
QStringList Labels(const QWidget& w) {
  QStringList out;
  for (const QLabel* l : w.findChildren<QLabel*>()) out << l->text();
  return out;
}
}  // namespace

// The texts the bars and forms are written with, read from the widgets that
// show them: the state bar's captions and its "no set" text (64915), the
// drawing properties' layer column (3105), the text style's aspect label,
// the element database page's labels with the blank before the colon where
// they are written so.
TEST_F(DialogTextsTest, TheBarsAndFormsShowTheirTextsAsWritten) {
  TStateBar bar(nullptr, [](int16_t) {});
  TFProperties properties;
  const struct {
    const char* where;
    std::function<QString()> shown;
    const char* text;
  } cases[] = {
      {"state bar, layer field", [&] { return bar.Field(0)->text(); }, "Fólie"},
      {"state bar, set field", [&] { return bar.Field(3)->text(); }, "Set"},
      {"state bar, no set (64915)",
       [&] {
         bar.SetSetText("x");
         bar.SetSetText("");
         return bar.Field(3)->text();
       },
       "Žádný set"},
      {"drawing properties, layer column 3105", [&] { return properties.SGLayer->horizontalHeaderItem(3)->text(); },
       "Element"},
      {"drawing properties, layer column 3102", [&] { return properties.SGLayer->horizontalHeaderItem(0)->text(); },
       "Jméno"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown().toStdString(), c.text) << c.where;

  TFrmTextStyle style;
  TFDBEditor window(0), door(1), jamb(2), wall(3);
  const struct {
    const char* where;
    const QWidget* form;
    std::vector<const char*> labels;
  } forms[] = {
      {"text style", &style, {"Aspekt:", "Typ písma:", "Velikost:"}},
      {"element page, window",
       &window,
       {"ELEMENT:", "Jméno: ", "Definice: ", "Šířka : ", "Výška : ", "3D symbol :", "Symbol otvoru:", "2D symbol:",
        "Symbol řezu: ", "Popis: "}},
      {"element page, door",
       &door,
       {"ELEMENT:", "TYP : ", "Šířka : ", "Výška : ", "3D symbol : ", "Symbol otvoru: ", "2D symbol: ",
        "Symbol řezu: "}},
      {"element page, jamb", &jamb, {"ELEMENT:", "Hloubka ostění: ", "Název symbolu: "}},
      {"element page, wall",
       &wall,
       {"ELEMENT:", "Definice: ", "Typ: ", "DIN276:", "Tloušťka stěny: ", "2D symbol:", "Šrafura:",
        "Faktor šrafury: "}},
  };
  for (const auto& f : forms) {
    const QStringList shown = Labels(*f.form);
    for (const char* text : f.labels)
      EXPECT_TRUE(shown.contains(QString::fromUtf8(text)))
          << f.where << ": \"" << text << "\" in " << shown.join(" | ").toStdString();
  }
}

// The folders a file dialog shows are the user's names ("edit", "view" in a
// path are no English of the program); its own texts are still judged.
TEST_F(DialogTextsTest, AFileDialogsFoldersAreNotItsTexts) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "edit-view" / "found";
  std::filesystem::create_directories(folder);
  QFileDialog d(nullptr, QString::fromUtf8("Otev\u0159\u00edt v\u00fdkres"), QString::fromStdString(folder.string()),
                QString::fromUtf8("V\u00fdkresy (*.VX6)"));
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.show();
  QApplication::processEvents();
  // The folder is shown: the test would see nothing otherwise.
  bool shown = false;
  for (const QComboBox* c : d.findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) shown = shown || c->itemText(i).contains("edit-view");
  EXPECT_TRUE(shown);
  for (const QString& wrong : czech_texts::ForeignTexts(&d))
    EXPECT_FALSE(wrong.contains("edit-view")) << wrong.toStdString();
  EXPECT_TRUE(czech_texts::ShownTexts(&d).contains(QString::fromUtf8("V\u00fdkresy (*.VX6)")));
  d.setWindowTitle("Select drawing");
  EXPECT_FALSE(czech_texts::ForeignTexts(&d).filter("Select drawing").isEmpty());
  d.hide();
  std::filesystem::remove_all(folder.parent_path());
}

// The walk fails on each word a Czech architect found stray in the
// windows: planted one by one in a label, each is caught.
TEST_F(DialogTextsTest, TheWalkFailsOnEveryStrayWordPlanted) {
  const char* planted[] = {
      "Folder", "Drawing", "Layer", "Symbole", "TEntityWall", "TAttributInt", "LayerList", "EG", "F1 Plot",
      "S6 Set", "Nový element", "Upravit element", "879 ploch z 149 entit", "1 entita bez ploch",
      "KOTOVANI", "KRESLENI", "Kostenermittlung", "Materialbereich", "Eigenschaft", "Sortiert"};
  for (const char* text : planted) {
    QWidget w;
    w.setWindowTitle(QString::fromUtf8("Zkouška"));
    new QLabel(QString::fromUtf8(text), &w);
    EXPECT_FALSE(czech_texts::ForeignTexts(&w, kStrayWords).isEmpty()) << text;
  }
  // What they became reads as Czech, and so do the written labels with a
  // blank before their colon and the preview's "Bitmapu".
  for (const char* text : {"1NP", "F1 Tisk", "S6 Sada", "Nový prvek", "879 ploch z 149 prvků",
                           "Kóty a měření", "Odhad nákladů", "Stěna", "Hladiny", "Výkres", "Symboly",
                           "Základní typ :", "Šířka :", "Typ :", "Popis :", "TYP : ", "Uložit jako Bitmapu",
                           "Fólie"}) {
    QWidget w;
    w.setWindowTitle(QString::fromUtf8("Zkouška"));
    new QLabel(QString::fromUtf8(text), &w);
    EXPECT_TRUE(czech_texts::ForeignTexts(&w, kStrayWords).isEmpty()) << text;
  }
}

// Nástroje > Objekty výkresu on a drawing with a line, a circle, a wall and
// a symbol, its tree expanded: every node is read; the root and the groups
// are Czech, each record's node is its class name, the identifier the
// record's properties name too; an English word planted in a node fails
// the walk.
TEST_F(DialogTextsTest, TheObjectTreeExpandedNamesItsGroupsInCzechAndItsRecordsByClass) {
  ASSERT_EQ(Open("Objekty"), kDwgOk);
  for (int kind : {1, 2, 32}) {
    TEntRec e;
    EntInit(e, int16_t(kind));
    if (kind == 1) e.lin.pt2 = {100, 0, 0};
    if (kind == 2) e.arc.Radius = 50;
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer())) << kind;
  }
  TSymRec sym;
  ASSERT_TRUE(SymAppend(Str255("OKNO"), sym));
  TDlgObjects d;
  d.show();
  d.TreeView1->expandAll();
  QApplication::processEvents();
  const QStringList shown = czech_texts::ShownTexts(&d);
  for (const char* node : {"Výkres", "Hladiny", "Symboly", "TEntityLine", "TEntityCircle", "TEntityWall", "OKNO"})
    EXPECT_TRUE(shown.contains(QString::fromUtf8(node))) << node << ": " << shown.join(", ").toStdString();
  const QStringList foreign = czech_texts::ForeignTexts(&d, kStrayWords, Written());
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join(" | ").toStdString();
  QTreeWidgetItem* wall = d.TreeView1->findItems(QString::fromUtf8("TEntityWall"), Qt::MatchRecursive).value(0);
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->parent() && wall->parent()->isExpanded());
  wall->setText(0, "Drawing");
  EXPECT_FALSE(czech_texts::ForeignTexts(&d, kStrayWords, Written()).filter("Drawing").isEmpty());
  d.hide();
}

namespace {
// A file dialog in detail view on the folder, its rows read once the folder
// is loaded (three seconds at most).
QStringList FolderRowsShown(QFileDialog& d, const QString& folder) {
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setViewMode(QFileDialog::Detail);
  d.setDirectory(folder);
  d.show();
  QElapsedTimer clock;
  clock.start();
  QStringList texts;
  while (clock.elapsed() < 3000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    texts = czech_texts::ShownTexts(&d);
    if (texts.contains(QString::fromUtf8("Složka")) || texts.contains("Folder")) break;
  }
  return texts;
}
}  // namespace

// The file dialogs' columns are read: a folder's type says "Složka", and
// without the program's translations the toolkit's "Folder" fails the walk.
TEST_F(DialogTextsTest, TheFileDialogsColumnsAreReadAndCzech) {
  ASSERT_TRUE(QtTranslationsInstall());
  TestTempDir dir("columns");
  std::filesystem::create_directories(dir.file("P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"));
  dir.write("plan.VX6", "x");
  {
    QFileDialog d(nullptr, QString::fromUtf8("Otevřít výkres"), QString(), QString::fromUtf8("Výkresy (*.VX6)"));
    const QStringList texts = FolderRowsShown(d, QString::fromStdString(dir.path()));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Složka"))) << texts.join(", ").toStdString();
    const QStringList foreign = czech_texts::ForeignTexts(&d, kStrayWords);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(" | ").toStdString();
    // The user's names are not judged: the folder's name is not among the texts.
    EXPECT_FALSE(texts.join("|").contains("plan.VX6")) << texts.join(", ").toStdString();
  }
  QtTranslationsRemove();
  TestTempDir other("columns");
  std::filesystem::create_directories(other.file("sub"));
  QFileDialog d(nullptr, QString::fromUtf8("Otevřít výkres"), QString(), QString::fromUtf8("Výkresy (*.VX6)"));
  FolderRowsShown(d, QString::fromStdString(other.path()));
  EXPECT_FALSE(czech_texts::ForeignTexts(&d, kStrayWords).filter("Folder").isEmpty());
}

// The function keys' labels are the message's first eight characters: each
// key named here says a whole word there (they read "Oříznou", "Vyříznu",
// "Jedna b.", "Volný fo", "Plot", "Set").
TEST_F(DialogTextsTest, KeyLabelsAreWholeWords) {
  const struct {
    int16_t msg;
    const char* label;
  } keys[] = {{3644, "Oříznout"}, {3952, "Výřez"}, {3736, "Výřezy"}, {4623, "Barva"}, {3490, "Volný"},
              {3390, "Tisk"},     {3248, "Tisk"},  {4702, "Sada"},   {8595, "Sada"},  {3268, "Hladiny"},
              {3415, "Cíl"},      {4550, "Všechny"}, {4493, "Hladiny"}, {3498, "Hladiny"}};
  for (const auto& k : keys) {
    Str255 t;
    GetMsgText16(k.msg, t, 255);
    const std::string text = plat::OemToUtf8(t.str());
    std::string label = plat::OemToUtf8(t.str().substr(0, 8));
    while (!label.empty() && label.back() == ' ') label.pop_back();
    EXPECT_EQ(label, k.label) << k.msg << ": \"" << text << "\"";
    // The hint starts at the tenth character, after a blank.
    EXPECT_TRUE(t.str().size() > 9 && t.str()[8] == ' ' && t.str()[9] != ' ') << k.msg << ": \"" << text << "\"";
  }
}

}  // namespace
