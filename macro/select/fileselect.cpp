// The file selection sub-commands 504 and 505 and their selection worker.
#include "kernel/base/cmdnumbers.h"
#include "macro/select/fileselect.h"

#include <iterator>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int kResPictureFilter = 64858;
constexpr int kResPlotFilters = 64859;
constexpr int kResSinglePlotFilter = 64860;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyExit = 349;
constexpr int kPathMacros = 4;

// Each list is a run of caption|pattern pairs, and a filter index counts the pairs from 1: in the
// plot list 4 is "HP Large Size" and 5 the .prn entry. Reordering the pairs changes what a
// returned index means.
const TResourceString kTexts[] = {
    {kResPictureFilter,
     "Obrazové soubory (*.bmp),(*.jpg),(*.wmf)|*.bmp;*.jpg;*.wmf|Bitmapové soubory (*.bmp)|*.bmp|JPG soubory "
     "(*.jpg)|*.jpg|WMF soubory (*.wmf)|*.wmf"},
    {kResPlotFilters,
     "HP-GL/2 (nekomprimováno) (*.plt)|*.plt|HP-GL/2 (komprimováno) (*.plt)|*.plt|HP Small Size (*.plt)|*.plt|HP "
     "Large Size (*.plt)|*.plt|Windows tiskové soubory (*.prn)|*.prn|"},
    {kResSinglePlotFilter, "(*.plt)|*.plt|"},
};

std::string Res(int id) {
  // The static makes the table register once, on the first call, and before the lookup below needs
  // it.
  static const bool registered = (RegisterResourceStrings(kTexts, int(std::size(kTexts))), true);
  (void)registered;
  std::string s;
  GetResourceString(id, s);
  return s;
}

// Stays in force across selections until it is set again; only the filter choice for plot files
// reads it.
bool g_singlePlotFormat = false;

std::string Trim(std::string_view s) { return std::string(plat::TrimText(s)); }

bool IsSep(char c) { return c == '\\' || c == '/'; }

// A name that names its own root: a drive ("x:\") or an absolute path of
// this system ("/...").
bool HasRoot(const std::string& s) {
  return (s.size() >= 3 && s[1] == ':' && IsSep(s[2])) || (!s.empty() && s[0] == '/');
}

// A colon counts as a separator too, so "C:PLAN" splits into folder "C:" and file "PLAN".
size_t LastSep(const std::string& s) { return s.find_last_of("\\/:"); }

std::string FilePart(const std::string& s) {
  const size_t p = LastSep(s);
  return p == std::string::npos ? s : s.substr(p + 1);
}
std::string FolderPart(const std::string& s) {
  const size_t p = LastSep(s);
  return p == std::string::npos ? std::string() : s.substr(0, p + 1);
}
// The name without the extension of its file-name part (a dot in the folder stays).
std::string WithoutExtension(const std::string& s) {
  // For "A.B\PLAN" start is 4 and the last dot is at 1, so nothing is cut; "A.B\PLAN.VXX" loses
  // only ".VXX".
  const size_t start = LastSep(s) == std::string::npos ? 0 : LastSep(s) + 1;
  const size_t dot = s.rfind('.');
  return dot != std::string::npos && dot >= start ? s.substr(0, dot) : s;
}

// An empty folder stays empty: a separator added to it would turn a relative name into one at the
// root.
std::string WithSep(const std::string& folder) {
  if (folder.empty() || IsSep(folder.back())) return folder;
  return folder + "\\";
}

// Folders compared as the kernel compares them: without regard to case,
// either separator, a trailing separator or not.
std::string FolderKey(std::string f) {
  // The key serves comparison only and is not a path to store: "C:\Dwg\" and "c:/dwg" both become
  // "C:/DWG". A lone "/" is kept, so the root does not shrink to an empty name.
  for (char& c : f)
    if (c == '\\') c = '/';
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return plat::AnsiUpper(f);
}

// A null target is skipped, so a job may leave out its name or result buffer. A buffer that is
// given must hold a short string of 255 characters.
void Put(unsigned char* s, const std::string& text) {
  if (s) StrFromView(s, 255, text);
}

