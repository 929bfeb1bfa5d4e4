// The numbered message file and the message-text builder.
#include "kernel/base/messages.h"

#include <memory>

#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/strings.h"
#include "platform/text/stringlist.h"

namespace {

// Null means no message file: lookups then give empty text instead of failing. Views from MsgView
// point into this list, so they must be copied before a load or free replaces it.
std::unique_ptr<plat::StringList> gList;
// Not owned. Message fetches call through it, so it must be set back to nullptr before the panel
// is destroyed.
TMsgInfoIcon* gInfoIcon = nullptr;

constexpr size_t kTextColumn = 4;   // 0-based index of column 5
constexpr size_t kMarkColumn = 80;  // 0-based index of column 81
constexpr size_t kTextMax = 80;

void SetIcon(int icon) {
  if (gInfoIcon) gInfoIcon->SetIcon(icon);
}

unsigned char Separator() { return KernelGlobals ? KernelGlobals->MsgSeparator : 0; }

// Message number of the builder: negative numbers stand for 5000 - n.
int BuilderNumber(int16_t n) { return n < 0 ? 5000 - int(n) : int(n); }

// Entity kinds 1..35 and their names' messages; kind 12 has no entity.
constexpr int16_t kKindMsg[] = {
    642,                                                // 0: no kind
    1062, 1063, 1434, 1064, 1431, 1065, 1435, 1071, 1433, 1432,  // 1..10
    1066, 6811, 1067, 1069, 1436, 1073, 1074, 1430, 1077, 1075,  // 11..20
    1072, 1070, 1068, 1076, 1078, 1611, 642,  1079, 1080, 2449,  // 21..30
    2782, 2124, 2692, 2733, 4653,                                // 31..35
};

}  // namespace

void MsgSetInfoIcon(TMsgInfoIcon* panel) { gInfoIcon = panel; }

// ---- Message file ----------------------------------------------------------------

bool MsgFileLoad(PCStr fileName) {
  // The old list goes first, so a failed load leaves no messages, not the previous file's.
  gList.reset();
  if (!KernelGlobals) return false;
  auto list = std::make_unique<plat::StringList>();
  if (!list->LoadFromFile(StrStd(fileName))) return false;
  if (list->Count() < 1 || list->Get(0).empty()) return false;
  KernelGlobals->MsgSeparator = static_cast<unsigned char>(list->Get(0)[0]);
  gList = std::move(list);
  return true;
}

bool MsgFileFree() {
  gList.reset();
  return true;
}

bool MsgFileLoaded() { return gList != nullptr; }

// Counts the separator line too: 100 lines mean messages 1 to 99.
int MsgLineCount() { return gList ? gList->Count() : 0; }

namespace {

// The text of message n as a view into its line, and the mark's icon.
std::string_view MsgView(int n, int& mark) {
  // Set before any early return, so a missing message shows the info icon instead of keeping the
  // last one.
  mark = 0;
  if (!gList || !KernelGlobals || n < 0 || n >= gList->Count()) return {};
  const std::string_view line = gList->Get(n);
  // The mark is read by position, independent of the separator; lines of 80 characters or fewer
  // have none.
  if (line.size() > kMarkColumn) {
    if (line[kMarkColumn] == '*') mark = 1;
    if (line[kMarkColumn] == '!') mark = 2;
  }
  const size_t p = line.find(static_cast<char>(Separator()));
  if (p == std::string_view::npos)
    return line.size() > kTextColumn ? line.substr(kTextColumn, kTextMax) : std::string_view();
  // With the separator at index 9 the text is the 5 characters at indexes 4 to 8. A separator at
  // index 4 or earlier gives empty text, which also keeps the subtraction from wrapping around.
  return p > kTextColumn ? line.substr(kTextColumn, p - kTextColumn) : std::string_view();
}

}  // namespace

void GetMsgLong(int n, bool icon, std::string& out) {
  int mark;
  out = MsgView(n, mark);
  // With icon false this is the one lookup by number that leaves the panel alone.
  if (icon) SetIcon(mark);
}

void GetMsgText(int n, PStr dst, int cap) {
  int mark;
  const std::string_view t = MsgView(n, mark);
  // Every fetch overwrites the icon, so a text built from several messages ends up with the mark
  // of the last one fetched.
  SetIcon(mark);
  if (cap > 255) cap = 255;
  StrFromView(dst, cap, t);
}

void GetMsgText16(int16_t n, PStr dst, int cap) { GetMsgText(n, dst, cap); }

void GetMsg(int n, PStr dst) { GetMsgText(n, dst, 255); }

