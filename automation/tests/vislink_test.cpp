// The visualisation program link against a recording stand-in of the
// program: the transfer of a fixture drawing gives the reviewed call log
// (automation/tests/data/vis_transfer.log), and the texture file's table
// and read-back.
#include "automation/vislink.h"
#include "automation/viewparvo.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "shell/dialoghooks.h"
#include "shell/kernelwire.h"
#include "shell/libbindings.h"
#include "automation/tests/qx_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/layers.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "platform/text/numtext.h"

namespace {

// The call log; runs of the same line are written once with their count.
struct TLog {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  std::string Text() const {
    std::string out;
    for (size_t i = 0; i < lines.size();) {
      size_t j = i;
      while (j < lines.size() && lines[j] == lines[i]) ++j;
      // Lines "a", "a", "a", "b" come out as "a x3" and "b". Only neighbours are joined, so the
      // order of calls stays readable.
      out += lines[i] + (j - i > 1 ? " x" + std::to_string(j - i) : "") + "\n";
      i = j;
    }
    return out;
  }
};
// Points at the running test's log_ and is null between tests. The recorders below write through
// it unchecked, so none of them may be called after TearDown.
TLog* gLog = nullptr;
bool gHasScene = false;

// Turns each 16-bit unit into one to three bytes on its own, which suits characters below the
// surrogate range: U+016E becomes C5 AE.
std::string U8(const std::u16string& w) {
  std::string out;
  for (char16_t c : w) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}
std::string Num(double v) { return plat::NumFixed(v, 3); }  // the reviewed log's point

struct TRecObject : TVisObject {
  std::string id;
  std::u16string name;
  std::vector<std::u16string> textures;
  std::vector<TVisObjectPtr> children;
  bool group = false;
  void SetMode(int32_t m) override { gLog->Add(id + ".SetMode " + std::to_string(m)); }
  void SetMatrix(const float m[16]) override {
    // Only elements 3, 7, 11 and 0 reach the log; a change in the other twelve does not show in
    // the reviewed file.
    gLog->Add(id + ".SetMatrix " + Num(m[3]) + " " + Num(m[7]) + " " + Num(m[11]) + " " + Num(m[0]));
  }
  void InsertIntoWorld(bool f) override { gLog->Add(id + ".InsertIntoWorld " + std::to_string(f)); }
  bool IsGroup() override { return group; }
  std::vector<TVisObjectPtr> Children() override { return children; }
  std::u16string Name() override { return name; }
  std::vector<std::u16string> MaterialTextures() override { return textures; }
};

struct TRecMaterial : TVisMaterial {
  std::string id;
  int32_t rgb = 0;
  // The value is kept as well as logged, because Colour() has to give it back; the other setters
  // only log.
  void SetColour(int32_t v) override { rgb = v, gLog->Add(id + ".SetColour " + std::to_string(v)); }
  int32_t Colour() override { return rgb; }
  void SetColourBack(int32_t v) override { gLog->Add(id + ".SetColourBack " + std::to_string(v)); }
  void SetAmbient(float v) override { gLog->Add(id + ".SetAmbient " + Num(v)); }
  void SetDiffuse(float v) override { gLog->Add(id + ".SetDiffuse " + Num(v)); }
  void SetSpecular(float v) override { gLog->Add(id + ".SetSpecular " + Num(v)); }
  void SetTransparency(int32_t v) override { gLog->Add(id + ".SetTransparency " + std::to_string(v)); }
  void SetModel(int32_t v) override { gLog->Add(id + ".SetModel " + std::to_string(v)); }
};

// Objects and groups draw their numbers from the same counter, so an id tells the order of
// creation across both. SetUp sets both counters to 0; without that the ids in the reviewed log
// would depend on which tests ran before.
int gObjects = 0, gMaterials = 0;

struct TRecConstructor : TVisConstructor {
  std::string id;
  bool geometry = false;
  std::u16string name;
  std::u16string texture;
  // Logs the position of the first point but the texture coordinates of the second, so n must be
  // at least 2. It also marks the constructor as having geometry, which Finish asks for; a hole
  // alone does not.
  void AddPolygon(int32_t n, const TVisPoint* p) override {
    geometry = true;
    gLog->Add(id + ".AddPolygon " + std::to_string(n) + " (" + Num(p[0].x) + " " + Num(p[0].y) + " " + Num(p[0].z) +
              " uv " + Num(p[1].u) + " " + Num(p[1].v) + ")");
  }
  void AddHole(int32_t k, int32_t n, const TVisPoint*) override {
    gLog->Add(id + ".AddHole " + std::to_string(k) + " " + std::to_string(n));
  }
  // Only the last texture set is kept, whatever its slot, and Object() passes it on. The cast
  // relies on the material having come from TRecProgram::NewMaterial.
  void SetMaterial(int32_t slot, const TVisMaterialPtr& m, const std::u16string& t) override {
    texture = t;
    gLog->Add(id + ".SetMaterial " + std::to_string(slot) + " " + static_cast<TRecMaterial&>(*m).id + " " + U8(t));
  }
  // A constructor without a polygon answers false and leaves no line, so the ".Finish " lines in
  // the log count exactly the constructors that got geometry.
  bool Finish(const std::u16string& n) override {
    name = n;
    if (geometry) gLog->Add(id + ".Finish " + U8(n));
    return geometry;
  }
  // Takes over the name given to Finish and the last texture, so it has to be called after both
  // are set. Each call makes a new object with a new number.
  TVisObjectPtr Object() override {
    auto o = std::make_shared<TRecObject>();
    o->id = "obj" + std::to_string(++gObjects);
    o->name = name;
    o->textures = {texture};
    gLog->Add(id + ".Object " + o->id);
    return o;
  }
};

struct TRecProgram : TVisProgram {
  int ctors = 0;
  // The comma operator logs first and then yields the answer. With false the caller finds the
  // program not attached yet, and the log shows its Attach next.
  bool IsAttached() override { return gLog->Add("IsAttached"), false; }
  void Attach(uint64_t) override { gLog->Add("Attach"); }
  void SetState(int32_t s) override { gLog->Add("SetState " + std::to_string(s)); }
  bool HasScene() override { return gLog->Add("HasScene"), gHasScene; }
  void DiscardScene() override { gLog->Add("DiscardScene"); }
  bool WantsNewScene() override { return gLog->Add("WantsNewScene"), true; }
  TVisObjectPtr NewScene() override {
    gLog->Add("NewScene");
    auto o = std::make_shared<TRecObject>();
    o->id = "scene";
    return o;
  }
  void MakeCurrent(const TVisObjectPtr&) override { gLog->Add("MakeCurrent"); }
  void SetupValue(int32_t a, int32_t b) override { gLog->Add("SetupValue " + std::to_string(a) + " " + std::to_string(b)); }
  void SetupCommand(int32_t id) override { gLog->Add("SetupCommand " + std::to_string(id)); }
  void SetupLimit(int32_t v) override { gLog->Add("SetupLimit " + std::to_string(v)); }
  void SetupSwitch(int32_t id) override { gLog->Add("SetupSwitch " + std::to_string(id)); }
  TVisMaterialPtr NewMaterial() override {
    auto m = std::make_shared<TRecMaterial>();
    m->id = "mat" + std::to_string(++gMaterials);
    gLog->Add("NewMaterial " + m->id);
    return m;
  }
  TVisConstructorPtr NewConstructor() override {
    auto c = std::make_shared<TRecConstructor>();
    // The numbers start again after c256, so the 258th constructor is c0 once more. 257 is also
    // the size of a texture table, whose indices run from 0 to 256.
    c->id = "c" + std::to_string(ctors++ % 257);
    // Carries no id, unlike the other creation lines, so a row of constructors made one after
    // another shrinks to a single counted line.
    gLog->Add("NewConstructor");
    return c;
  }
  TVisObjectPtr Group(const std::u16string& name, const std::vector<TVisObjectPtr>& objects) override {
    auto g = std::make_shared<TRecObject>();
    g->id = "grp" + std::to_string(++gObjects);
    g->group = true;
    g->children = objects;
    std::string ids;
    // The members are listed by id in the order given. The cast requires that they were made by
    // these recorders.
    for (const auto& o : objects) ids += " " + static_cast<TRecObject&>(*o).id;
    gLog->Add("Group " + U8(name) + " ->" + ids + " = " + g->id);
    return g;
  }
  void Finish() override { gLog->Add("Finish"); }
  void Notify(int32_t c) override { gLog->Add("Notify " + std::to_string(c)); }
  // Leaves no trace in the log, so a read-back's expected log does not mention that the objects
  // were fetched.
  std::vector<TVisObjectPtr> Objects() override { return scene; }
  std::vector<TVisObjectPtr> scene;
};

TRecProgram* gProgram = nullptr;
// Each call hands over a new program that the caller owns, so constructor ids begin at c0 again
// with each one.
std::unique_ptr<TVisProgram> MakeProgram() {
  auto p = std::make_unique<TRecProgram>();
  gProgram = p.get();
  return p;
}

std::string gChosen;
bool ChooseFile(TFileDialogRequest&, std::string& chosen) {
  chosen = gChosen;
  // An empty gChosen plays the user who cancels the file dialog.
  return !gChosen.empty();
}
int AnswerYes(const std::string&, const std::string&, unsigned) { return plat::IDYES; }

// A start form that records what it shows and presses Storno when the
// progress reaches pressAt (never at -1).
struct TRecForm : TVisStartForm {
  // These are static because the factory makes the form out of the test's reach. They outlive a
  // transfer, so a test that reads them sets them back before each run.
  static inline int pressAt = -1;
  static inline std::vector<std::string> labels;
  static inline int lastProgress = -1;
  static inline bool buttonShown = false;
  bool cancelled = true;  // the show clears it
  int progress = 50;
  void SetLabel(const std::string& text) override { labels.push_back(text); }
  void ShowStart() override { cancelled = false, progress = 0, buttonShown = false; }
  void ShowCancelButton() override { buttonShown = true; }
  void SetProgress(int p) override {
    lastProgress = progress = p;
    // The progress is stored first, so it still reaches 100 after a press. Each later step at or
    // past pressAt presses again: with 4, both 4 and 100 would log "Storno".
    if (pressAt >= 0 && p >= pressAt) Cancel();
  }
  int Progress() const override { return progress; }
  void Cancel() override {
    cancelled = true;
    if (gLog) gLog->Add("Storno");
  }
  bool Cancelled() override { return cancelled; }
  void Hide() override {}
  void Reshow() override {}
};
std::unique_ptr<TVisStartForm> MakeRecForm() { return std::make_unique<TRecForm>(); }

// Puts recorders in place of the program, the file dialog and the message box, all through global
// hooks. What SetUp installs there TearDown has to take back, or later tests would run into it.
class VisLinkTest : public QxDrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = QxDrawingTest::Messages();
    m[8852] = plat::Utf8ToOem("VELMARvis není nainstalován.");
    m[8853] = plat::Utf8ToOem("Ponechat scénu?");
    m[8854] = plat::Utf8ToOem("Objekt");
    m[8855] = plat::Utf8ToOem("Skupina");
    m[8856] = plat::Utf8ToOem("Soubor textur");
    m[8857] = plat::Utf8ToOem("Soubory textur");
    m[6656] = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
    m[6657] = plat::Utf8ToOem("Předávám výkres");
    return m;
  }
  void SetUp() override {
    // Has to come first: it provides the scratch directory and the open drawing that the lines
    // below and Fixture use.
    QxDrawingTest::SetUp();
    KernelServicesInstall();
    CfgPathsInit(dir_.string());
    log_ = {};
    gLog = &log_;
    gObjects = gMaterials = 0;
    gHasScene = false;
    SetVisProgramFactory(&MakeProgram);
    DialogHooks().runFileDialog = &ChooseFile;
    oldBox_ = plat::SetMessageBoxHandler(&AnswerYes);
    // Kept in the ANSI code page, and this same string is later expected back from the main
    // settings file.
    textures_ = plat::Utf8ToAnsi((dir_ / "textury.vvt").string());
    gChosen = textures_;
  }
  void TearDown() override {
    SetVisProgramFactory(nullptr);
    DialogHooks().runFileDialog = nullptr;
    plat::SetMessageBoxHandler(oldBox_);
    // log_ dies with the fixture, so the global pointer to it must not stay behind.
    gLog = nullptr;
    QxDrawingTest::TearDown();
  }
  // Adds a square slab of 1260 units a side, starting at x0 on the given layer, with all four
  // edges marked as lines.
  TEntRec Slab(int colour, float x0, const TLglAddr& layer) {
    TEntRec e;
    EntInit(e, VXEntSlb);
    e.ply.npnts = 4;
    const TVec3 c[4] = {{x0, 0, 0}, {x0 + 1260, 0, 0}, {x0 + 1260, 1260, 0}, {x0, 1260, 0}};
    for (int k = 0; k < 4; ++k) e.ply.poly[k] = c[k], e.ply.isln[k] = 1;
    e.ply.thick = {x0, 0, 252};  // the first corner's top
    // EntAdd gets a copy of the drawing's pen with the wanted colour, so the drawing's own pen
    // keeps its colour.
    TLineAttr pen = Dwg()->pen;
    pen.color = int16_t(colour);
    EXPECT_TRUE(EntAdd(e, pen, layer));
    return e;
  }
  // LAYER1 with two slabs in colours 1 and 2, "STŮL" (one slab in colour 3)
  // and a layer that is off.
  void Fixture() {
    TLyrRec cur;
    ASSERT_TRUE(GetCurrentLyr(cur));
    Slab(1, 0, cur.own);
    Slab(2, 2520, cur.own);
    TLyrRec table;
    ASSERT_EQ(LyrAddNew(-1, table), 0);
    // A layer name is eight bytes. In the OEM code page this text is exactly that long, while in
    // UTF-8 the "Ů" would take two bytes and the copy would cut off the last blank.
    const std::string name = plat::Utf8ToOem("STŮL    ");
    std::memcpy(table.name, name.data(), 8);
    ASSERT_TRUE(PutLyr(table));
    Slab(3, 0, table.own);
    TLyrRec off;
    ASSERT_EQ(LyrAddNew(-1, off), 0);
    std::memcpy(off.name, "VYPNUTO ", 8);
    ASSERT_TRUE(PutLyr(off));
    Slab(4, 0, off.own);
    // Switched off only after its slab is stored. The slab in colour 4 must not turn up in a
    // transfer, which is why three objects are expected in all.
    ASSERT_TRUE(LyrSetOn(off.own, false, false));
    plat::IniFile t(textures_);
    // Layer names are padded with blanks to eight characters, and the section must keep them to
    // match.
    t.SetKeepSectionBlanks(true);
    t.WriteString("LAYER1  ", "Farbe1", "lib>dub");
    // Written with a decimal comma, so the transfer has to accept that form too.
    t.WriteString("LAYER1  ", "Skalierung1", "2,5");
  }

  TLog log_;
  std::string textures_;
  plat::MessageBoxHandler oldBox_ = nullptr;
};

