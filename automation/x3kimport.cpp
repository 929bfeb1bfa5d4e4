// The 3D object import, the symbol address attributes and dropped files.
#include "automation/x3kimport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "shell/cmdstate.h"
#include "shell/dialoghooks.h"
#include "shell/fnkeys.h"
#include "commands/database/symmenu.h"
#include "commands/database/symplace.h"
#include "kernel/base/dllcase.h"
#include "shell/eventgate.h"
#include "automation/geompipe.h"
#include "kernel/base/fileutil.h"
#include "automation/extlinks.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/symbolurl.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "platform/net/httpget.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// Handles dropped files and addresses and imports 3D object files as symbols. A drop is recorded
// in one shared drop state, DropDispatch turns its extension into a command key, and the import
// command later takes the file from that state through X3kChooseFile. X3kImportFile lets the
// import library write faces into a pipe and makes a symbol from them, while X3kImportAndRedraw
// turns its result code into messages. The menu class at the end joins these steps: GetResult puts
// the question for the current step and Step acts on the answer.
constexpr int16_t kMsgImportMissing = 8845;
constexpr int16_t kMsgAskDownload = 8846;
constexpr int16_t kMsgDownloadFailed = 8847;
constexpr int16_t kMsgDownloadTooLarge = 8848;
constexpr int16_t kMsgNotHttp = 8849;
constexpr int16_t kMsgNoObject = 8851;
constexpr int16_t kMsgImported = 8800;

constexpr int16_t kKeyImport = 8134, kKeyXref = 8133, kKeySymbolFile = 572;


std::string Upper(std::string s) {
  s = plat::UpperText(plat::kAsciiCase, s);
  return s;
}

// The result keeps its dot. A dot that stands before the last separator belongs to a folder, so
// "a.b/c" has no extension.
std::string ExtOf(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

// A piece of an address as a file name: letters, digits, "-", "_" and
// single dots; separators, ".." and everything else become "_".
std::string SafeNamePart(const std::string& s) {
  std::string out;
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    // A dot is kept only when the last character written is not a dot: "a..b" becomes "a._b". The
    // cast to unsigned char above matters because isalnum is undefined for negative values.
    const bool ok = std::isalnum(u) || c == '-' || c == '_' || (c == '.' && (out.empty() || out.back() != '.'));
    out += ok ? c : '_';
  }
  while (!out.empty() && out.front() == '.') out.erase(out.begin());
  return out.substr(0, 120);
}

std::vector<std::string> SlashFields(const std::string& url) {
  std::vector<std::string> f;
  std::string cur;
  for (char c : url) {
    if (c == '/') {
      if (!cur.empty()) f.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) f.push_back(cur);
  return f;
}

// Falls back to the system's temporary folder when path 11 is empty. A result that is not empty
// ends in a separator, so callers can append a file name directly.
std::string TempFolder() {
  Str255 p;
  GetPath(11, p);
  std::string s(StrView(p));
  if (s.empty()) s = plat::GetTempPath();
  if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
  return s;
}

}  // namespace

// ---- Drops ---------------------------------------------------------------------------------
TDropState& DropState() {
  // One instance serves the whole program, and callers change it through the reference.
  static TDropState s;
  return s;
}

// The stored extension includes its dot, so the argument must have one too.
bool DropExtIs(const std::string& ext) { return Upper(DropState().ext) == Upper(ext); }
bool DropFilePresent() { return !DropState().name.empty() && plat::FileExists(DropState().name); }
void DropClear() { DropState() = {}; }

void DropSetFile(const std::string& name) {
  DropState().name = name;
  DropState().ext = ExtOf(name);
  // An empty url marks a local file; X3kChooseFile relies on this to build a "file:" address. A
  // url left from an earlier drop would be stored with the wrong object.
  DropState().url.clear();
}

void DropSetUrl(const std::string& url) {
  TDropState& d = DropState();
  d.url = url;
  std::string path = url;
  // The query and fragment go first, since a dot in them would be taken for the extension:
  // "b.x3k?v=1.2" would otherwise yield ".2".
  const size_t q = path.find_first_of("?#");
  if (q != std::string::npos) path.resize(q);
  const std::string ext = ExtOf(path);
  // The leading dot is taken off before cleaning, because SafeNamePart strips leading dots, and is
  // put back afterwards.
  d.ext = ext.empty() ? std::string() : "." + SafeNamePart(ext.substr(1));
  // A path that ends in a dot counts as having no extension, which makes DropReceive turn it down.
  if (d.ext == ".") d.ext.clear();
  const std::vector<std::string> f = SlashFields(path);
  std::string base;
  if (f.size() < 4) {
    base = "qx_dropdownload";
  } else {
    std::string last = f.back();
    // The extension is cut off by length, not by comparison, because cleaning may have changed its
    // characters. It is added again when the full name is built.
    if (!d.ext.empty() && last.size() >= d.ext.size()) last.resize(last.size() - d.ext.size());
    base = SafeNamePart(f[1]) + "_" + SafeNamePart(last);
  }
  d.name = TempFolder() + base + d.ext;
}

