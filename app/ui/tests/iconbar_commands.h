#pragma once
// Stand-ins for the commands the shipped icon bars name that this test
// binary does not link, so that their buttons are there as in the program;
// the dispatcher's table is put back afterwards.

#include <string>
#include <utility>
#include <vector>

#include "shell/dispatch.h"
#include "shell/menufile.h"
#include "commands/draw2d/iconcodes.h"
#include "platform/sys/paths.h"

inline std::string ShippedIconFolder() { return plat::ProgramFolder() + "logo/"; }

// Stand-ins for commands a test binary does not link: each answers at once.
// The dispatcher's table is put back when the set goes.
class TCommandStandIns {
 public:
  explicit TCommandStandIns(const std::vector<int16_t>& commands) {
    for (int16_t command : commands) {
      if (!command || CommandBuilt(command)) continue;
      standIns_.push_back({command, HasCommand(command)});
      RegisterCommand(command, [](uint8_t mode, void*, void*) -> int16_t {
        return mode == kModeQuery ? AnswerStateSize(0) : int16_t(kResultDone);
      });
    }
  }
  ~TCommandStandIns() {
    for (auto [command, wasUnavailable] : standIns_) {
      RegisterCommand(command, nullptr);
      if (wasUnavailable) RegisterUnavailable(&command, 1);
    }
  }
  TCommandStandIns(const TCommandStandIns&) = delete;
  TCommandStandIns& operator=(const TCommandStandIns&) = delete;

 private:
  std::vector<std::pair<int16_t, bool>> standIns_;
};

class TShippedIconCommands {
 public:
  // The icon codes are registered before their commands are looked up.
  TShippedIconCommands() : standIns_((RegisterIconCodes(), IconCommands())) {}

  // The icon codes of the shipped menu files.
  static std::vector<int16_t> Codes() {
    std::vector<int16_t> codes;
    for (const char* f : {"KRESLENI", "UPRAVY", "ZOBRAZENI", "KOTOVANI"})
      for (const char* section : {"MAINMENU", "KRUHY"}) {
        TMenuSection s;
        MenuLoadSection(ShippedIconFolder() + f + ".MNU", section, s);
        for (const TMenuItemState& item : s.items)
          for (const auto& [key, value] : item.actions)
            if (key == "callvelmarmenu") codes.push_back(int16_t(std::stoi(value)));
      }
    return codes;
  }

 private:
  static std::vector<int16_t> IconCommands() {
    std::vector<int16_t> commands;
    for (int16_t code : Codes()) commands.push_back(code == 11 ? 390 : IconCodeCommand(code));  // 11: double lines
    return commands;
  }
  TCommandStandIns standIns_;
};
