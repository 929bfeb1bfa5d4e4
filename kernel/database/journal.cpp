// The station journal.
#include "kernel/database/journal.h"

#include <cstdio>

#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"

namespace {

// Composes the station's journal entries as TAB-separated lines and appends them to the journal
// file. JournalAddEntry asks JournalFileName for the target, lets JournalLine build the text and
// writes it at the end of the file, with one clock reading serving both the line and the new
// lastEntry. The times mark and lastEntry are shared state: MarkTimeOfDay sets both,
// ProcessingTimeShift moves both, and a zero means not taken yet, so the counter that depends on
// it gives 0.
constexpr int kWorkFolder = 11;

std::time_t SystemNow() { return std::time(nullptr); }
TJournalClock journalClock = SystemNow;
std::time_t mark = 0, lastEntry = 0;

// A TAB or line end inside a value would look like a field or line boundary. The unsigned
// comparison keeps bytes from 128 up, which a signed char would make negative.
std::string Clean(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

}  // namespace

void MarkTimeOfDay() { mark = lastEntry = journalClock(); }

// With mark at 1000 and the clock at 1100 the run is 100 seconds; a shift of 60 moves mark to 1060
// and the run to 40.
void ProcessingTimeShift(int32_t seconds) {
  if (mark) mark += seconds;
  if (lastEntry) lastEntry += seconds;
}

int32_t JournalRunSeconds() { return mark ? int32_t(journalClock() - mark) : 0; }

void JournalSetClock(TJournalClock clock) { journalClock = clock ? clock : SystemNow; }

std::string JournalFileName() {
  if (!KernelGlobals || KernelGlobals->StationName.empty()) return {};
  Str255 folder;
  GetPath(kWorkFolder, folder);
  std::string f = folder.str();
  for (char& c : f)
    if (c == '\\') c = '/';
  if (!f.empty() && f.back() != '/') f += '/';
  return f + Clean(KernelGlobals->StationName.view()) + ".jnl";
}

std::string JournalLine(PCStr text, std::time_t now) {
  char when[32] = {};
  plat::CalendarTime t;
  if (plat::LocalTime(int64_t(now) * 1000000000LL, &t))
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
  std::string line = when;
  line += '\t';
  line += KernelGlobals ? Clean(KernelGlobals->UserName.view()) : std::string();
  line += '\t';
  line += Clean(StrView(text));
  line += '\t';
  TOpenDrawing* d = Dwg();
  if (d && d->open) line += Clean(d->dwgFile.view());
  line += '\t';
  line += std::to_string(mark ? int64_t(now - mark) : 0);
  line += '\t';
  line += std::to_string(lastEntry ? int64_t(now - lastEntry) : 0);
  return line;
}

bool JournalAddEntry(PCStr text) {
  std::string file = JournalFileName();
  if (file.empty()) return true;  // no station: no journal
  std::time_t now = journalClock();
  std::string line = JournalLine(text, now) + "\r\n";
  plat::FileHandle h =
      plat::CreateFile(file, plat::kAccessWrite, plat::kShareRead, plat::Disposition::OpenAlways);
  if (h == plat::kInvalidHandle) return false;
  uint32_t done = 0;
  bool ok = plat::SetFilePointer(h, 0, plat::SeekFrom::End) >= 0 &&
            plat::WriteFile(h, line.data(), uint32_t(line.size()), &done) && done == line.size() &&
            plat::FlushFileBuffers(h);
  // CloseHandle stands first so that the handle is closed after a failed write too.
  ok = plat::CloseHandle(h) && ok;
  if (ok) lastEntry = now;
  return ok;
}