TEST_F(VisLinkTest, TransferOfAFixtureDrawingGivesTheReviewedLog) {
  Fixture();
  ASSERT_TRUE(VisTransfer());
  const std::string got = log_.Text();
  const std::string refPath = std::string(AD_SOURCE_DIR) + "/automation/tests/data/vis_transfer.log";
  // Read in binary, so the comparison is byte for byte, line ends included. If the file cannot be
  // opened, the wanted text stays empty and the test fails.
  std::ifstream ref(refPath, std::ios::binary);
  std::stringstream want;
  want << ref.rdbuf();
  // On a difference the new log is written beside the scratch directory, where it can be compared
  // with the reviewed one.
  if (want.str() != got) std::ofstream((dir_ / "..").string() + "/vis_transfer.actual.log") << got;
  EXPECT_EQ(got, want.str());
  // The choice is kept for the next transfer.
  EXPECT_EQ(plat::IniFile(MainIniFileName()).ReadString("VELMARVIS", "TextureFile"), textures_);
}

// The start form: its label shows the two steps, the progress reaches 100;
// a press of Storno during the walk ends the entity walks at once, what was
// built is still inserted, but the transfer is not closed.
TEST_F(VisLinkTest, StartFormShowsTheStepsAndStornoStopsTheWalk) {
  Fixture();
  SetVisStartFormFactory(&MakeRecForm);
  struct TCase {
    // Progress value at which the form presses Storno; -1 lets the transfer run through.
    int pressAt;
    bool closed;
    // Number of constructors expected to finish with geometry: all three visible slabs, or just
    // one when the press comes at 4.
    int objects;
  } cases[] = {{-1, true, 3}, {4, false, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.pressAt);
    // Assigning to log_ empties it in place, so gLog stays valid.
    log_ = {};
    TRecForm::pressAt = c.pressAt;
    TRecForm::labels.clear();
    TRecForm::lastProgress = -1;
    EXPECT_EQ(VisTransfer(), c.closed);
    // The messages were registered in the OEM code page, yet the labels must arrive as UTF-8.
    EXPECT_EQ(TRecForm::labels,
              (std::vector<std::string>{"Příliš žluťoučký kůň úpěl ďábelské ódy", "Předávám výkres"}));
    EXPECT_EQ(TRecForm::lastProgress, 100);
    EXPECT_TRUE(TRecForm::buttonShown);
    const std::string log = log_.Text();
    // The line end sets the program's closing call apart from the constructors' lines, where a
    // name follows "Finish".
    EXPECT_EQ(log.find("Finish\n") != std::string::npos, c.closed) << log;
    EXPECT_EQ(log.find("SetState 31") != std::string::npos, c.closed);
    // Holds for both cases: a stopped walk still hands over what it had built.
    EXPECT_NE(log.find("InsertIntoWorld"), std::string::npos);
    int objects = 0;
    for (const std::string& l : log_.lines) objects += l.find(".Finish ") != std::string::npos;
    EXPECT_EQ(objects, c.objects) << log;
  }
  // A press during the scene question stops before anything is set up.
  log_ = {};
  // The form itself presses nothing now; the cancel comes from the message box that asks about the
  // existing scene.
  TRecForm::pressAt = -1;
  gHasScene = true;
  plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return int(plat::IDCANCEL); });
  EXPECT_FALSE(VisTransfer());
  EXPECT_EQ(log_.Text().find("SetupValue"), std::string::npos);
  // TearDown does not reset this factory, so the test has to do it, or the next tests would get
  // the recording form.
  SetVisStartFormFactory(nullptr);
}

