#pragma once
// A console of its own, the kernel state and a message file with the colour
// schemes and the texts the console windows show.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/crtio.h"
#include "shell/crtscreen.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "shell/eventgate.h"
#include "testing/msgfile.h"
#include "testing/tempdir.h"

// The schemes: 0 "710", 1 "120", 2 "611", 5 "070", 6 "130", 8 "741".
inline std::map<int, std::string> CrtTestTexts() {
  auto oem = [](const char* utf8) { return plat::Utf8ToOem(utf8); };
  return {{1918, "710120611000000070130000741"},
          {1917, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./"},
          {1933, "pohyb"}, {1939, "Nový"}, {1940, "Změna"}, {1941, "pole"}, {1942, " zpět"}, {1943, " F10"},
          {1944, oem("Klíč už je")}, {1945, oem("Není číslo")}, {1948, " Esc"}, {1955, "Smazat?"},
          {1963, "Záznam"}, {2080, "stav"}, {2081, oem("Řádek je příliš dlouhý")},
          {2082, oem("Nelze uložit")}, {2098, " 0123456789.,-+_/()*:;!?%&'\"=<>#@{}[]"},
          {2137, "ANO"}, {2138, "NE"},
          {2362, oem("abcdefghijklmnopqrstuvwxyzáäčďéěíĺľňóôöřŕšťúůüýž")},
          {2363, oem("ABCDEFGHIJKLMNOPQRSTUVWXYZÁÄČĎÉĚÍĹĽŇÓÔÖŘŔŠŤÚŮÜÝŽ")}, {2364, "0123456789.,-+"},
          {1965, ".BMP"}, {2403, ".txt"}};
}

class CrtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(LoadTestMessages(dir_.dir() + "/crt.msg", CrtTestTexts(), 2500));
    SetCrtConsole(&crt_);
    KeyBufClear();
    CrtInit(false, 0);
  }
  void TearDown() override {
    SetCrtConsole(nullptr);
    KeyBufClear();
  }
  // Keys for WaitEvent, read from the kernel's key ring.
  static void Keys(std::initializer_list<int16_t> keys) {
    for (int16_t k : keys) KeyBufPut(k);
  }
  static void Type(const std::string& oemText) {
    for (unsigned char c : oemText) KeyBufPut(int16_t(c));
  }
  static uint8_t Attr(int fg, int bg, int in) { return uint8_t((bg * 16 + fg + in * 8) & 0xFF); }
  std::string Row(int r, int from = 1, int n = 80) const { return crt_.RowText(r).substr(size_t(from - 1), size_t(n)); }

  TestTempDir dir_;
  TCrt32 crt_;
};

#include <functional>

#include "testing/scripted.h"

// A console routine driven through the input gate by a scripted session:
// the script's keys and typed characters reach the routine's key reads as
// the window's would.
class CrtGateSession {
 public:
  CrtGateSession() : session_(&gate_) { SetKernelInputGate(&gate_); }
  ~CrtGateSession() { SetKernelInputGate(nullptr); }
  ScriptedSession& Script() { return session_; }

 private:
  TEventGate gate_;
  ScriptedSession session_;
};
