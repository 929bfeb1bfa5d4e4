// The error log of a copy run, its progress lines, the chain check and the
// fatal conditions that end a run.
#include "tools/drawcopy/engine/copylog.h"

#include <cerrno>
#include <cstring>

#include "libs/drawdir/include/drawdir.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace drawcopy {

// kFatalNoLog falls to the default and gets an empty text, because LogMessage puts the whole
// reason into the FatalError it throws.
const char* FatalText(int code) {
  switch (code) {
    case kFatalOpen: return "Soubor nelze načíst!";
    case kFatalVersion: return "Konflikt verzí!";
    case kFatalPrototype: return "Nenalezeny žádné vhodné prototypy!";
    case kFatalPrototypeCopy: return "Chyba při kopírování z prototypu!";
    case kFatalWrite: return "Cíl nelze zapsat celý, zůstává, jak byl!";
    case kFatalDamage: return "Zdroj je poškozen, cíl zůstává, jak byl!";
    case kFatalTarget: return "Cíl nelze vytvořit!";
    default: return "";
  }
}

std::string FileErrorText(int err, bool target) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return target ? "složka cíle neexistuje" : "složka neexistuje";
    case ENAMETOOLONG: return target ? "název cíle je příliš dlouhý" : "název je příliš dlouhý";
    case EACCES:
    case EPERM:
    case EROFS: return target ? "do složky cíle nelze zapisovat" : "do složky nelze zapisovat";
    case ENOSPC:
    case EDQUOT: return "na disku není dost místa";
    case EFBIG: return target ? "cíl by přesáhl největší dovolenou velikost souboru"
                              : "soubor by přesáhl největší dovolenou velikost souboru";
    case EISDIR: return target ? "cíl je složka, ne soubor" : "je to složka, ne soubor";
    default: return "chyba zápisu (kód " + std::to_string(err) + ")";
  }
}

std::string PadRight(const std::string& text, size_t width) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "Fólie" has 6 bytes
  // but 5 characters, so a width of 20 adds 15 blanks. A text already wider is returned uncut.
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  std::string out = text;
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

// Only sets the state and creates no file. The level is clamped to 0 to 9 (12 becomes 9), and
// clearing failed_ lets a new run try to make its log after an earlier one failed.
void CopyLog::Start(const std::string& logPath, int level) {
  Close();
  path_ = logPath;
  level_ = level < 0 ? 0 : (level > 9 ? 9 : level);
  failed_ = false;
  context = kContextNone;
  layerName.clear();
  symbolName.clear();
  attributeName.clear();
  viewName.clear();
}

// Setting file_ to -1 makes a second call harmless. path_ stays, so a later LogMessage without a
// new Start would create the file again and drop its old lines, unless failed_ is set.
void CopyLog::Close() {
  if (file_ >= 0) plat::CloseHandle(file_);
  file_ = -1;
}

