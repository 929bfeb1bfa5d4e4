// The object-update plug-in binding. Entries are looked up by name when they
// are needed; an exception out of the plug-in is caught at each entry.
#include "commands/building/identify/x3kupdate.h"

#include <cstring>
#include <exception>

#include "shell/fnkeys.h"
#include "shell/stationcfg.h"
#include "commands/building/identify/x3kabi.h"
#include "kernel/database/symbolurl.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"

namespace {

// Binds a library loaded at run time to one identified entity: it hands "Init" a set of callbacks,
// then passes menu set-up and key presses on to the library. The callbacks carry no context
// argument, so the attribute ones reach their object through g_plugin, which the constructor sets
// around "Init" and which is otherwise set through UpdatePlugin(). Symbol data is read anew from
// the entity's file at each call. The destructor runs "DeInit" before it unloads the library.
constexpr char kLibraryName[] = "libQXX3kUpdate.so";
constexpr int kValueMax = 80, kNameMax = 12;

TX3kUpdate* g_plugin = nullptr;

// Texts handed back stay valid until the same callback is called again.
std::string g_pathText, g_atrText, g_keyText;

void CbImportObject(const char*) {
  // Object files of this format have no import in this program: nothing to do.
}

void CbSetKey(int32_t slot, const char* label, const char* hint) {
  if (slot < 1 || slot > 20) return;
  // The label field is 8 characters padded with blanks: "Open" is followed by four, and a longer
  // label is cut. An empty or null label hides the key, though its hint is still set.
  char l8[9] = "        ";
  const std::string l = label ? label : "";
  std::memcpy(l8, l.data(), std::min<size_t>(8, l.size()));
  if (l.empty()) HideFunctionKey(int16_t(slot));
  else SetFunctionKeyLabel(int16_t(slot), l8);
  SetFunctionKeyHint(int16_t(slot), Str255(std::string(hint ? hint : "")));
  RedrawFunctionKeys();
}

void CbShowInfo(const char* text, int32_t) { ShowInfoText(Str255(std::string(text ? text : "").substr(0, 256))); }

const char* CbGetPath(int32_t n) {
  g_pathText.clear();
  // An entry outside 0..33 gives an empty text, not a null pointer.
  if (n >= 0 && n <= 33) {
    Str255 p;
    GetPath(n, p);
    g_pathText = p.str();
  }
  return g_pathText.c_str();
}

const char* CbGetAttribute(const char* name) {
  g_atrText = g_plugin && name ? g_plugin->GetSymbolAttribute(name) : "";
  return g_atrText.c_str();
}

void CbSetAttribute(const char* name, const char* value) {
  if (g_plugin && name) g_plugin->SetSymbolAttribute(name, value ? value : "");
}

const char* CbGetRegistryKey() {
  g_keyText = RegistryProgramKey();
  return g_keyText.c_str();
}

bool ReadSymbol(const TEntRec* e, TSymRec& s) {
  return e && e->kind == VXEntSym && e->file && SymGetFrom(e->file, s, e->sym.symdef);
}

// The call is abandoned at an exception, so a result set inside f keeps its earlier value: Command
// then answers false.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace

TX3kUpdate*& UpdatePlugin() { return g_plugin; }

std::string X3kUpdateLibraryPath() { return plat::ProgramFolder() + kLibraryName; }

// Only the pointer to the entity is kept, so the entity must outlive this object.
TX3kUpdate::TX3kUpdate(const TEntRec* ent, const std::string& library) : ent_(ent) {
  // Only by its full path: never by the system's search.
  const std::string path = library.empty() ? X3kUpdateLibraryPath() : library;
  // A name without a slash would set off the loader's own search, so it leaves the object unloaded
  // and the other calls do nothing.
  if (path.find('/') == std::string::npos) return;
  lib_ = plat::LoadLibrary(path);
  if (!lib_) return;
  url_ = GetSymbolUrl();
  if (auto init = plat::GetProc<x3k::TInit>(lib_, "Init")) {
    // The previous instance comes back after "Init", so constructing an object leaves
    // UpdatePlugin() as it was.
    TX3kUpdate* saved = g_plugin;
    g_plugin = this;
    Guarded([&] {
      init(CbImportObject, CbSetKey, CbShowInfo, CbGetPath, CbGetAttribute, CbSetAttribute, CbGetRegistryKey, nullptr,
           url_.c_str(), 0);
    });
    g_plugin = saved;
  }
}

TX3kUpdate::~TX3kUpdate() {
  if (!lib_) return;
  // "DeInit" has to run while the library's code is still mapped.
  if (auto deinit = plat::GetProc<x3k::TVoid>(lib_, "DeInit")) Guarded([&] { deinit(); });
  plat::FreeLibrary(lib_);
}

bool TX3kUpdate::HasUrl() const { return lib_ && !url_.empty(); }

void TX3kUpdate::InitMenu() {
  if (!lib_) return;
  if (auto f = plat::GetProc<x3k::TVoid>(lib_, "InitMenu")) Guarded([&] { f(); });
}

bool TX3kUpdate::Command(int16_t key) {
  if (!lib_) return false;
  auto f = plat::GetProc<x3k::TCommand>(lib_, "Command");
  if (!f) return false;
  bool handled = false;
  Guarded([&] { handled = f(key) != 0; });
  return handled;
}

std::string TX3kUpdate::GetSymbolUrl() const {
  std::string url;
  TSymRec s;
  if (ReadSymbol(ent_, s)) SymbolUrlRead(s, url);
  return url;
}

std::string TX3kUpdate::GetSymbolAttribute(const std::string& name) const {
  TSymRec s;
  TAtrRec a;
  if (!ReadSymbol(ent_, s) || !AtrFindFrom(ent_->file, s.firstAtr, Str255(name.substr(0, kNameMax)), a)) return "";
  if (a.kind != 2) return "";
  return StrStd(a.s.str).substr(0, kValueMax);
}

bool TX3kUpdate::SetSymbolAttribute(const std::string& name, const std::string& value) {
  TSymRec s;
  if (!ReadSymbol(ent_, s)) return false;
  const std::string v = value.substr(0, kValueMax);
  TAtrRec a;
  // An existing attribute is changed in place, but only if it is a text (kind 2); another kind is
  // left alone and false returned.
  if (AtrFindFrom(ent_->file, s.firstAtr, Str255(name.substr(0, kNameMax)), a)) {
    if (a.kind != 2) return false;
    StrFromView(a.s.str, kValueMax, v);
    return AtrUpdate(a);
  }
  AtrInit(a, 2);
  StrFromView(a.name, kNameMax, name.substr(0, kNameMax));
  StrFromView(a.s.str, kValueMax, v);
  // Adding works on the chain ends held in s, so the symbol record has to be written back
  // afterwards.
  if (!AtrAddTo(ent_->file, a, s.firstAtr, s.lastAtr)) return false;
  return SymUpdate(s);
}
