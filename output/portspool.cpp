// The port job queue and the printer thread.
#include "output/portspool.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "drivers/include/prnout.h"
#include "drivers/prnout/device.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "output/penfiles.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

// Queues spool files and feeds them to the ports through one printer thread at a time.
// QueuePortJob adds an entry that is not ready, the caller fills the file, and MarkLastJobReady or
// DropLastPortJob settles it. StartNextPortJob moves the front entry into a TPrinterThread, whose
// Execute copies the file and posts PrinterThreadDone. That handler joins the thread, reports its
// message and starts the next job.
struct TPortJobEntry {
  int16_t port = 0;
  std::string spoolFile, documentName;
  bool ready = false;
};

// The printer thread's own record.
struct TPrinterThread {
  int16_t port = 0;
  std::string spoolFile, documentName;
  // Atomic because the user interface's thread sets it while Execute reads it. The plain members
  // are handed over by starting and joining the thread instead.
  std::atomic<bool> terminate{false};
  bool aborted = false;
  std::string message;  // a port that could not be opened, or a write error
  int32_t serial = 0;
  std::thread thread;
  void Execute();
};

std::deque<TPortJobEntry> g_queue;
bool g_busy = false;
int32_t g_counter = 1;
std::unique_ptr<TPrinterThread> g_thread;
std::string g_lastMessage;
TSpoolPoster g_poster = nullptr;
std::mutex g_pendingLock;
std::vector<std::function<void()>> g_pending;

void Post(std::function<void()> call) {
  if (g_poster) {
    g_poster(std::move(call));
    return;
  }
  // Runs on the printer thread, so the list shared with PortSpoolPoll needs the lock.
  std::lock_guard<std::mutex> l(g_pendingLock);
  g_pending.push_back(std::move(call));
}

void PrinterThreadDone(int32_t serial);
int32_t g_serial = 0;

void TPrinterThread::Execute() {
  prnout::CollectRawMessages(&message);
  const bool opened = pr_open(port, documentName.c_str()) == 0;
  const int blocks = PortBlockCount(port);
  std::FILE* in = plat::OpenFileStream(spoolFile, "rb");
  if (!opened || !in) {
    if (message.empty()) message = "Soubor " + spoolFile + " nelze číst.";
    pr_abort();
  } else {
    std::vector<char> buffer(size_t(blocks) * 128);
    for (;;) {
      // With 2 blocks the buffer holds 256 bytes, so a 600-byte file goes out as 256, 256 and 88.
      // A 512-byte file ends with an empty read, which the n > 0 test keeps from being sent.
      const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
      // The sent count comes back in 16 bits; the largest buffer, 64 blocks or 8192 bytes, fits.
      // Only the first error text is kept.
      if (n > 0 && pr_sendC(buffer.data(), int32_t(n)) != int16_t(n & 0xFFFF) && message.empty())
        message = "Chyba zápisu";
      if (terminate.load()) {
        pr_abort();
        aborted = true;
        break;
      }
      if (n < buffer.size()) break;
    }
  }
  if (in) std::fclose(in);
  pr_close();
  plat::DeleteFile(spoolFile);
  prnout::CollectRawMessages(nullptr);
  // The handler gets the number, not the record, because the record may be gone by the time a
  // posted call runs.
  const int32_t id = serial;
  Post([id] { PrinterThreadDone(id); });
}

void RemoveQueuedFiles() {
  for (const TPortJobEntry& e : g_queue) plat::DeleteFile(e.spoolFile);
  g_queue.clear();
}

// The end handler of thread `serial` (a handler of a thread already ended
// through PortSpoolTerminateAndWait finds another or none, and does nothing).
void PrinterThreadDone(int32_t serial) {
  if (!g_thread || g_thread->serial != serial) return;
  // Joining before the record is read makes the thread's last writes visible, and a thread must be
  // joined before its object is destroyed.
  if (g_thread->thread.joinable()) g_thread->thread.join();
  const bool aborted = g_thread->aborted;
  g_lastMessage = g_thread->message;
  // g_busy is still set while the message shows, so a job marked ready meanwhile cannot start a
  // second thread.
  if (!g_lastMessage.empty()) prnout::Message(g_lastMessage, "Tisk", plat::MB_OK | plat::MB_ICONWARNING);
  g_thread.reset();
  g_busy = false;
  if (aborted) RemoveQueuedFiles();
  if (g_queue.empty()) g_counter = 1;
  if (!aborted) StartNextPortJob();
}

std::string ResText(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

}  // namespace

void PortSpoolSetPoster(TSpoolPoster poster) { g_poster = poster; }