void CopyLog::LogMessage(const std::string& text, int cls) {
  if (file_ < 0) {
    // The log's name is UTF-8, as the tool's names are; the platform takes
    // its names in the ANSI code page.
    bool lossy = false;
    const std::string name = plat::Utf8ToAnsi(path_, &lossy);
    // Once failed_ is set no further attempt is made, and every later line of the run ends in the
    // throw below.
    if (!failed_ && !lossy)
      file_ = plat::CreateFile(name, plat::kAccessWrite, plat::kShareRead, plat::Disposition::CreateAlways);
    if (file_ < 0) {
      failed_ = true;
      LogLine(path_);
      throw FatalError(kFatalNoLog, "Chybový protokol " + path_ + " nelze vytvořit: " +
                                        (lossy ? std::string("název nelze zapsat v kódové stránce systému")
                                               : FileErrorText(plat::ErrnoFromError(plat::GetLastError()), false)));
    }
  }
  int head = 8;
  std::string rest = text;
  switch (cls) {
    case kClassSettings: head = 1; break;
    case kClassEntity:
      head = 2;
      // Only the symbol and layer contexts put a place before the text. Under kContextNone or
      // kContextAttributes an entity line carries the bare text.
      if (context == kContextSymbols)
        rest = table_.Text(4) + " '" + symbolName + "' / " + text;
      else if (context == kContextEntities || context == kContextIndices)
        rest = table_.Text(3) + " '" + layerName + "' / " + text;
      break;
    case kClassLayer: head = 5; rest = "(" + layerName + ") / " + text; break;
    case kClassAttribute: head = 6; rest = "(" + attributeName + ") / " + text; break;
    case kClassSymbol: head = 7; rest = "(" + symbolName + ") / " + text; break;
    case kClassView: head = 247; rest = "(" + viewName + ") / " + text; break;
    case kClassSymbolHeader: head = 520; break;
    case kClassNote: head = 529; break;
    default: break;
  }
  std::string line = PadRight(table_.Text(head), 20) + ": " + rest + "\n";
  uint32_t done = 0;
  if (!plat::WriteFile(file_, line.data(), uint32_t(line.size()), &done) || done != line.size()) {
    // A log that stops part way is no record of the run: the run fails.
    const int err = plat::ErrnoFromError(plat::GetLastError());
    // The error number is fetched before this, since closing the file can replace the last error.
    Close();
    failed_ = true;
    // A short write may leave no error number; a full disk is then given as the cause.
    throw FatalError(kFatalNoLog, "Chybový protokol " + path_ + " nelze zapsat celý: " + FileErrorText(err ? err : ENOSPC, false));
  }
}

// The warning level is applied here and not in LogMessage, so code that calls LogMessage directly
// must ask Admits itself if its line is to obey the level.
void CopyLog::Message(int n, int cls, const std::vector<FormatArg>& args) {
  if (Admits(n)) LogMessage(FillIn(table_.Text(n), args), cls);
}

bool AddressInside(TLglAddr addr, int64_t sourceSize) {
  if (VXIsNil(addr)) return true;
  // The page counts 4096 bytes, so page 2 with offset 0x10 is byte 8208. The cast comes first so
  // that the product is computed in 64 bits.
  int64_t at = static_cast<int64_t>(addr.page) * 4096 + addr.offset;
  // The mask refuses the two low bits and bits 13 to 15: 0x1FFC passes, 0x0006 and 0x2000 do not.
  // Only the first byte is compared with the size; a chunk cut off by the end of the source shows
  // up as a short read in CheckChain.
  return at < sourceSize && (addr.offset & 0xE003) == 0;
}

bool CheckChain(CopyLog& log, const char* label, TLglAddr addr, int32_t file, int64_t sourceSize, int message,
                int cls) {
  if (!AddressInside(addr, sourceSize)) {
    log.LogLine(log.Table().Text(9));
    log.LogLine(label);
    log.LogMessage(log.Table().Text(message) + " (" + label + ")", cls);
    return true;
  }
  TLglAddr at = addr;
  int count = 0;
  bool broken = false;
  // The limit of 32 is what ends a chain that loops. The loop also stops at page 0xFFFF or offset
  // 0, and whether that was a proper nil is decided afterwards.
  while (at.page != 0xFFFF && at.offset != 0 && count < 32) {
    if (!AddressInside(at, sourceSize)) {
      broken = true;
      break;
    }
    uint8_t chunk[32];
    if (VXBlockRead(at, chunk, 32, file) != 32) {
      broken = true;
      break;
    }
    ++count;
    at = VXGetEntrySWLglAddr(chunk, 0);
  }
  int fault = 0;
  // The count is tested first, so a walk that reaches 32 chunks gives 13 whatever its last link
  // holds. The longest chain that passes has 31.
  if (count >= 32)
    fault = 13;
  else if (broken || !VXIsNil(at))
    fault = 12;
  if (fault == 0) return false;
  if (log.Admits(fault)) {
    char where[32];
    std::snprintf(where, sizeof where, "%04x:%04x", addr.page, addr.offset);
    log.LogMessage(log.Table().Text(fault) + " (" + label + ") (addr = " + where + ")", kClassGeneral);
  }
  // The caller's message is logged at every warning level, while the line above it, with the
  // chain's start address, depends on the level of 12 or 13.
  log.LogMessage(log.Table().Text(message) + " (" + label + ")", cls);
  return true;
}

}  // namespace drawcopy
