// The one progress form of the exchange runs as the runs reach it.
#include "exchange/progress.h"

#include "kernel/base/keys.h"
#include <chrono>

namespace {
TExchangeProgressFactory gFactory = nullptr;
std::unique_ptr<TExchangeProgress> gAnzeige;
int64_t gLastPoll = 0;
}  // namespace

void SetExchangeProgressFactory(TExchangeProgressFactory factory) { gFactory = factory; }

TExchangeProgress* AnzeigeCreate() {
  if (gAnzeige) gAnzeige->Close();
  gAnzeige = gFactory ? gFactory() : std::make_unique<TExchangeProgress>();
  gLastPoll = 0;
  return gAnzeige.get();
}

TExchangeProgress* Anzeige() { return gAnzeige.get(); }

bool ExchangeProgressStep(TExchangeProgress* form, int32_t pos, std::string_view layer, bool force) {
  if (!form) return CheckUserBreak() == 1;
  // Steps come by the hundred thousand: the clock is asked at every 16th;
  // the steps between answer the form's cancel only.
  static uint32_t steps = 0;
  if (!force && gLastPoll != 0 && (++steps & 15) != 0) return form->CancelResult() == 2;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count() + 1;
  if (!force && gLastPoll != 0 && now - gLastPoll < 100) return form->CancelResult() == 2;
  gLastPoll = now;
  form->SetPosition(pos);
  if (!layer.empty()) form->SetLayerText(std::string(layer));
  if (CheckUserBreak() == 1) return true;
  return form->CancelResult() == 2;
}

namespace {
TExchangeTitleShow g_titleShow = nullptr;
TExchangeTitleRestore g_titleRestore = nullptr;
}  // namespace

void SetExchangeTitlePort(TExchangeTitleShow show, TExchangeTitleRestore restore) {
  g_titleShow = show;
  g_titleRestore = restore;
}

void ExchangeTitleShow(const std::string& text) {
  if (g_titleShow) g_titleShow(text);
}

void ExchangeTitleRestore() {
  if (g_titleRestore) g_titleRestore();
}
