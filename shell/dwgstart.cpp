// The main window's drawing state without the toolkit: start request,
// recent list, caption, the start assistant's entry and the save dialog's
// checks.
#include "shell/dwgstart.h"

#include <algorithm>

#include "shell/autoclient.h"
#include "shell/drawfiletexts.h"
#include "shell/shelltexts.h"
#include "shell/startup.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgstate.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr size_t kRecentMax = 6;

TMainFileState g_state;
IMainFilePort* g_port = nullptr;
TStartDialogRunner g_startRunner = nullptr;
TStartDialogCloser g_startCloser = nullptr;
TSaveDialogRunner g_saveRunner = nullptr;
bool g_newDrawing = false;
bool g_saveFirst = false;

std::string Res(int id) { return DrawingFileRes(id); }

std::string Caption() { return Res(kResVelmarCaption); }

size_t NameStart(const std::string& s) {
  const size_t p = s.find_last_of("/\\");
  return p == std::string::npos ? 0 : p + 1;
}

std::string Stem(const std::string& file) {
  const size_t ns = NameStart(file);
  const size_t dot = file.find_last_of('.');
  return dot != std::string::npos && dot >= ns ? file.substr(0, dot) : file;
}

bool SameText(const std::string& a, const std::string& b) { return plat::AnsiUpper(a) == plat::AnsiUpper(b); }

bool Exists(const std::string& f) { return plat::FileExists(f); }

std::string DwgExt() {
  Str255 t;
  MsgSet(t, Str255::cap, 274);
  return t.empty() ? std::string(".VX6") : t.str();
}

// Removes every file of the list, or none: each is first moved aside; when
// one cannot be, the moved ones get their names back.
bool RemoveAllOrNone(const std::vector<std::string>& files) {
  std::vector<std::pair<std::string, std::string>> moved;
  for (const std::string& f : files) {
    if (!Exists(f)) continue;
    const std::string aside = f + "~del";
    plat::DeleteFile(aside);
    if (!plat::MoveFile(f, aside, true)) {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) plat::MoveFile(it->second, it->first, true);
      return false;
    }
    moved.push_back({f, aside});
  }
  for (const auto& m : moved) plat::DeleteFile(m.second);
  return true;
}

std::string FileList(const std::vector<std::string>& files) {
  std::string s;
  for (const std::string& f : files) s += f + "\n";
  return s;
}

}  // namespace

TMainFileState& MainFileState() { return g_state; }

std::string DrawingContentFile() {
  const TOpenDrawing* d = Dwg();
  const std::string& f = g_state.contentFile;
  // Only while the drawing that came from it is open under its name.
  if (!d || !d->open || f.empty()) return {};
  const size_t slash = f.find_last_of('/');
  return f.substr(slash == std::string::npos ? 0 : slash + 1) == d->name.str() ? f : std::string();
}

std::string ReadOnlyFileShown(const std::string& own) {
  const std::string f = DrawingContentFile();
  return f.empty() ? own : f;
}

std::string DrawingSaveOffer() {
  const TOpenDrawing* d = Dwg();
  if (!d) return {};
  const std::string f = DrawingContentFile();
  const size_t slash = f.find_last_of('/');
  return (slash == std::string::npos ? std::string() : f.substr(0, slash + 1)) + d->name.str() + ".VX6";
}
void MainFileSetPort(IMainFilePort* port) { g_port = port; }

void MainFileDrawingOpened(const std::string& file) {
  DwgNoteUnchanged();  // as it is on disk
  if (g_port) g_port->DrawingOpened(file);
}
void SetStartDialogRunner(TStartDialogRunner runner) { g_startRunner = runner; }
bool StartDialogInstalled() { return g_startRunner != nullptr; }
void SetStartDialogCloser(TStartDialogCloser closer) { g_startCloser = closer; }
void CloseStartDialog() {
  if (g_startCloser) g_startCloser();
}
void SetSaveDialogRunner(TSaveDialogRunner runner) { g_saveRunner = runner; }

// ---- The start ------------------------------------------------------------------------------