std::string MsgText(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

// Step 7: a file was chosen.
void Chosen(TFileSelectJob& j, const std::string& full) {
  // Dialogs and typed names both end here. With keepExtension off, "C:\M\A.VXX" gives result
  // "C:\M\A", folder "C:\M\" and name "A"; with it on, only the result keeps ".VXX". The folder is
  // cut to 255 because callers store it as a short string.
  j.status = 0;
  j.endKey = 0;
  Put(j.result, j.keepExtension ? full : WithoutExtension(full));
  j.folder = FolderPart(full);
  if (j.folder.size() > 255) j.folder.resize(255);
  Put(j.name, WithoutExtension(FilePart(full)));
}

// Runs the dialog of the request; the module tree for ".VXX" in open mode.
void RunDialog(TFileSelectJob& j, bool moduleTree) {
  // Status and end key change only through Chosen, so when a dialog is cancelled or its hook is
  // not installed, whatever the job held before the call stands.
  const TDialogHooks& hooks = DialogHooks();
  std::string chosen;
  if (moduleTree) {
    if (hooks.showModuleSelection && hooks.showModuleSelection(j.request.fileName, chosen) == 1) {
      j.filterIndex = 1;
      Chosen(j, chosen);
    } else {
      Str255 macros;
      GetPath(kPathMacros, macros);
      // Without a choice from the tree the job's folder becomes the macro folder, while the status
      // stays as it was.
      j.folder = macros.str();
    }
    return;
  }
  if (!hooks.runFileDialog) return;
  // The dialog works on a copy: a filter picked in a cancelled dialog does not reach the job, and
  // the index is carried back only with a chosen file.
  TFileDialogRequest r = j.request;
  if (!hooks.runFileDialog(r, chosen) || chosen.empty()) return;
  j.filterIndex = int16_t(r.filterIndex);
  Chosen(j, chosen);
}

}  // namespace

void FileSelectSetSinglePlotFormat(bool on) { g_singlePlotFormat = on; }
bool FileSelectSinglePlotFormat() { return g_singlePlotFormat; }

// Splits a filter into the caption|pattern text for the dialog and a lower-case default extension
// of at most three characters. ".VXX" gives "*.VXX|*.VXX" and "vxx"; a full list passes through
// unchanged and its first pattern supplies the extension.
void FileSelectFilterParts(const std::string& filter, std::string& dialogFilter, std::string& extension) {
  extension.clear();
  if (!filter.empty() && filter[0] == '.') {
    extension = filter.substr(1, 3);
    dialogFilter = "*" + filter + "|" + "*" + filter;
  } else if (filter.find('|') == std::string::npos && filter.rfind("*.", 0) == 0) {
    // One pattern alone ("*.flt", as a message holds it): it is its own caption.
    for (size_t i = 2; i < filter.size() && extension.size() < 3; ++i) {
      // A second pattern ends the extension: "*.ab;*.cd" gives "ab".
      if (filter[i] == ' ' || filter[i] == ';') break;
      extension += filter[i];
    }
    dialogFilter = filter + "|" + filter;
  } else {
    dialogFilter = filter;
    const size_t bar = filter.find('|');
    if (bar != std::string::npos) {
      // The search starts behind the first bar, because captions contain dots as well, as in
      // "(*.plt)|*.plt|". The dot must also come before the next bar, or it would belong to a
      // later pair.
      const size_t dot = filter.find('.', bar + 1);
      const size_t stop = filter.find('|', bar + 1);
      if (dot != std::string::npos && (stop == std::string::npos || dot < stop))
        for (size_t i = dot + 1; i < filter.size() && extension.size() < 3; ++i) {
          if (filter[i] == ' ' || filter[i] == '|' || filter[i] == ';') break;
          extension += filter[i];
        }
    }
  }
  extension = plat::AnsiLower(extension);
}

