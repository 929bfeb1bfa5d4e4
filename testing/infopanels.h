#pragma once
// A recording info and prompt port for tests: the texts shown in the info
// and prompt lines and written to the log, the gauge colours set and the
// input waits. The optional panels keep the port's own bodies.

#include <string>
#include <vector>

#include "kernel/base/infoprompt.h"
#include "kernel/base/shortstr.h"

struct InfoPanelsDouble : TInfoPromptPort {
  std::vector<std::string> info, prompt, log;
  std::vector<bool> gauge;
  int waits = 0;
  void ShowInfoText(PCStr t) override { info.push_back(StrStd(t)); }
  void ShowPromptText(PCStr t) override { prompt.push_back(StrStd(t)); }
  void SetGaugeUsedColour(bool on) override { gauge.push_back(on); }
  void WriteLog(PCStr t) override { log.push_back(StrStd(t)); }
  void WaitInputEvent() override { ++waits; }
};
