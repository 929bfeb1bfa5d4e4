// A stand-in for the object-update plug-in: it notes every call in a log
// that the tests read through its "TestLog" entry, puts a key of its own on
// slot 14 from "InitMenu" (and tries slots 0 and 21), handles F1 and reads
// and writes a symbol attribute through the callbacks it was given.
#include <cstdint>
#include <string>

#include "commands/building/identify/x3kabi.h"

namespace {

std::string g_log;
x3k::TSetKey g_setKey = nullptr;
x3k::TGetAttribute g_getAtr = nullptr;
x3k::TSetAttribute g_setAtr = nullptr;
x3k::TShowInfo g_showInfo = nullptr;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void Init(x3k::TImportObject, x3k::TSetKey setKey, x3k::TShowInfo showInfo,
                                                 x3k::TGetPath, x3k::TGetAttribute getAtr,
                                                 x3k::TSetAttribute setAtr, x3k::TGetRegistryKey, void*,
                                                 const char* url, int32_t) {
  g_setKey = setKey;
  g_getAtr = getAtr;
  g_setAtr = setAtr;
  g_showInfo = showInfo;
  g_log += std::string("Init(") + (url ? url : "") + ");";
}

__attribute__((visibility("default"))) void InitMenu() {
  g_log += "InitMenu;";
  g_setKey(0, "nic", "");
  g_setKey(21, "nic", "");
  g_setKey(14, "X3K", "Aktualizovat objekt");
}

__attribute__((visibility("default"))) uint8_t Command(int32_t key) {
  g_log += "Command(" + std::to_string(key) + ");";
  if (key != 315) return 0;
  g_setAtr("X3K_STATE", "Příliš žluťoučký kůň");
  g_showInfo(g_getAtr("X3K_STATE"), 0);
  return 1;
}

__attribute__((visibility("default"))) void DeInit() { g_log += "DeInit;"; }

__attribute__((visibility("default"))) const char* TestLog() { return g_log.c_str(); }
__attribute__((visibility("default"))) void TestLogClear() { g_log.clear(); }
}
