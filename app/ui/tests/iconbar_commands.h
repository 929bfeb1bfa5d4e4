#pragma once
// Stand-ins for the commands the shipped icon bars name that this test
// binary does not link, so that their buttons are there as in the program;
// the dispatcher's table is put back afterwards.

#include <string>
#include <utility>
#include <vector>

#include "app/shell/dispatch.h"
#include "app/shell/menufile.h"
#include "commands/draw2d/iconcodes.h"
#include "platform/sys/paths.h"

inline std::string ShippedIconFolder() { return plat::ProgramFolder() + "logo/"; }

class TShippedIconCommands {
 public:
  TShippedIconCommands() {
    RegisterIconCodes();
    for (int16_t code : Codes()) {
      const int16_t command = code == 11 ? 390 : IconCodeCommand(code);  // 11: double lines
      if (command && !CommandBuilt(command)) {
        standIns_.push_back({command, HasCommand(command)});
        RegisterCommand(command, [](uint8_t mode, void*, void*) -> int16_t {
          return mode == kModeQuery ? AnswerStateSize(0) : int16_t(kResultDone);
        });
      }
    }
  }
  ~TShippedIconCommands() {
    for (auto [command, wasUnavailable] : standIns_) {
      RegisterCommand(command, nullptr);
      if (wasUnavailable) RegisterUnavailable(&command, 1);
    }
  }
  TShippedIconCommands(const TShippedIconCommands&) = delete;
  TShippedIconCommands& operator=(const TShippedIconCommands&) = delete;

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
  std::vector<std::pair<int16_t, bool>> standIns_;
};
