#pragma once
// A user-interface port of the drawing database for tests: it records the
// info messages (their numbers) and the missing reference drawings, and
// counts redraws and state-bar refreshes; menus, prompts and keys do nothing.

#include <string>
#include <vector>

#include "kernel/base/shortstr.h"
#include "kernel/database/dbui.h"

struct DbUiDouble : IDbUiPort {
  std::vector<int> info;
  std::vector<std::string> missing;
  int redraws = 0, status = 0;
  void InfoMsg(int16_t n, PCStr) override { info.push_back(n); }
  void HatchMenu(const THatch&, bool) override {}
  void HatchPrompt(const THatch&) override {}
  void XrefMissingBox(PCStr names) override { missing.push_back(StrStd(names)); }
  void PostKey(int16_t) override {}
  void Redraw() override { ++redraws; }
  void StatusChanged() override { ++status; }
  // True when message n was shown in the info line.
  bool Said(int n) const {
    for (int i : info)
      if (i == n) return true;
    return false;
  }
};