void PortSpoolPoll() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> l(g_pendingLock);
    // The list is taken under the lock but run outside it: handlers may start threads, and those
    // need the same lock in Post.
    calls.swap(g_pending);
  }
  for (auto& c : calls) c();
}

int PortBlockCount(int16_t port) {
  const char* keys[3] = {"PLOT1BLOCKS", "PLOT2BLOCKS", "PLOT3BLOCKS"};
  if (port < 0 || port > 2 || ConfigFileName().empty()) return 2;
  plat::IniFile ini(plat::OsPath(ConfigFileName()));
  const std::string v = ini.ReadString("ROOT", keys[port], "");
  // A count: digits, with the spaces and the sign that atoi takes.
  const auto countChar = [](char c) { return c == ' ' || c == '-' || (c >= '0' && c <= '9'); };
  if (v.empty() || !std::all_of(v.begin(), v.end(), countChar)) return 2;
  // The clamp turns 0 or a negative count into 1 and 100 into 64; text such as "abc" has already
  // returned 2.
  return std::clamp(std::atoi(v.c_str()), 1, 64);
}

int16_t QueuePortJob(int16_t port, std::string& fileName) {
  Str255 swp;
  GetCfgPath("PATHSWP", swp);
  std::string folder = plat::SlashPath(std::string(swp.view()));
  if (folder.empty()) folder = PathFolder(kPathTemp);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // The name is taken exclusively: another program spooling into the same
  // folder (or a file left there) makes the counter move on, never share.
  for (int tries = 0; tries < 10000; ++tries) {
    // If print1.tmp exists, the next try is print2.tmp. The counter advances on each try, so no
    // name repeats before it is reset.
    fileName = folder + "print" + std::to_string(g_counter++) + ".tmp";
    const plat::FileHandle h = plat::CreateFile(fileName, plat::kAccessWrite, plat::kShareNone,
                                                plat::Disposition::CreateNew);
    if (h != plat::kInvalidHandle) {
      // The empty file stays behind and holds the name until the caller writes the plot into it.
      plat::CloseHandle(h);
      break;
    }
    if (plat::GetLastError() != plat::ERROR_FILE_EXISTS) break;
  }
  TPortJobEntry e;
  e.port = port;
  e.spoolFile = fileName;
  const std::string drawing = Dwg() ? std::string(Dwg()->name.view()) : std::string();
  e.documentName = ResText(1000) + " - " + drawing + ".VX6";
  // Queued before the port is tested, so the entry remains in the queue even when the result is
  // not zero.
  g_queue.push_back(e);
  // The running thread may be using the port, so it is not tested now.
  if (g_busy) return 0;
  return pr_open(port, "TestPorts");
}

void MarkLastJobReady() {
  if (!g_queue.empty()) g_queue.back().ready = true;
  StartNextPortJob();
}

void DropLastPortJob() {
  // A job already marked ready belongs to the printer thread's supply and is left alone.
  if (g_queue.empty() || g_queue.back().ready) return;
  plat::DeleteFile(g_queue.back().spoolFile);
  g_queue.pop_back();
  if (g_queue.empty() && !g_busy) g_counter = 1;
}

void StartNextPortJob() {
  // A front job that is not ready holds back the ones behind it, which keeps the plots in order.
  if (g_busy || g_queue.empty() || !g_queue.front().ready) return;
  g_busy = true;
  // A copy, since pop_front destroys the queue's entry.
  const TPortJobEntry e = g_queue.front();
  g_queue.pop_front();
  g_thread = std::make_unique<TPrinterThread>();
  g_thread->port = e.port;
  g_thread->spoolFile = e.spoolFile;
  g_thread->documentName = e.documentName;
  g_thread->serial = ++g_serial;
  TPrinterThread* t = g_thread.get();
  // Started last, when the record is complete. The thread uses a bare pointer, so g_thread must
  // keep the record until the join.
  t->thread = std::thread([t] { t->Execute(); });
}

bool PortSpoolBusy() { return g_busy; }
int PortSpoolQueued() { return int(g_queue.size()); }
int32_t PortSpoolCounter() { return g_counter; }
const std::string& PortSpoolLastMessage() { return g_lastMessage; }

void PortSpoolTerminateAndWait() {
  if (g_thread) {
    g_thread->terminate = true;
    if (g_thread->thread.joinable()) g_thread->thread.join();
    // Set even if the copy had just finished, so that PrinterThreadDone clears the queue instead
    // of starting the next job.
    g_thread->aborted = true;
    PrinterThreadDone(g_thread->serial);
  } else {
    RemoveQueuedFiles();
    g_counter = 1;
  }
}