TEST_F(VisLinkTest, WithoutATextureFileOrProgramNothingIsSent) {
  gChosen.clear();
  EXPECT_FALSE(VisTransfer());
  EXPECT_TRUE(log_.lines.empty());
  // The log is not emptied between the two attempts, so the last check covers both: no file
  // chosen, and no program to be had.
  SetVisProgramFactory(nullptr);
  gChosen = textures_;
  EXPECT_FALSE(VisTransfer());
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(VisLinkTest, TextureTableAndReadBack) {
  {
    // The inner block ends this object's life before the same file is opened again below.
    plat::IniFile f(textures_);
    f.SetKeepSectionBlanks(true);
    f.WriteString("ROOF    ", "Farbe7", "bricks");
    f.WriteString("ROOF    ", "Skalierung7", "0.5");
    f.WriteString("ROOF", "Farbe7", "tiles");  // another layer's section
  }
  plat::IniFile f(textures_);
  f.SetKeepSectionBlanks(true);
  TTextureTable t;
  ASSERT_TRUE(ReadTextureTable(f, "ROOF    ", t));
  // One entry per colour index from 0 to 256. A colour without a key gets "Dummy" with its index
  // and the scale 1, as the checks on 0, 256 and 12 show.
  ASSERT_EQ(t.size(), 257u);
  EXPECT_EQ(t[7].name, "bricks");
  EXPECT_EQ(t[7].scale, 0.5);
  EXPECT_EQ(t[0].name, "Dummy0");
  EXPECT_EQ(t[256].name, "Dummy256");
  // The table is reused on purpose: "bricks" must give way to "tiles", and in the next read no
  // entry of ROOF may remain.
  ASSERT_TRUE(ReadTextureTable(f, "ROOF", t));
  EXPECT_EQ(t[7].name, "tiles");
  ASSERT_TRUE(ReadTextureTable(f, "NOWHERE", t));
  EXPECT_EQ(t[12].name, "Dummy12");
  EXPECT_EQ(t[12].scale, 1);
  // A scale that is no number makes the whole read fail instead of falling back to 1.
  f.WriteString("BAD", "Skalierung3", "x");
  EXPECT_FALSE(ReadTextureTable(f, "BAD", t));

  std::string layer, colour;
  // The layer is the part before the last bar and keeps its padding; the colour is the part after
  // it.
  EXPECT_TRUE(SplitObjectName("Objekt|HOUSE|Layer1  |7", layer, colour));
  EXPECT_EQ(layer, "Layer1  ");
  EXPECT_EQ(colour, "7");
  // Refused are an empty layer ("|7", "x||7"), an empty colour ("a|b|") and a text without a bar.
  for (const char* bad : {"|7", "a|b|", "nothing", "x||7"}) EXPECT_FALSE(SplitObjectName(bad, layer, colour)) << bad;

  // Read-back: a group's objects, each texture cut at its first ">", under
  // the layer's section; a Czech layer name stays as it is.
  auto wood = std::make_shared<TRecObject>();
  wood->name = u"Objekt|HOUSE|Layer1  |7";
  wood->textures = {u"lib>wood"};
  auto czech = std::make_shared<TRecObject>();
  // Goes through the ANSI code page to UTF-16, so the name holds what the platform's code page can
  // carry, as does the key compared below.
  czech->name = plat::AnsiToUtf16(plat::Utf8ToAnsi("Objekt|HOUSE|Příliš ž|3"));
  czech->textures = {plat::AnsiToUtf16(plat::Utf8ToAnsi("žluťoučký kůň"))};
  auto group = std::make_shared<TRecObject>();
  group->group = true;
  group->children = {wood, czech};
  // The read-back asks HasScene before it looks at objects, so the answer must be yes here.
  gHasScene = true;
  plat::IniFile(MainIniFileName()).WriteString("VELMARVIS", "TextureFile", textures_);
  // The stand-in's scene is set when it is made: hand the group over.
  static TVisObjectPtr sScene;
  // Being static, the variable can be used in the lambda without a capture.
  sScene = group;
  SetVisProgramFactory([]() -> std::unique_ptr<TVisProgram> {
    auto p = std::make_unique<TRecProgram>();
    p->scene = {sScene};
    return p;
  });
  SaveTexturesFromVis();
  plat::IniFile back(textures_);
  back.SetKeepSectionBlanks(true);
  // The cut keeps the ">" itself: "lib>wood" is stored as ">wood". A texture without one, like the
  // Czech name, is stored whole.
  EXPECT_EQ(back.ReadString("Layer1  ", "Farbe7"), ">wood");
  EXPECT_EQ(plat::AnsiToUtf8(back.ReadString(plat::Utf8ToAnsi("Příliš ž"), "Farbe3")), "žluťoučký kůň");
  EXPECT_EQ(log_.Text(), "IsAttached\nAttach\nSetState 0\nHasScene\nSetState 31\n");
}

// A program whose group holds itself twice: the read-back's walk ends.
TEST_F(VisLinkTest, AGroupHoldingItselfEndsTheWalk) {
  auto leaf = std::make_shared<TRecObject>();
  leaf->name = u"Objekt|HOUSE|Layer1  |7";
  leaf->textures = {u"lib>wood"};
  auto loop = std::make_shared<TRecObject>();
  loop->group = true;
  // The leaf comes first and must still be read. With two references to itself, a walk without a
  // guard would double its work at each level and never end.
  loop->children = {leaf, loop, loop};
  plat::IniFile f(textures_);
  f.SetKeepSectionBlanks(true);
  WalkObjectList(f, {loop});
  // The group owns itself through shared pointers; without this the cycle would never be released.
  loop->children.clear();
  EXPECT_EQ(f.ReadString("Layer1  ", "Farbe7"), ">wood");
}

TEST(TextureProjection, OneTileSpansFortyCentimetresTimesTheScale) {
  double m[9];
  // A floor: u runs along y and v along x, one unit per 0.4 m.
  TextureProjection(0, 0, 1, 1, m);
  // One tile per 0.4 m means a factor of 1 / 0.4 = 2.5 in m[3], and likewise in m[1].
  EXPECT_NEAR(0.4 * m[3], 1.0, 1e-6);  // u of (0, 0.4, 0)
  EXPECT_NEAR(0.4 * m[0], 0.0, 1e-6);  // u of (0.4, 0, 0)
  EXPECT_NEAR(0.4 * m[1], 1.0, 1e-6);  // v of (0.4, 0, 0)
  TextureProjection(0, 0, 1, 2.5, m);
  // Scale 2.5 stretches the tile to 0.4 * 2.5 = 1 m, so the factor drops to 1.
  EXPECT_NEAR(1.0 * m[3], 1.0, 1e-6);  // a tile of 1 m with scale 2.5
}

}  // namespace