std::string GetMsgString(int n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

int16_t MsgReadRecord(FileCtl& f, int16_t n, PStr dst, int cap) {
  if (cap > 255) cap = 255;
  // Cleared so that the status returned belongs to this record and not to an earlier operation.
  f.status = 0;
  FileCtlSeek(f, n);
  const int textCap = f.recLen - 9;
  Str255 text;
  // Steps over the first three bytes (length byte plus 2); the next read replaces the text.
  FileCtlReadStr(f, text, 255, 2);
  FileCtlReadStr(f, text, 255, textCap < 0 ? 0 : textCap);
  unsigned char mark[3] = {0, 0, 0};  // length byte, mark, rest of the mark field
  if (FileCtlReadBytes(f, mark, 3) != 0) {
    dst[0] = 0;
    return f.status;
  }
  const unsigned char sep = Separator();
  // Stays 0 when no separator is found, so such a record gives empty text, unlike a line in
  // MsgView.
  int len = 0;
  for (int i = 1; i <= text.len(); ++i) {
    if (text[i] == sep) {
      // Short strings count from 1: a separator at position 6 leaves 5 characters.
      len = i - 1;
      break;
    }
  }
  StrFromView(dst, cap, text.view().substr(0, size_t(len)));
  // The fixed-record files carry their marks the other way round.
  SetIcon(mark[1] == '*' ? 2 : mark[1] == '!' ? 1 : 0);
  return f.status;
}

// ---- Message-text builder ----------------------------------------------------------

void MsgClear(PStr dst, int /*cap*/) { dst[0] = 0; }

void MsgSet(PStr dst, int cap, int16_t n) {
  Str255 t;
  // -1200 fetches message 6200. Zero skips the fetch, so the icon stays as it was.
  if (n != 0) GetMsgText(BuilderNumber(n), t, 255);
  dst[0] = 0;
  StrAppendLong(dst, cap, t.view());
}

void MsgAdd(PStr dst, int cap, int16_t n) {
  if (n == 0) return;
  Str255 t;
  GetMsgText(BuilderNumber(n), t, 255);
  StrAppendLong(dst, cap, t.view());
}

void MsgAddStr(PStr dst, int cap, std::string_view s) { StrAppendLong(dst, cap, s); }

int16_t PluralMsg(int32_t count, int16_t one, int16_t few, int16_t many) {
  // Widened before negating, because the smallest int32_t has no positive counterpart.
  const int64_t n = count < 0 ? -int64_t(count) : int64_t(count);
  if (n == 1) return one;
  // Only the whole count matters, not its last digit: 3 and -3 take few, 22 takes many.
  if (n >= 2 && n <= 4) return few;
  return many;
}

void MsgAddPlural(PStr dst, int cap, int32_t count, int16_t one, int16_t few, int16_t many) {
  MsgAdd(dst, cap, PluralMsg(count, one, few, many));
}

void MsgAddChars(PStr dst, int cap, const char* field, int n) {
  Str255 t;
  CharsToStr(field, t, 255, n);
  StrAppendLong(dst, cap, t.view());
}

void MsgAddChar(PStr dst, int cap, unsigned char c) {
  if (cap > 255) cap = 255;
  // The length byte is raised first and then indexes the new last character; a full string drops
  // the character.
  if (dst[0] < cap) dst[++dst[0]] = c;
}

void MsgAddInt(PStr dst, int cap, int32_t v) {
  Str255 t;
  LongIntToStr(v, t);
  StrAppendLong(dst, cap, t.view());
}

void MsgAddLongInt(PStr dst, int cap, int32_t v) { MsgAddInt(dst, cap, v); }

void MsgAddReal(PStr dst, int cap, float v) {
  Str255 t;
  RealToStr(t, v);
  StrAppendLong(dst, cap, t.view());
}

int16_t EntTypeMsg(int16_t kind) {
  // The bound follows the table's size, so a kind added at its end needs no change here.
  if (kind < 1 || kind >= int16_t(sizeof(kKindMsg) / sizeof(kKindMsg[0]))) return 642;
  return kKindMsg[kind];
}

void EntTypeName(PStr dst, int cap, int16_t kind, int16_t caseMode) {
  GetMsgText(EntTypeMsg(kind), dst, cap);
  if (caseMode == 0) return;
  // Message texts are in the OEM code page: Czech letters change case too.
  if (caseMode == 1) StrUpperOem(dst);
  else StrCase(dst, false);
}

void MsgAddEntTypeName(PStr dst, int cap, int16_t kind, int16_t caseMode) {
  // Built separately because the case change works on a whole string and would otherwise alter
  // text already in dst.
  Str255 t;
  EntTypeName(t, 255, kind, caseMode);
  StrAppendLong(dst, cap, t.view());
}
