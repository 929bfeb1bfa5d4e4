// The visualisation program link: the texture file, the texture read-back
// and the transfer of the drawing's 3D model.
#include "automation/vislink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>

#include "shell/dialoghooks.h"
#include "shell/gdtcall.h"
#include "automation/extlinks.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "platform/automation/automation.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

// Sends the drawing's 3D model to the visualisation program and brings the textures assigned there
// back into an ini file. TransferDrawing walks the layers that are on, and FaceHandler sorts each
// entity's faces into one constructor per colour, reaching the shared TTransfer through the draw
// options' sink. Finished objects are named with layer and colour, and this name is the thread
// back: SplitObjectName takes it apart during the read-back to find the section and key to write.
// Both directions set the program's state to 0 before working and to 31 afterwards. The program,
// its presence test and the start form come from factories that must be installed beforehand.
constexpr int16_t kMsgVisMissing = 8852;
constexpr int16_t kMsgKeepScene = 8853;
constexpr int16_t kMsgObjectName = 8854;  // first part of an object's name
constexpr int16_t kMsgGroupName = 8855;   // first part of a group's name
constexpr int16_t kMsgTextureTitle = 8856;
constexpr int16_t kMsgTextureFilter = 8857;
constexpr int16_t kMsgVisFailed = 8627;
constexpr int16_t kMsgStarting = 6656;      // the start form's first step
constexpr int16_t kMsgTransferring = 6657;  // the walk over the drawing

// A failed call of the program ends the operation; the user reads why.
template <class F>
auto Guarded(F run) -> decltype(run()) {
  try {
    return run();
  } catch (const aut::EAutoError& e) {
    plat::MessageBox(qxm::LinkMsg(kMsgVisFailed) + "\n" + e.what(), "VELMAR", plat::MB_OK | plat::MB_ICONERROR);
    // Gives the result type's empty value: false for VisTransfer, nothing for the void read-back.
    // Exceptions of other types pass through.
    return decltype(run())();
  }
}

// All three are null until their setters are called. Without a program factory the commands report
// the program as missing, without a presence test the factory alone decides, and without a form
// factory the plain form is used.
TVisProgramFactory gFactory = nullptr;
TVisProgramPresence gPresence = nullptr;
TVisStartFormFactory gFormFactory = nullptr;

// Without a window: only the flag and the progress.
class TPlainStartForm : public TVisStartForm {
 public:
  void SetLabel(const std::string&) override {}
  void ShowStart() override { cancelled_ = false, progress_ = 0; }
  void ShowCancelButton() override {}
  void SetProgress(int p) override { progress_ = p; }
  int Progress() const override { return progress_; }
  void Cancel() override { cancelled_ = true; }
  bool Cancelled() override { return cancelled_; }
  void Hide() override {}
  void Reshow() override {}

 private:
  bool cancelled_ = false;
  int progress_ = 0;
};

std::unique_ptr<TVisStartForm> MakeStartForm() {
  std::unique_ptr<TVisStartForm> f = gFormFactory ? gFormFactory() : nullptr;
  // Covers a factory that returns null as well as no factory, so callers can use the form without
  // a test.
  if (!f) f = std::make_unique<TPlainStartForm>();
  return f;
}

// Hides the form however the transfer ends.
struct THideForm {
  TVisStartForm& form;
  ~THideForm() { form.Hide(); }
};

// No program to send to: the user is told before anything is asked.
bool VisMissing() {
  if (gFactory && (!gPresence || gPresence())) return false;
  InfoMsg(kMsgVisMissing);
  return true;
}



const char* const kIniSection = "VELMARVIS";
const char* const kIniKey = "TextureFile";

}  // namespace

void SetVisProgramFactory(TVisProgramFactory f) { gFactory = f; }
void SetVisProgramPresence(TVisProgramPresence p) { gPresence = p; }

// ---- Texture file --------------------------------------------------------------------------
std::string ChooseTextureFile() {
  TFileDialogRequest r;
  r.kind = TFileDialogRequest::kSave;
  r.title = qxm::LinkMsg(kMsgTextureTitle);
  r.filter = qxm::LinkMsg(kMsgTextureFilter) + " (*.VVT)|*.VVT";
  r.defaultExtension = "vvt";
  Str255 folder;
  GetPath(22, folder);
  r.folder = std::string(StrView(folder));
  std::string chosen;
  // With no dialog hook, a cancelled dialog or an empty name, the result is empty and the ini
  // entry keeps its former value.
  if (!DialogHooks().runFileDialog || !DialogHooks().runFileDialog(r, chosen) || chosen.empty()) return {};
  plat::IniFile(MainIniFileName()).WriteString(kIniSection, kIniKey, chosen);
  return chosen;
}

