// The handwriting recognition link.
//
// States: not started -> starting (the wait loop; the wait dialog after 9
// seconds) -> ready (notifications flow) -> ending (code 3 sent, waiting for
// the end report) -> ended. A failed or cancelled start leaves the link not
// ready: notifications are then dropped.
#include "shell/icrlink.h"

#include <filesystem>

#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"

namespace {

constexpr const char* kNotInstalled = "Definice písma nejsou správně nainstalovány.";
constexpr const char* kWrongVersion =
    "Es wurde eine falsche Version der Schrifterkennung gefunden. VELMAR läuft ohne Schrifterkennung.";
constexpr int kWaitDialogAfterMs = 9000, kCloseLimitMs = 10000;

struct TLink {
  IIcrHost* host = nullptr;
  int channel = -1;
  int pid = 0;
  bool ready = false, failed = false, ended = false;
  int32_t version = 0;
} g;

// Sends a record: up to 3 attempts, a second apart.
bool Send(int32_t wParam, int32_t code) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (plat::ChannelSend(g.channel, {kIcrNotifyMsg, wParam, code})) return true;
    if (g.host && attempt < 2) g.host->Sleep(1000);
  }
  return false;
}

// One message of the program.
void Handle(const plat::TChannelMessage& m) {
  switch (m.message) {
    case kIcrReadyMsg:
      if (m.wParam != 0) {
        g.ended = true;
      } else if (!g.failed) {
        g.version = m.lParam;
        g.ready = true;
      }
      break;
    case kIcrSwitchMsg:
      if (g.host) g.host->RecognitionSwitched(m.wParam != 0);
      break;
    case kIcrQueryMsg:
      plat::ChannelSend(g.channel, {kIcrQueryMsg, 313, 0});
      break;
    default:
      break;
  }
}

// Takes what waits on the channel; a closed channel counts as the end.
void Drain(int waitMs) {
  plat::TChannelMessage m{};
  for (int r = plat::ChannelReceive(g.channel, m, waitMs); r != 0; r = plat::ChannelReceive(g.channel, m, 0)) {
    if (r < 0) {
      g.ended = true;
      return;
    }
    Handle(m);
  }
}

void Pump(int ms) {
  if (g.host) g.host->PumpEvents(0);
  Drain(ms);
}

void Disconnect() {
  plat::ChannelClose(g.channel);
  g.channel = -1;
  g.ready = false;
}

}  // namespace

void IcrSetHost(IIcrHost* host) { g.host = host; }

std::string IcrProgramPath(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(plat::OsPath(folder), ec)) {
    std::string name = e.path().filename().string();
    name = plat::LowerText(plat::kAsciiCase, name);
    if ((name == "dezev" || name == "dezev.exe") && e.is_regular_file(ec)) return e.path().string();
  }
  return {};
}

bool IcrStart(const std::string& program, uint32_t window, const std::vector<std::string>& args,
              std::string& error) {
  g.ready = g.failed = g.ended = false;
  error.clear();
  bool started = false;
  if (window != 0 && !program.empty()) {
    started = plat::StartProcessWithChannel(program, args, {}, &g.channel, &g.pid);
    if (started && !Send(int32_t(window), kIcrMainWindow)) g.failed = true;
  }
  if (!started || g.failed) {
    g.failed = true;
    Disconnect();
    error = plat::Utf8ToAnsi(kNotInstalled);
    return false;
  }
  int64_t since = g.host ? g.host->TickMs() : 0;
  bool dialog = false;
  while (!g.ready && !g.failed && !g.ended && !(g.host && g.host->QuitRequested())) {
    Pump(50);
    if (!g.host) continue;
    if (dialog && g.host->WaitDialogShown()) {
      g.failed = g.host->WaitDialogCancelled();
    } else if (g.host->TickMs() - since > kWaitDialogAfterMs) {
      g.host->ShowWaitDialog();
      dialog = true;
      since = g.host->TickMs();
    }
  }
  if (dialog && g.host) g.host->HideWaitDialog();
  if (g.ready && g.version != kIcrVersion) {
    g.failed = true;
    IcrClose();
    error = plat::Utf8ToAnsi(kWrongVersion);
    return false;
  }
  if (g.failed) {
    plat::ChannelSend(g.channel, {kIcrNotifyMsg, 0, kIcrEnd});
    Disconnect();
    return false;
  }
  if (g.ended) {
    g.failed = true;
    Disconnect();
    error = plat::Utf8ToAnsi(kNotInstalled);
    return false;
  }
  return true;
}

bool IcrFailed() { return g.failed; }
bool IcrReady() { return g.ready; }

void IcrNotify(int32_t wParam, int32_t code) {
  if (g.ready) Send(wParam, code);
}
void IcrNotifyCode4(int16_t wParam) { IcrNotify(wParam, kIcrShowHide); }
void IcrNotifyActive(int16_t active) { IcrNotify(active, kIcrActivate); }

void IcrPoll() {
  if (g.channel >= 0) Drain(0);
}

void IcrClose() {
  if (!g.ready) return;
  for (int attempt = 0; attempt < 3 && !g.ended; ++attempt) {
    if (plat::ChannelSend(g.channel, {kIcrNotifyMsg, 0, kIcrEnd})) break;
    if (g.host && attempt < 2) g.host->Sleep(1000);
  }
  const int64_t start = g.host ? g.host->TickMs() : 0;
  int waited = 0;
  while (!g.ended && !(g.host && g.host->QuitRequested())) {
    Pump(50);
    waited += 50;
    const int64_t spent = g.host ? g.host->TickMs() - start : waited;
    if (spent > kCloseLimitMs) break;
  }
  Disconnect();
}
