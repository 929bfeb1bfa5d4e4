// Language files: a macro's texts in a fixed-record file "<name>.LAN" in
// the folder of path-table entry 6. Record n (81 bytes: a length byte and
// up to 80 characters) holds text number n; record 1 is the identification
// text the macro must name when it opens the file. One language file is
// open at a time.
#include <iterator>
#include <string>

#include "shell/stationcfg.h"
#include "kernel/base/fileio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "macro/builtins.h"
#include "macro/files/confine.h"
#include "macro/machine.h"

namespace {

constexpr int kPathLanguage = 6;
constexpr int16_t kRecordLength = 81;
constexpr int kTextMax = 80;
constexpr int16_t kMsgWrongFile = 2255;
constexpr int16_t kMsgNoFile = 2256;

struct TLangReader {
  FileCtl file;
  bool open = false;
  bool marker = false;  // BUG_LANG: texts are shown with their numbers
};
TLangReader& Reader() {
  static TLangReader r;
  return r;
}

void CloseFile() {
  TLangReader& r = Reader();
  if (r.file.handle != kFcNoHandle && r.file.handle != kFcClosedHandle) FileCtlClose(r.file);
  r.file = FileCtl{};
  r.open = false;
}

// Text n into t (empty when it cannot be read).
void ReadText(int16_t n, Str255& t) {
  TLangReader& r = Reader();
  t[0] = 0;
  if (n < 0) return;
  r.file.status = r.file.handle == kFcNoHandle ? kFcEof : kFcOk;
  if (FileCtlSeek(r.file, n) != kFcOk || FileCtlReadStr(r.file, t, kTextMax, kTextMax) != kFcOk) t[0] = 0;
}

// C252: string name, string ident (bare addresses) -> boolean.
void C252(int16_t&) {
  Str255 ident, name;
  VmPopStrAddr(ident, 255);
  VmPopStrAddr(name, 255);
  if (VmStopped()) return;
  CloseFile();  // one file at a time: the earlier one is closed first
  TLangReader& r = Reader();
  Str255 folder;
  GetPath(kPathLanguage, folder);
  const std::string path = folder.str() + MacroFileName(name.view()) + ".LAN";
  if (FileCtlOpen(r.file, Str255(path), false, 0) == kFcOk && FileCtlSetRecLen(r.file, kRecordLength) == kFcOk) {
    r.open = true;
    Str255 id;
    ReadText(1, id);
    if (id.view() != ident.view()) {
      ShowPromptMsg(kMsgWrongFile - kMsgOffset5000);  // message 2255 itself
      CloseFile();
    }
  } else {
    ShowPromptMsg(kMsgNoFile - kMsgOffset5000);  // message 2256 itself
    CloseFile();
  }
  r.marker = !RegistryProductValue("BUG_LANG").empty();
  VmPushBool(r.open);
}

// C253: integer n, string text (bare address) := text number n.
void C253(int16_t&) {
  const int32_t at = VmPopLong();
  const int16_t n = VmPopInt16();
  if (VmStopped()) return;
  Str255 t;
  ReadText(n, t);
  if (Reader().marker && Reader().open) {
    Str255 num;
    ShortToStr(n, num);
    std::string marked = num.str() + ":" + t.str();
    t = std::string_view(marked).substr(0, kTextMax);
  }
  VmPokeStr(at, t);
}

// C254: closes the language file.
void C254(int16_t&) { CloseFile(); }

using enum VmTable;
const TVmBuiltin kLanguage[] = {
    {C, 252, C252, "LanguageOpen"},
    {C, 253, C253, "LanguageText"},
    {C, 254, C254, "LanguageClose"},
};

}  // namespace

void VmRegisterLanguageBuiltins() { VmRegisterBuiltins(kLanguage, int(std::size(kLanguage))); }