void FileSelectRun(TFileSelectJob& j) {
  // A dialog may change the process's current directory, so it is noted here and put back at the
  // end.
  const std::string savedCwd = plat::GetCurrentDirectory();
  TKernelGlobals* g = KernelGlobals;
  // FileDialogKind is a one-time request left by the caller: 2 saves, 3 opens or creates, other
  // values open. It is cleared at the end, so the next selection starts as a plain open.
  const bool save = g && g->FileDialogKind == 2;
  const bool openOrNew = g && g->FileDialogKind == 3;

  // The filter: pictures and plot files take their lists.
  std::string filter = j.filter;
  if (filter == ".bmp") filter = Res(kResPictureFilter);
  if (filter == ".prn" || filter == ".PRN" || filter == ".plt" || filter == ".PLT") {
    if (g_singlePlotFormat) {
      filter = Res(kResSinglePlotFilter);
      j.filterIndex = 1;
    } else {
      // Here the caller's filter index is kept, since four entries share *.plt and only the index
      // tells their formats apart. The other filters start at 1.
      filter = Res(kResPlotFilters);
    }
  } else {
    j.filterIndex = 1;
  }
  if (j.filterIndex < 1) j.filterIndex = 1;
  filter = Trim(filter);
  const std::string upper = plat::AnsiUpper(filter);
  std::string dialogFilter, ext;
  FileSelectFilterParts(filter, dialogFilter, ext);

  TFileDialogRequest& r = j.request;
  r = TFileDialogRequest{};
  r.filter = dialogFilter;
  r.defaultExtension = ext;
  r.filterIndex = j.filterIndex;
  r.folder = j.folder;
  {
    const std::string proposed = j.name ? StrStd(j.name) : std::string();
    r.fileName = WithoutExtension(FilePart(proposed));
  }

  // Waiting keys replace the dialog, unless they spell a folder. Reading stops at Enter or Exit,
  // and the keys behind it stay in the buffer for whoever reads next.
  if (KeyBufWaiting()) {
    // Typed ahead or put there by a menu sequence: the name comes from the keys.
    std::string typed;
    bool exitKey = false;
    while (KeyBufWaiting()) {
      const int16_t k = KeyBufGet();
      if (k == kKeyEnter) break;
      if (k == kKeyExit) {
        exitKey = true;
        break;
      }
      // Codes outside 1 to 255 stand for no character and are dropped.
      if (k > 0 && k < 256) typed += char(k);
    }
    if (exitKey) {
      j.status = 2;
      j.endKey = kKeyExit;
    } else {
      std::string text = Trim(plat::OemToChar(typed));
      if (!text.empty() && text[0] == '[') text.erase(0, 1);
      if (!text.empty() && IsSep(text.back())) {
        // A folder: a dialog opens there.
        if (HasRoot(text)) j.folder = text;
        else j.folder = WithSep(j.folder) + text;
        // With job folder "C:\DWG", typing "SUB\" opens the dialog in "C:\DWG\SUB\"; a rooted
        // folder replaces the job's. The module tree is not used here, as its hook takes a file
        // name but no folder.
        r.folder = j.folder;
        r.kind = save ? TFileDialogRequest::kSave : openOrNew ? TFileDialogRequest::kOpenOrNew : TFileDialogRequest::kOpen;
        RunDialog(j, false);
      } else if (!text.empty()) {
        // The extension is added only where Chosen will keep it. With "prn", "PLAN" becomes
        // "PLAN.prn", while "PLAN.PRN" stays, because case is ignored.
        if (j.keepExtension && !ext.empty()) {
          const std::string dotExt = "." + ext;
          if (text.size() < dotExt.size() ||
              !plat::AnsiSameText(text.substr(text.size() - dotExt.size()), dotExt))
            text += dotExt;
        }
        // A rooted name is taken whole, one with a separator inside counts from the program
        // folder, and a bare name goes into the job's folder. The disk is not consulted, so a
        // typed name may belong to no file.
        std::string full;
        if (HasRoot(text)) full = text;
        else if (text.find_first_of("\\/") != std::string::npos) full = ProgramFolder() + text;
        else full = WithSep(j.folder) + text;
        Chosen(j, full);
      }
    }
  } else {
    // The dialog.
    std::string title = j.titleMsg != 0 ? MsgText(j.titleMsg) : std::string();
    if (j.titleMsg == 0) {
      Str255 t;
      GetInputText(t);
      title = t.str();
    }
    r.title = plat::OemToChar(Trim(title));
    // Cancelled is the answer set in advance; Chosen overwrites it when a file is picked.
    j.status = 2;
    j.endKey = kKeyExit;
    bool moduleTree = false;
    // The order matters: save and open-or-new win over the filter, so ".VXX" reaches the module
    // tree only in open mode. The picture list also arrives here as "bmp", from its first pattern.
    if (save) {
      r.kind = TFileDialogRequest::kSave;
    } else if (openOrNew) {
      r.kind = TFileDialogRequest::kOpenOrNew;
    } else if (upper == ".CHR") {
      r.kind = TFileDialogRequest::kPreviewOpen;
    } else if (ext == "bmp") {
      r.kind = TFileDialogRequest::kPictureOpen;
    } else if (upper == ".VXX") {
      moduleTree = true;
    } else {
      r.kind = TFileDialogRequest::kOpen;
    }
    RunDialog(j, moduleTree);
  }

  if (g) g->FileDialogKind = 0;
  if (!savedCwd.empty()) plat::SetCurrentDirectory(savedCwd);
}