int16_t DropKeyCode() {
  if (DropExtIs(".VX6") || DropExtIs(".VX$")) return kKeyXref;
  if (DropExtIs(".X3K") || DropExtIs(".OVO")) return kKeyImport;
  if (DropExtIs(".SM6")) return kKeySymbolFile;
  return 0;
}

void DropDispatch() {
  TEventGate* g = EventGate();
  const int16_t key = DropKeyCode();
  // Clearing the state here is also the signal to DropReceive, which sees the empty name and
  // returns false.
  if (!key) {
    DropClear();
    return;
  }
  if (g) {
    // The break goes ahead of the command's key; in the other order it could end the very command
    // that was asked for.
    g->InjectKey('C', kShiftCtrl);
    g->PutKeyCode(key);
  }
}

TDownloadResult DropDownload(const std::string& url, const std::string& file, int64_t limit) {
  switch (plat::HttpGetToFile(url, file, limit)) {
    case plat::HttpGetResult::Ok: return kDownloadOk;
    case plat::HttpGetResult::BadScheme: return kDownloadRefusedScheme;
    case plat::HttpGetResult::TooLarge: return kDownloadTooLarge;
    default: return kDownloadFailed;
  }
}

bool DropReceive(const std::string& item) {
  if (item.empty()) return false;
  // A path such as "C:/parts/a.x3k" has a colon but no "://", so it is treated as a file.
  const bool address = item.find("://") != std::string::npos;
  if (!address) {
    DropSetFile(item);
    DropDispatch();
    return !DropState().name.empty();
  }
  if (!plat::IsHttpAddress(item)) {
    plat::MessageBox(qxm::LinkMsg(kMsgNotHttp), item, plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  // This must come before the download, as it works out the file name that DropDownload writes to.
  DropSetUrl(item);
  // Without an extension no command could be chosen, so the user is not even asked.
  if (DropState().ext.empty()) {
    DropClear();
    return false;
  }
  if (plat::MessageBox(qxm::LinkMsg(kMsgAskDownload) + "\n" + item, "", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
    DropClear();
    return false;
  }
  const TDownloadResult r = DropDownload(item, DropState().name);
  if (r != kDownloadOk) {
    plat::MessageBox(qxm::LinkMsg(r == kDownloadTooLarge ? kMsgDownloadTooLarge : kMsgDownloadFailed), item,
                     plat::MB_OK | plat::MB_ICONERROR);
    DropClear();
    return false;
  }
  // Copied beforehand because DropDispatch may clear the state; the comparison below then tells
  // whether this drop is still the recorded one.
  const std::string url = DropState().url;
  DropDispatch();
  return !DropState().name.empty() && DropState().url == url;
}

// ---- The import ------------------------------------------------------------------------------
bool X3kLibraryPresent(const std::string& library) { return plat::FileExists(DllPathFor(library)); }

void X3kImportKey() {
  if (TEventGate* g = EventGate()) g->PutKeyCode(kKeyImport);
}

// The CRC covers the whole address, so equal file names from different places get different symbol
// names. "file:C:/parts/bolt.x3k" gives eight hex digits, "..." and "bolt.x3k". The longest result
// is 8 + 3 + 50 = 61 characters, which fits the 63 allowed for a symbol name.
std::string X3kObjectName(const std::string& address) {
  const std::string tail50 = address.size() > 50 ? address.substr(address.size() - 50) : address;
  const size_t cut = tail50.find_last_of("/\\:");
  const std::string tail = cut == std::string::npos ? tail50 : tail50.substr(cut + 1);
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", Crc32(address.data(), uint16_t(address.size())));
  return std::string(crc) + "..." + tail;
}

namespace {
using TImportPipeFile = void (*)(TGeomPipeCRecord*, const char*);

class TObjImport : public TDllCase {
 public:
  explicit TObjImport(std::string name) : TDllCase(std::move(name)) {}
  void BindEntries() override { Bind(importPipeFile, "X3kImportPipeFile", false); }
  // Null until BindEntries has found the entry, so it has to be tested after loading.
  TImportPipeFile importPipeFile = nullptr;
};

// A pipe that remembers what it received, to tell the library's stand-in
// square for an unreadable file (one grey square of 2000 units around the
// origin) from an object.
class TImportPipe : public TGeomPipeToLayer {
 public:
  void AddPolygon(int16_t count, const TVec3* points, const uint8_t* flags) override {
    ++polygons;
    if (count == 4 && points) {
      bool square = true;
      for (int k = 0; k < 4; ++k) {
        const TVec3 p = points[k];
        // The corners may come in any order and z is not looked at; only exact values of 1000 or
        // -1000 in x and y match.
        square &= (p.x == 1000 || p.x == -1000) && (p.y == 1000 || p.y == -1000);
      }
      fallbackLike = square && polygons == 1;
    } else {
      fallbackLike = false;
    }
    // The square is passed on like any other face, which is why X3kImportFile has to delete its
    // layer afterwards.
    TGeomPipeToLayer::AddPolygon(count, points, flags);
  }
  int polygons = 0;
  bool fallbackLike = false;
};
}  // namespace

// The name must already be in the drawing's code page, since only the address is converted here.
// Callers that look the symbol up later must cut the name to 63 characters in the same way.
int16_t X3kImportFile(const std::string& path, const std::string& symbolName, const std::string& address,
                      const std::string& library) {
  if (!X3kLibraryPresent(library)) return 1;
  // An empty or missing file is no object; the library would put a grey
  // square in its place.
  if (!plat::FileExists(path) || plat::FileSizeByName(path) <= 0) return 2;
  TObjImport lib(library);
  if (!lib.LoadDll() || !lib.importPipeFile) return 1;
  TImportPipe pipe;
  // Stands for "no symbol could be made" until MakeSymbol succeeds.
  int16_t result = 3;
  {
    TGeomPipeCInterface iface(&pipe);
    pipe.OpenLayer();
    // The design family's libraries take paths as platform texts.
    lib.importPipeFile(iface.Record(), path.c_str());
  }
  if (pipe.polygons == 1 && pipe.fallbackLike) {
    // The library could not read the file: the square goes, with its layer.
    TLglAddr layer = pipe.GetLayer();
    // The layer's address was fetched before this close because LyrDelete needs it afterwards.
    pipe.CloseLayer();
    if (!IsNil(layer)) LyrDelete(layer);
    return 2;
  }
  TSymRec sym{};
  Str255 name;
  StrFromView(name, 63, symbolName.substr(0, 63));
  if (pipe.MakeSymbol(sym, name)) {
    SymbolUrlStore(sym, plat::CharToOem(address));
    result = 0;
  }
  return result;
}

bool X3kImportAndRedraw(const std::string& path, const std::string& address, const std::string& library) {
  // TX3kImportAndInsertMenu::Step builds the same name again to find the new symbol, so the two
  // expressions must stay alike.
  const std::string name = plat::CharToOem(X3kObjectName(address));
  const int16_t r = X3kImportFile(path, name.substr(0, 63), address, library);
  if (r == 0) {
    RequestRedraw(128);
    // The symbol is made, not placed: the info line names it.
    Str255 t;
    GetMsg(kMsgImported, t);
    StrAppendLong(t, 255, " " + name.substr(0, 63));
    ShowInfoText(t);
  }
  // Result 3 shows no message; the caller only gets false.
  if (r == 1) InfoMsg(kMsgImportMissing);
  if (r == 2) plat::MessageBox(qxm::LinkMsg(kMsgNoObject) + "\n" + path, "", plat::MB_OK | plat::MB_ICONERROR);
  return r == 0;
}

bool X3kChooseFile(std::string& path, std::string& address) {
  if (DropFilePresent() && (DropExtIs(".X3K") || DropExtIs(".OVO"))) {
    path = DropState().name;
    address = DropState().url.empty() ? "file:" + path : DropState().url;
    // The drop is used up once path and address are copied, so the next import opens the file
    // dialog instead of reading the same file again.
    DropClear();
    return true;
  }
  // Kept between calls, so the dialog opens where the last file was chosen; path 0 is used only
  // while it is empty.
  static std::string folder;
  Str255 p;
  if (folder.empty()) GetPath(0, p), folder = std::string(StrView(p));
  TFileDialogRequest o;
  o.kind = TFileDialogRequest::kOpen;
  o.title = plat::Utf8ToAnsi("Výběr importovaného souboru");
  o.filter = "X3K soubory (*.X3K)|*.X3K|OVO soubory  (*.OVO)|*.OVO";
  o.defaultExtension = "x3k";
  o.folder = folder;
  // A missing dialog hook counts as a cancel.
  if (!DialogHooks().runFileDialog || !DialogHooks().runFileDialog(o, path)) return false;
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) folder = path.substr(0, slash + 1);
  address = "file:" + path;
  return plat::FileExists(path);
}

namespace {

// The three scale steps must stay consecutive and in x, y, z order, because StepNumber() -
// kStScaleX is used as an index into the factor and prompt arrays.
enum : int16_t { kStImport = 1, kStPlace = 2, kStScaleX = 5, kStScaleY = 6, kStScaleZ = 7, kStAngle = 8 };
constexpr int16_t kMsgTwoPoint = 1584, kMsgAngleSet = 1585, kMsgZeroFactor = 1620;
constexpr int16_t kMsgExplodeOn = 8801, kMsgExplodeOff = 8802;

}  // namespace

void TX3kImportAndInsertMenu::Step() {
  TSymInsertSettings& set = SymInsertSettings();
  switch (StepNumber()) {
    case kStImport: {
      std::string path, address;
      // Ending is the default: every early return below leaves step 0, for which GetResult reports
      // that the command is done.
      SetStep(0);
      if (!X3kChooseFile(path, address) || !X3kImportAndRedraw(path, address, library_)) return;
      const std::string name = plat::CharToOem(X3kObjectName(address)).substr(0, 63);
      if (SymGet(sym_, SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>(name)))) SetStep(kStPlace);
      return;
    }
    case kStPlace:
      switch (place_.left) {
        // The present factor is loaded into value_ first, as GetResult hands that field to the
        // number prompt.
        case kKeyF1: value_ = set.scaleX, SetStep(kStScaleX); return;
        case kKeyF1 + 1: value_ = set.scaleY, SetStep(kStScaleY); return;
        case kKeyF1 + 2: value_ = set.scaleZ, SetStep(kStScaleZ); return;
        case kKeyF1 + 4:
          // Switching the second point off leads on to the angle prompt; switching it on only
          // shows a message.
          set.twoPoint = set.twoPoint ? 0 : 1;
          if (set.twoPoint) InfoMsg(kMsgTwoPoint);
          else SetStep(kStAngle);
          return;
        case kKeyF1 + 6: ToggleInfoMsg(set.explode, kMsgExplodeOn, kMsgExplodeOff); return;
        case kKeyShiftF10: SetStep(0); return;
        // The step stays at placing, so GetResult starts the placement command again.
        default: return;
      }
    case kStScaleX:
    case kStScaleY:
    case kStScaleZ: {
      float* factor[3] = {&set.scaleX, &set.scaleY, &set.scaleZ};
      // Factors too close to zero are refused and the old one stays: 0.0000005 fails the test,
      // while -2 passes it and goes to SymScaleClamp.
      if (std::fabs(value_) > 1e-6f) *factor[StepNumber() - kStScaleX] = SymScaleClamp(value_);
      else InfoMsg(kMsgZeroFactor);
      SetStep(kStPlace);
      return;
    }
    // Nothing is copied here, because the angle prompt was given the address of the setting
    // itself.
    case kStAngle: InfoMsg(kMsgAngleSet), SetStep(kStPlace); return;
    default: SetStep(0); return;
  }
}

int16_t TX3kImportAndInsertMenu::GetResult() {
  const TSymInsertSettings& set = SymInsertSettings();
  int16_t result = kResultDone;
  switch (StepNumber()) {
    // There is no prompt for this step; Step opens the file dialog itself.
    case kStImport: ClearFunctionKeys(); return kResultIdle;
    case kStPlace:
      // The keys are set up anew on each return to placing, so the toggles on F5 and F7 show their
      // current state.
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4424, true);
      SetFunctionKeyMsg(2, 4425, true);
      SetFunctionKeyMsg(3, 4426, true);
      SetToggleKeyMsg(5, 3889, set.twoPoint != 0, true);
      SetToggleKeyMsg(7, 4811, set.explode != 0, true);
      SetFunctionKeyMsg(20, 3480, true);
      RedrawFunctionKeys();
      // Emptied so that Step cannot act on a key left from the previous round.
      place_ = TPtrPointArgRec{};
      CallCmd416(&sym_, TVec3{0, 0, 0}, place_, result);
      return result;
    case kStScaleX:
    case kStScaleY:
    case kStScaleZ: {
      static constexpr int16_t kPrompt[3] = {415, 416, 1260};
      real_ = TRealKeysArgRec{};
      CallGetRealKeys(kPrompt[StepNumber() - kStScaleX], 0, &value_, 0, real_, result);
      return result;
    }
    case kStAngle:
      angle_ = TAngleKeysArgRec{};
      CallGetAngleKeys(414, &SymInsertSettings().angle, 0, angle_, result);
      return result;
    default: return kResultDone;
  }
}

void X3kImportStart(int16_t* result, const std::string& library) {
  if (result) *result = 0;
  if (!X3kLibraryPresent(library)) {
    InfoMsg(kMsgImportMissing);
    // A drop left in the state would be picked up by a later import in place of the user's choice.
    DropClear();
    return;
  }
  // The object lives until the command is left; a second start while it
  // runs (the import key during placement) is ignored.
  static TX3kImportAndInsertMenu menu;
  if (menu.StepNumber() != 0) return;
  // Replacing the object resets the symbol and all answers of the last run. It must follow the
  // test above, or a running command would lose its state.
  menu = TX3kImportAndInsertMenu(library);
  int16_t r = 0;
  CallCmd1098(menu, r);
  if (result) *result = r;
}