bool ChooseDrawingStart(std::string& name) {
  TMainFileState& st = g_state;
  std::string file;
  // Save As told the clients that the drawing was left for the new file
  // (one drawing-closed event); the new file opened in its place is no
  // second leaving, whether its open succeeds or not.
  if (st.startRequest == 3) ForgetDrawingLeft();
  if (st.startRequest == 2 || st.startRequest == 3) {
    file = st.requestedFile;
    st.startRequest = 0;
    // A requested file is judged like the assistant's choice: a drawing left
    // by a crash is recovered, another station's opened only read-only.
    Str255 stem(Stem(file));
    uint8_t readOnly = 0;
    if (!DwgOpenCheck(stem, Str255::cap, readOnly)) return false;
    file = stem.str() + DwgExt();
    st.checked = true;
    st.checkedReadOnly = readOnly;
  } else {
    if (!g_startRunner) return false;
    const bool newPage = st.startRequest == 1;
    st.checked = false;
    if (!g_startRunner(newPage, file)) return false;
    st.startRequest = 0;
  }
  const size_t ns = NameStart(file);
  SetPath(0, file.substr(0, ns));
  name = Stem(file).substr(ns);
  if (!name.empty()) TellDrawingChosen(file);
  return !name.empty();
}

bool CheckExistingDrawingFiles(const std::string& file) {
  std::vector<std::string> found;
  const int16_t bits = DwgFileStateFlags(Str255(Stem(file)), found);
  // A live process's drawing is never deleted, whatever else lies beside it.
  if (((bits & kStateInUse) && !(bits & kStateSaveCut)) || DwgInUse(Stem(file))) {
    plat::MessageBox(Res(kResInUseMarked), Caption(), plat::MB_OK | plat::MB_ICONINFORMATION);
    return false;
  }
  // The drawing file itself is replaced only after its own question.
  const std::string dwg = DwgStateNames(Stem(file)).dwg;
  const bool dwgExists = Exists(dwg) || Exists(file);
  if (found.empty() && !dwgExists) return true;
  if (!found.empty()) {
    const std::string text = Res(kResFilesFound) + "\n\n" + FileList(found) + Res(kResDeleteFiles);
    if (plat::MessageBox(text, Caption(), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return false;
  }
  if (dwgExists) {
    const std::string text = FormatResText(Res(kResOverwriteFile), {Exists(file) ? file : dwg});
    if (plat::MessageBox(text, Caption(), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return false;
    found.push_back(Exists(file) ? file : dwg);
  }
  return RemoveAllOrNone(found);
}

std::string DefaultNewDrawingName(const std::string& folder) {
  std::string f = folder;
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '\\';
  const std::string stem = Res(kResNewStem);
  for (int n = 0;; ++n) {
    const std::string base = stem + std::to_string(n);
    if (!Exists(f + base + ".VX6") && !Exists(f + base + ".VX$")) return base + ".VX6";
  }
}

// ---- Caption and recent drawings -----------------------------------------------------------------

std::string MainCaptionText(const std::string& name) {
  std::string c = Res(kResVelmarCaption) + " cad " + ProgramVersionIntText();
  c += FormatResText(Res(kResCaptionDrawing), {name});
  if (g_state.readOnly) c += Res(kResReadOnlyMark);
  return c;
}

namespace {
std::string g_shownTitle;
void ShowTitle(const std::string& text) {
  g_shownTitle = text;
  if (g_port) g_port->SetCaption(text);
}
}  // namespace

void UpdateMainCaption(const std::string& name) {
  g_state.caption = MainCaptionText(name);
  ShowTitle(g_state.caption);
}

void ShowProgressTitle(const std::string& text) { ShowTitle(text); }
void RestoreMainCaption() { ShowTitle(g_state.caption); }
const std::string& ShownWindowTitle() { return g_shownTitle; }

// One entry per drawing file: the load command names it with the kernel's
// "\\" where an automation client names it with "/", and either may write
// a folder's separator twice; the names are compared with every run of
// separators as one "/" (and without regard to case, as before).
namespace {
std::string RecentKey(const std::string& file) {
  std::string k;
  for (const char c : file) {
    const bool sep = c == '\\' || c == '/';
    if (sep && !k.empty() && k.back() == '/') continue;
    k += sep ? '/' : c;
  }
  return plat::AnsiUpper(k);
}
}  // namespace

std::string DrawingFileShown(const std::string& file) {
  std::string found;
  if (!file.empty() && plat::FindFileNoCase(file, &found)) return found;
  // The open drawing's file lives under its locked name meanwhile: its name
  // is the one it goes back to.
  const std::string slashed = plat::SlashPath(file);
  const TOpenDrawing* d = Dwg();
  if (d && d->open && !d->dwgFile.empty() && SameText(slashed, plat::SlashPath(d->dwgFile.str())))
    return plat::SlashPath(d->dwgFile.str());
  return slashed;
}

std::string DrawingNameShown(const std::string& file) {
  const std::string shown = DrawingFileShown(file);
  const size_t slash = shown.find_last_of('/');
  return slash == std::string::npos ? shown : shown.substr(slash + 1);
}

namespace {
// A name whose folder goes through "." or ".." (a drawing named on the
// command line as "bin/../dwg/plan.vx6") names it by the folder the file
// system has for it: listed so, it is one entry with the same drawing
// opened from the dialog, and the menu shows a path a user can read.
std::string WithoutDotFolders(const std::string& file) {
  const std::string s = "/" + plat::SlashPath(file);
  if (s.find("/../") == std::string::npos && s.find("/./") == std::string::npos) return file;
  const size_t slash = file.find_last_of("/\\");
  const std::string real = plat::GetFinalPathName(file.substr(0, slash + 1));
  if (real.empty()) return file;
  return real + (real.back() == '/' ? "" : "/") + file.substr(slash + 1);
}
}  // namespace

void RecentDrawingsAdd(const std::string& given) {
  if (given.empty()) return;
  const std::string file = WithoutDotFolders(DrawingFileShown(given));
  auto& r = g_state.recent;
  const std::string key = RecentKey(file);
  r.erase(std::remove_if(r.begin(), r.end(), [&](const std::string& e) { return RecentKey(e) == key; }), r.end());
  r.insert(r.begin(), file);
  if (r.size() > kRecentMax) r.resize(kRecentMax);
  if (g_port) g_port->RecentListChanged();
}

void MainFileListPrune() {
  auto& r = g_state.recent;
  if (r.size() < 2) return;
  const size_t before = r.size();
  // The entries from the first up to, not including, the last one: the last
  // entry stays even when its file is missing.
  r.erase(std::remove_if(r.begin(), r.end() - 1, [](const std::string& e) { return !Exists(e); }), r.end() - 1);
  if (r.size() != before && g_port) g_port->RecentListChanged();
}

// ---- The save dialog's checks ---------------------------------------------------------------------

std::string SaveNameNormalize(const std::string& chosen) {
  std::string f = chosen;
  const std::string up = plat::AnsiUpper(f);
  if (up.find(".VX$") == std::string::npos && up.find(".VX6") == std::string::npos) f += ".VX6";
  // The name keeps every letter as typed, case included: the upper-cased
  // names of old came from a file system that ignored case, and here
  // "Plan.VX6" and "PLAN.VX6" are two files. Only the extension is put
  // right, and one typed as ".vx6" stays as it was typed. The comparisons
  // with the drawing's own name and its companions still ignore case.
  const size_t dot = f.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(f) || !SameText(f.substr(dot), ".VX6")) f = Stem(f) + ".VX6";
  return f;
}

bool SaveNameAccept(const std::string& file) {
  TOpenDrawing* d = Dwg();
  const std::string own = d ? d->name.str() + ".VX6" : std::string();
  if (!own.empty() && SameText(file.substr(NameStart(file)), own)) return true;
  std::vector<std::string> found;
  const int16_t bits = DwgFileStateFlags(Str255(Stem(file)), found);
  // Another station's drawing of that name: its live file is never touched.
  if ((bits & kStateLocked) || DwgInUse(Stem(file))) {
    plat::MessageBox(FormatResText(Res(kResNameInUse), {file}), Caption(), plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  }
  found.erase(std::remove_if(found.begin(), found.end(),
                             [](const std::string& f) { return SameText(f.substr(f.size() > 4 ? f.size() - 4 : 0), ".BAK"); }),
              found.end());
  if (found.empty()) return true;
  const std::string text = FormatResText(Res(kResCompanionDelete), {FileList(found)});
  if (plat::MessageBox(text, Caption(), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return false;
  return RemoveAllOrNone(found);
}

bool AskSaveDrawingName(std::string& name, int mode) {
  if (!g_saveRunner) return false;
  std::string chosen = name;
  if (!g_saveRunner(chosen, mode)) return false;
  const std::string file = SaveNameNormalize(chosen);
  if (!SaveNameAccept(file)) return false;
  name = file;
  return true;
}

// ---- Flags --------------------------------------------------------------------------------------

bool IsNewDrawing() { return g_newDrawing; }
void SetNewDrawing(bool on) { g_newDrawing = on; }
bool GetSaveFirstFlag() { return g_saveFirst; }
void SetSaveFirstFlag(bool on) { g_saveFirst = on; }