namespace {

TEST_F(VisLinkTest, LayerObjectForTheCatalogue) {
  // Both handles start as non-null values that are never followed, so finding null afterwards
  // proves that the call wrote them.
  lmobjtyp* handle = reinterpret_cast<lmobjtyp*>(1);
  TParvoInstance inst{reinterpret_cast<lmiobjtyp*>(1), 5};
  double dx = 0, dy = 0, dz = 0;
  ASSERT_TRUE(BuildLayerObject(handle, inst, dx, dy, dz));  // an empty layer
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(inst.instance, nullptr);
  // An empty layer is a success without an object, and its extent stays at minus infinity; a
  // caller must look at the handle before using the sizes.
  EXPECT_TRUE(std::isinf(dx) && dx < 0);
  Fixture();
  ASSERT_TRUE(BuildLayerObject(handle, inst, dx, dy, dz));
  EXPECT_NE(handle, nullptr);
  EXPECT_NE(inst.instance, nullptr);
  // Two slabs of 1260 units (1.000125 m), 1260 units apart, 252 high.
  EXPECT_NEAR(dx, 3780 * 0.79375 / 1000, 1e-5);
  EXPECT_NEAR(dy, 1260 * 0.79375 / 1000, 1e-5);
  EXPECT_NEAR(dz, 252 * 0.79375 / 1000, 1e-5);
  // The objects stay with the caller, who deletes them.
  TDesignvis vis;
  ASSERT_TRUE(vis.LoadDll());
  ASSERT_TRUE(vis.lmDelIObj && vis.lmDelObj);
  // Both delete functions take the address of the handle, and the object's one is expected to
  // leave it null.
  reinterpret_cast<int32_t (*)(lmiobjtyp**, void*)>(vis.lmDelIObj)(&inst.instance, nullptr);
  reinterpret_cast<int32_t (*)(lmobjtyp**)>(vis.lmDelObj)(&handle);
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