std::string GetTextureFile() {
  const std::string name = plat::IniFile(MainIniFileName()).ReadString(kIniSection, kIniKey);
  // The user is asked only while no name is stored; ChooseTextureFile stores the answer, so the
  // next call finds it.
  return name.empty() ? ChooseTextureFile() : name;
}

bool ReadTextureTable(plat::IniFile& file, const std::string& section, TTextureTable& table) {
  // The section is read once; its keys are matched without regard to case,
  // the first of two equal ones counting, as a key-by-key read would.
  std::map<std::string, std::string> keys;
  // emplace leaves an existing key alone, which is what makes the first of two equal keys count.
  for (auto& [k, v] : file.ReadSectionLines(section)) keys.emplace(plat::AnsiUpper(k), v);
  auto value = [&](const std::string& key, const std::string& def) {
    auto it = keys.find(plat::AnsiUpper(key));
    return it == keys.end() ? def : it->second;
  };
  // Resets all 257 entries first, so after an early false return the remaining ones have empty
  // names and scale 1 and not values of the layer before.
  table.assign(kTextureColours, {});
  for (int n = 0; n < kTextureColours; ++n) {
    const std::string k = std::to_string(n);
    table[size_t(n)].name = value("Farbe" + k, "Dummy" + k).substr(0, 255);
    try {
      table[size_t(n)].scale = StrToFloatAnySep(value("Skalierung" + k, "1"));
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

// Works from the end, so further bars in the front parts do no harm. For "O|D|LAYER001|7" the last
// bar is at 12 and the one before at 3, which gives the layer "LAYER001" and the colour "7".
bool SplitObjectName(const std::string& name, std::string& layer, std::string& colour) {
  const size_t last = name.rfind('|');
  // A bar at position 0 is refused here, since last - 1 below would wrap around to the largest
  // size_t.
  if (last == std::string::npos || last == 0 || last + 1 == name.size()) return false;
  const size_t before = name.rfind('|', last - 1);
  if (before == std::string::npos || before + 1 == last) return false;
  layer = name.substr(before + 1, last - before - 1);
  colour = name.substr(last + 1);
  return true;
}

void StoreObjectTexture(plat::IniFile& file, TVisObject& object) {
  // Names and sections are platform texts: the layer part is the layer's
  // name as the transfer wrote it, which is the texture file's section.
  std::string layer, colour;
  // Objects whose names do not end in a layer and a colour part, such as ones made in the program
  // itself, are passed over.
  if (!SplitObjectName(plat::Utf8ToAnsi(plat::Utf16ToUtf8(object.Name())), layer, colour)) return;
  const std::vector<std::u16string> textures = object.MaterialTextures();
  if (textures.empty()) return;
  // Only the first texture is stored, as the file has one "Farbe" entry per colour.
  std::string texture = plat::Utf8ToAnsi(plat::Utf16ToUtf8(textures.front()));
  const size_t gt = texture.find('>');
  if (gt != std::string::npos && gt > 0) texture = texture.substr(gt);
  file.WriteString(layer, "Farbe" + colour, texture);
}

// The objects of a scene are asked for at most this many times: a program
// whose groups hold themselves ends the walk instead of running for ever.
constexpr long kWalkBudget = 200000;

// The budget is passed by reference and so shared by all branches. The depth limit alone would not
// do: a group that holds itself twice doubles the visits at each level.
static void WalkObjects(plat::IniFile& file, const std::vector<TVisObjectPtr>& list, int depth, long& budget) {
  if (depth > 64) return;  // a scene nested deeper than any transfer makes
  for (const TVisObjectPtr& o : list) {
    if (!o) continue;
    if (--budget < 0) return;
    if (o->IsGroup())
      WalkObjects(file, o->Children(), depth + 1, budget);
    else
      StoreObjectTexture(file, *o);
  }
}

void WalkObjectList(plat::IniFile& file, const std::vector<TVisObjectPtr>& list, int depth) {
  long budget = kWalkBudget;
  WalkObjects(file, list, depth, budget);
}

static void ReadTexturesBack() {
  if (VisMissing()) return;
  const std::string name = GetTextureFile();
  if (name.empty()) return;
  std::unique_ptr<TVisProgram> vis = gFactory ? gFactory() : nullptr;
  if (!vis) {
    InfoMsg(kMsgVisMissing);
    return;
  }
  if (!vis->IsAttached()) vis->Attach(0);
  vis->SetState(0);
  if (vis->HasScene()) {
    plat::IniFile file(name, false);
    // The sections are 8-character layer names padded with blanks. Were the blanks dropped, short
    // layer names would no longer match the ones the transfer looks up.
    file.SetKeepSectionBlanks(true);
    WalkObjectList(file, vis->Objects());
    file.UpdateFile();
  }
  vis->SetState(31);
}

void SaveTexturesFromVis() { Guarded(&ReadTexturesBack); }

// ---- The transfer ---------------------------------------------------------------------------------
void TextureProjection(double x, double y, double z, double s, double out[9]) {
  const double pi = double(float(std::numbers::pi));
  double a;
  // A normal along z has no heading and gets 0. The next case keeps the division by x away from
  // zero.
  if (std::fabs(x) < 1e-6 && std::fabs(y) < 1e-6)
    a = 0;
  else if (std::fabs(x) < 1e-6)
    a = y >= 0 ? pi * 1.5 : pi * 0.5;
  else
    a = std::atan(-y / x) + (x < 0 ? pi : 0);
  double h = a - pi / 2;
  if (h < -pi) h += 2 * pi;
  // Rounding can push z slightly past 1 or -1, where acos would give NaN; such values are treated
  // as exactly vertical.
  const double b = z > 1 ? 0 : z >= -1 ? std::acos(z) : pi;
  double r = b - pi;
  while (r < -pi) r += 2 * pi;
  // One texture repeat covers 0.4 * s metres: scale 1 gives k = 2.5 per metre, scale 2 gives 1.25.
  const double k = 1 / (0.4 * s);
  const double m[9] = {std::cos(h) * k,  std::sin(h) * std::cos(r) * k, -std::sin(h) * std::sin(r) * k,
                       -std::sin(h) * k, std::cos(h) * std::cos(r) * k, -std::cos(h) * std::sin(r) * k,
                       0,                std::sin(r) * k,               -std::cos(r) * k};
  for (int i = 0; i < 9; ++i) out[i] = m[i];
}

namespace {

struct THole {
  std::vector<TVisPoint> pts;
};

// One transfer's state; the face handler reaches it through the options.
struct TTransfer {
  TVisProgram* vis = nullptr;
  std::vector<TVisConstructorPtr> ctor;
  std::vector<std::pair<int32_t, TVisMaterialPtr>> materials;  // newest first
  std::vector<TVisMaterialPtr> byColour = std::vector<TVisMaterialPtr>(kTextureColours);  // found before
  std::vector<THole> holes;
  TTextureTable textures;
  std::vector<std::u16string> textureNames;  // the table's names as the program takes them
  double min[3], max[3];
};

double Mm() { return double(kMmPerUnit); }

// The material of a colour value: one of the list, or a new one at its head.
TVisMaterialPtr MaterialOfRgb(TTransfer& t, int32_t rgb) {
  for (auto& [value, m] : t.materials)
    if (value == rgb && m->Colour() == rgb) return m;
  TVisMaterialPtr m = t.vis->NewMaterial();
  m->SetColour(rgb);
  m->SetColourBack(m->Colour());
  m->SetAmbient(0.2f);
  m->SetDiffuse(0.4f);
  m->SetSpecular(0.4f);
  m->SetTransparency(0);
  m->SetModel(17);
  t.materials.insert(t.materials.begin(), {rgb, m});
  return m;
}

// The palette does not change during a transfer: each colour number's
// material is looked up once.
TVisMaterialPtr MaterialFor(TTransfer& t, int colour) {
  // Numbers outside 0..256 have no place in the cache and go through the palette and the list on
  // every call.
  const bool cached = colour >= 0 && colour < kTextureColours;
  if (cached && t.byColour[size_t(colour)]) return t.byColour[size_t(colour)];
  int16_t r = 0, g = 0, b = 0;
  GdtGetPaletteRgb(int16_t(colour), r, g, b);
  // Packs red into the lowest byte, then green, then blue: 255, 128, 0 becomes 255 + 32768 =
  // 33023.
  TVisMaterialPtr m = MaterialOfRgb(t, int32_t(r) + int32_t(g) * 256 + int32_t(b) * 65536);
  if (cached) t.byColour[size_t(colour)] = m;
  return m;
}

void Transform(const TVec3& p, const TMat4& m, double out[3]) {
  for (int c = 0; c < 3; ++c)
    out[c] = (p.x * m.m[c] + p.y * m.m[4 + c] + p.z * m.m[8 + c] + m.m[12 + c]) * Mm() / 1000.0;
}

// Callback of EntExpandPolygons with the same protocol as the preview: holes come first and wait
// in t.holes until their outline arrives. The points get texture coordinates from a projection
// along the face's own normal.
void FaceHandler(TDrawOpts& o, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  TTransfer& t = *static_cast<TTransfer*>(o.sink);
  const int n = face.ply.npnts;
  if (n < 3 || n > kPolyMaxPoints) return;
  const bool hole = face.user0 == 2;
  if (face.user0 != 1 && !hole) return;  // edge chains carry no surface
  // The constructors and the texture table have 257 entries, so the index is clamped to 0..256.
  const int colour = face.color < 0 ? 0 : face.color > 256 ? 256 : face.color;
  const double scale = t.textures.empty() ? 1.0 : t.textures[size_t(colour)].scale;
  double proj[9] = {};
  bool projected = false;
  // Looks for the first corner that gives a usable normal. Three points in a line, or two that
  // coincide, have a cross product of zero and the search moves on to the next corner.
  for (int i = 0; i < n && !projected; ++i) {
    const TVec3 A = face.ply.poly[i], B = face.ply.poly[(i + 1) % n], C = face.ply.poly[(i + 2) % n];
    const double u[3] = {C.x - B.x, C.y - B.y, C.z - B.z}, v[3] = {A.x - B.x, A.y - B.y, A.z - B.z};
    const double cr[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    double nv[3];
    // A direction is turned but not moved, so the translation in m[12] to m[14] is left out here.
    for (int c = 0; c < 3; ++c) nv[c] = (cr[0] * m.m[c] + cr[1] * m.m[4 + c] + cr[2] * m.m[8 + c]) * Mm() / 1000.0;
    const double len = std::sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]);
    if (len <= 1e-6) continue;
    TextureProjection(nv[0] / len, nv[1] / len, nv[2] / len, hole ? 1.0 : scale, proj);
    projected = true;
  }
  std::vector<TVisPoint> pts(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    double p[3];
    Transform(face.ply.poly[j], m, p);
    for (int c = 0; c < 3; ++c) t.min[c] = std::min(t.min[c], p[c]), t.max[c] = std::max(t.max[c], p[c]);
    // Without a normal there is no projection: u and v are 0, and an outline is then sent without
    // a texture name.
    const double uu = projected ? p[0] * proj[0] + p[1] * proj[3] + p[2] * proj[6] : 0;
    const double vv = projected ? p[0] * proj[1] + p[1] * proj[4] + p[2] * proj[7] : 0;
    pts[size_t(j)] = {float(p[0]), float(p[1]), float(p[2]), float(uu), float(vv)};
  }
  if (hole) {
    t.holes.push_back({std::move(pts)});
    return;
  }
  TVisConstructor& c = *t.ctor[size_t(colour)];
  const TVisMaterialPtr mat = MaterialFor(t, face.color);
  c.AddPolygon(n, pts.data());
  // The holes belong to the polygon just added, so they have to follow it directly. They are
  // numbered from 1.
  for (size_t k = 0; k < t.holes.size(); ++k)
    c.AddHole(int32_t(k + 1), int32_t(t.holes[k].pts.size()), t.holes[k].pts.data());
  static const std::u16string kNone;
  c.SetMaterial(-1, mat, projected && !t.textureNames.empty() ? t.textureNames[size_t(colour)] : kNone);
  t.holes.clear();
}

bool TransferredKind(int kind) {
  return EntHasPolygons(int16_t(kind)) && !(kind >= 2 && kind <= 10) && kind != 13 && kind != 15;
}

std::u16string Wide(const std::string& oem) { return plat::OemToUtf16(oem); }

}  // namespace

static bool TransferDrawing() {
  // Without the program there is nothing to choose a texture file for.
  if (VisMissing()) return false;
  std::unique_ptr<TVisStartForm> formHeld = MakeStartForm();
  TVisStartForm& form = *formHeld;
  // Declared after formHeld and therefore destroyed before it, so the form still exists when Hide
  // is called. This covers every return below as well as exceptions.
  THideForm hideForm{form};
  form.SetLabel(plat::AnsiToUtf8(qxm::LinkMsg(kMsgStarting)));
  constexpr int kProgressStep = 4;
  const std::string textureFile = GetTextureFile();
  if (textureFile.empty()) return false;
  form.ShowStart();
  form.ShowCancelButton();
  std::unique_ptr<TVisProgram> vis;
  // The cancel flag is asked again before each stage. If it is set here, vis stays null, and the
  // later tests keep it from being used.
  if (!form.Cancelled()) {
    vis = gFactory();
    if (!vis) {
      InfoMsg(kMsgVisMissing);
      return false;
    }
  }
  if (!form.Cancelled() && !vis->IsAttached()) vis->Attach(0);
  if (!form.Cancelled()) {
    vis->SetState(0);
    if (vis->HasScene()) {
      // The form stands on top and would cover the question.
      form.Hide();
      const int a = plat::MessageBox(qxm::LinkMsg(kMsgKeepScene), "VELMAR", plat::MB_YESNOCANCEL);
      form.Reshow();
      if (a == plat::IDCANCEL) form.Cancel();
      // Yes keeps the scene and adds to it. No discards it and makes a new one if the program
      // wants one. Cancel sets the form's flag, so the function returns before the drawing is
      // read.
      if (a == plat::IDNO) {
        vis->DiscardScene();
        if (vis->WantsNewScene()) vis->MakeCurrent(vis->NewScene());
      }
    } else {
      vis->MakeCurrent(vis->NewScene());
    }
  }
  if (!form.Cancelled()) {
    vis->SetupValue(0, 0);
    vis->SetupValue(1, 0);
    for (int32_t id : {197409, 197598, 197445, 198512, 198513, 198441, 198442, 198432, 196732, 196733, 196734, 196735,
                       198183})
      vis->SetupCommand(id);
    for (int32_t v : {3, 65540, 131076}) vis->SetupLimit(v);
    for (int32_t id : {1793, 1841, 1807, 1812, 1818, 1800, 1810, 1816, 1817, 1815}) vis->SetupSwitch(id);
  }
  if (form.Cancelled()) return false;

  // One progress step for every 25th of the entities with surfaces.
  long count = 0;
  {
    TLyrRec l;
    TEntRec e;
    for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) {
      if (!LyrIsOn(at)) continue;
      long guard = 0;
      for (TLglAddr ea = l.firstEnt; !IsNil(ea) && guard < 50000000 && EntGet(e, ea); ea = e.next, ++guard)
        if (EntHasPolygons(e.kind)) ++count;
    }
  }
  // At least 1, as fewer than 25 entities would otherwise give a modulo by zero. With 1000
  // entities a step comes every 40, and 25 steps of 4 make 100. With 30 a step comes at each one,
  // and the cap at 100 takes up the excess.
  const long perStep = std::max(1L, count / 25);
  long walked = 0;
  form.SetLabel(plat::AnsiToUtf8(qxm::LinkMsg(kMsgTransferring)));
  form.ShowCancelButton();

  // Declared after vis, so the materials and constructors it holds are released before the program
  // object they came from.
  TTransfer t;
  t.vis = vis.get();
  plat::IniFile textures(textureFile);
  textures.SetKeepSectionBlanks(true);
  TDrawOpts opts{};
  DrawOptsDefaults(opts);
  opts.sink = &t;
  TMat4 unit{};
  for (int k = 0; k < 4; ++k) unit.m[k * 5] = 1;
  float matrix[16] = {};
  for (int k = 0; k < 4; ++k) matrix[k * 5] = 1;
  const std::string dwgName(Dwg() ? std::string(Dwg()->name.view()) : std::string());
  std::vector<TVisObjectPtr> drawing;
  TLyrRec l;
  for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) {
    if (!LyrIsOn(at)) continue;
    t.ctor.clear();
    // The position in the list is the colour number, and FaceHandler relies on that when it picks
    // a constructor.
    for (int c = 0; c < kTextureColours; ++c) t.ctor.push_back(vis->NewConstructor());
    for (int c = 0; c < 3; ++c) t.min[c] = std::numeric_limits<double>::infinity(), t.max[c] = -t.min[c];
    // Takes all 8 characters with their blanks, since the texture file's sections and the object
    // names use the padded form.
    const std::string layerName(l.name, 8);
    // A scale that is no number ends the whole transfer here, before any object has been inserted
    // into the world.
    if (!ReadTextureTable(textures, plat::OemToChar(layerName), t.textures)) return false;
    t.textureNames.clear();
    for (const TTextureEntry& e : t.textures) t.textureNames.push_back(plat::AnsiToUtf16(e.name));
    TEntRec e;
    int guard = 0;
    for (TLglAddr ea = l.firstEnt; !IsNil(ea) && guard < 50000000 && !form.Cancelled() && EntGet(e, ea);
         ea = e.next, ++guard) {
      if (EntHasPolygons(e.kind) && ++walked % perStep == 0)
        form.SetProgress(std::min(100, form.Progress() + kProgressStep));
      if (!TransferredKind(e.kind)) continue;
      EntExpandPolygons(opts, e, unit, &FaceHandler, 0);
      // Holes left without an outline must not reach the next entity's first face.
      t.holes.clear();
    }
    std::vector<TVisObjectPtr> layer;
    for (int c = 0; c < kTextureColours; ++c) {
      // The last two parts are what the read-back needs: the layer as section name and the colour
      // as key number.
      std::string name = plat::CharToOem(qxm::LinkMsg(kMsgObjectName)) + "|" + dwgName + "|" + layerName + "|" +
                         std::to_string(c);
      if (name.size() > 129) name.resize(129);
      // Colours without a face in this layer have no geometry and yield no object, so most layers
      // end up with far fewer than 257.
      if (!t.ctor[size_t(c)]->Finish(Wide(name))) continue;
      TVisObjectPtr o = t.ctor[size_t(c)]->Object();
      o->SetMode(113);
      o->SetMatrix(matrix);
      layer.push_back(o);
    }
    // A group is made only for two or more objects; a single one goes into the drawing's list as
    // it is.
    if (layer.size() >= 2) {
      TVisObjectPtr g = vis->Group(Wide(plat::CharToOem(qxm::LinkMsg(kMsgGroupName)) + " " + dwgName + " " + layerName), layer);
      g->SetMode(113);
      float moved[16];
      std::copy(matrix, matrix + 16, moved);
      // Puts the centre of the layer's extents, in metres, into elements 3, 7 and 11, the last
      // column of the rows. A layer reaching from x = 2 to x = 6 gets 4 in element 3.
      for (int c = 0; c < 3; ++c) moved[c * 4 + 3] = float((t.min[c] + t.max[c]) / 2);
      g->SetMatrix(moved);
      drawing.push_back(g);
    } else if (layer.size() == 1) {
      drawing.push_back(layer.front());
    }
  }
  // The same rule one level up: several layers are grouped under the drawing's name, a single one
  // is inserted directly, and an empty drawing inserts nothing.
  if (drawing.size() >= 2) {
    TVisObjectPtr g = vis->Group(Wide(plat::CharToOem(qxm::LinkMsg(kMsgGroupName)) + " " + dwgName), drawing);
    g->SetMode(113);
    g->SetMatrix(matrix);
    g->InsertIntoWorld(false);
  } else if (drawing.size() == 1) {
    drawing.front()->InsertIntoWorld(false);
  }
  form.SetProgress(100);
  // What was built before a press of Storno stays in the program's scene,
  // but the transfer is not closed.
  if (form.Cancelled()) return false;
  vis->Finish();
  vis->Notify(0x40000);
  vis->SetState(31);
  return true;
}

// A failed call of the program is shown to the user and comes back as false, just like a cancelled
// transfer.
bool VisTransfer() { return Guarded(&TransferDrawing); }

void SetVisStartFormFactory(TVisStartFormFactory f) { gFormFactory = f; }