// ---- Commands 504 and 505 --------------------------------------------------------------

namespace {

struct TSelectFileState {
  int16_t state;
  Str255 startFolder;
};
struct TSelectFileExState {
  int16_t state;
};

// Enter without an argument record, Step and Leave only end.
template <class S>
int16_t SelectEnds(S& s) {
  s.state = 0;
  return kResultDone;
}

// The whole selection runs inside this one call and the answers are in the record on return, so no
// later step has work left to do.
int16_t SelectFile(TSelectFileState& s, void* arg) {
  if (!arg) return SelectEnds(s);
  s.state = 1;
  auto& a = *static_cast<TSelectFileArgRec*>(arg);
  // The macro machine marks its selections with -1 so that no folder is stored;
  // read it before GetPath records this entry.
  const bool storeFolder = KernelGlobals && KernelGlobals->LastPathEntry != -1;
  GetPath(a.pathNumber, s.startFolder);
  TFileSelectJob j;
  j.filter = plat::OemToChar(MsgText(a.filterMsg));
  j.titleMsg = a.prompt;
  j.folder = s.startFolder.str();
  j.name = static_cast<unsigned char*>(a.name);
  j.result = static_cast<unsigned char*>(a.fullName);
  j.keepExtension = a.keepExtension != 0;
  j.filterIndex = a.filterIndex;
  FileSelectRun(j);
  a.status = j.status;
  // The end key is written only for a cancelled selection; after a choice the caller's value
  // stays.
  if (j.status == 2) a.endKey = j.endKey;
  a.filterIndex = j.filterIndex;
  // Comparing keys avoids storing the same folder again when just its case or separators differ.
  if (j.status == 0 && storeFolder && FolderKey(j.folder) != FolderKey(s.startFolder.str()))
    SetPath(a.pathNumber, j.folder);
  return kResultDone;
}

// Unlike SelectFile, the filter text and the start folder come straight from the record, and the
// chosen folder is written back into it.
int16_t SelectFileEx(TSelectFileExState& s, void* arg) {
  if (!arg) return SelectEnds(s);
  s.state = 1;
  auto& a = *static_cast<TSelectFileExArgRec*>(arg);
  auto* folder = static_cast<unsigned char*>(a.folder);
  TFileSelectJob j;
  j.filter = plat::OemToChar(StrView(a.filter));
  j.titleMsg = a.title;
  j.folder = folder ? StrStd(folder) : std::string();
  j.name = static_cast<unsigned char*>(a.name);
  j.result = static_cast<unsigned char*>(a.fullName);
  j.keepExtension = a.keepExtension != 0;
  j.filterIndex = a.filterIndex;
  FileSelectRun(j);
  a.status = j.status;
  if (j.status == 2) a.endKey = j.endKey;
  a.filterIndex = j.filterIndex;
  if (j.status == 0) {
    if (folder) StrFromView(folder, 255, j.folder);
    // The folder also goes to the path entry recorded last, if that lies within 0 to kPathEntries
    // - 1; -1 means none and stores nothing.
    const int16_t entry = KernelGlobals ? KernelGlobals->LastPathEntry : -1;
    if (entry >= 0 && entry < kPathEntries) SetPath(entry, j.folder);
  }
  return kResultDone;
}

}  // namespace

int16_t CmdSelectFile(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TSelectFileState> kSelect{SelectFile, SelectEnds<TSelectFileState>,
                                                         [](TSelectFileState& s) { SelectEnds(s); }};
  return RunCmdPrompts(kSelect, mode, state, arg);
}

int16_t CmdSelectFileEx(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TSelectFileExState> kSelect{SelectFileEx, SelectEnds<TSelectFileExState>,
                                                           [](TSelectFileExState& s) { SelectEnds(s); }};
  return RunCmdPrompts(kSelect, mode, state, arg);
}

void RegisterFileSelectCommands() {
  const TCmdEntry table[] = {{kCmdSelectFile, CmdSelectFile}, {kCmdSelectFileEx, CmdSelectFileEx}};
  RegisterCommands(table, int(std::size(table)));
}
