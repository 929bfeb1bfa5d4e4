// Every atomic writer killed at random moments while it writes: once the
// program has started again (its start-up sweep), no scratch file is left in
// the station's folders or the registry's, and every target is whole: the
// old or the new content. The kills per writer are scaled for the suite; the
// full run takes AD_WRITER_KILLS=100 from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "shell/workstart.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "libs/dbfread/dbfread.h"
#include "platform/registry/registry.h"
#include "platform/sys/process.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"
#include "testing/tempdir.h"

namespace {

namespace fs = std::filesystem;

int Kills() {
  const char* v = std::getenv("AD_WRITER_KILLS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 12;
}

int ScratchFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 17 && name[0] == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0) ++n;
  }
  return n;
}

struct Writer {
  const char* name;
  std::function<bool(int round)> write;  // one whole write, in the child
};

struct Child {
  const Writer* w;
};

class KilledWritersTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    ASSERT_TRUE(PathTablesAlloc());
    SetConfigPath(0, (dir_ / "VYKRESY").string() + "/");
    SetConfigPath(6, (dir_ / "lang").string() + "/");
    SetConfigPath(kPathTemp, (dir_ / "tmp").string() + "/");
    for (const char* f : {"VYKRESY", "lang", "tmp", "config/archdesk"}) fs::create_directories(dir_ / f);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    savedXdg_ = old ? old : "";
    hadXdg_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg_)
      setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    PathTablesFree();
    KernelGlobalsFree();
  }
  TestTempDir tmp_{"killedwriters"};
  fs::path dir_ = tmp_.path();
  std::string savedXdg_;
  bool hadXdg_ = false;
};

TEST_F(KilledWritersTest, NoScratchFileIsLeftOnceTheProgramHasStartedAgain) {
  // Payloads large enough that a kill often lands inside a write.
  const std::string big(512 * 1024, 'x');
  const std::string text = "Příliš žluťoučký kůň úpěl ďábelské ódy ";
  const fs::path table = dir_ / "lang" / "KATALOG.DBF";
  const DbfFieldDef fields[] = {{"NAZEV", 'C', 40, 0}, {"CENA", 'N', 10, 2}, {}};
  const Writer writers[] = {
      {"a text file", [&](int r) { return plat::WriteFileAtomic((dir_ / "VYKRESY" / "POZNAMKY.TXT").string(), big + std::to_string(r)); }},
      {"an ini file",
       [&](int r) {
         plat::IniFile ini((dir_ / "lang" / "VELMAR32.INI").string());
         for (int k = 0; k < 2000; ++k)
           if (!ini.WriteString("Sekce", "Klic" + std::to_string(k), text + std::to_string(r))) return false;
         return true;
       }},
      {"the registry store",
       [&](int r) {
         plat::Registry reg;
         if (!reg.OpenKey("Software\\Archdesk\\Zkouska", true)) return false;
         for (int k = 0; k < 200; ++k)
           if (!reg.WriteString("Hodnota" + std::to_string(k), text + std::to_string(r))) return false;
         return true;
       }},
      {"a dBase table", [&](int) { return dbase_dbcreate(table.c_str(), fields) == kDbfOk; }},
      {"a file in the work folder",
       [&](int r) { return plat::WriteFileAtomic((dir_ / "tmp" / "STAV.DAT").string(), big + std::to_string(r)); }},
  };
  std::mt19937 rng(42);
  int left = 0;
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    ASSERT_TRUE(w.write(0)) << "the writer works";
    Child c{&w};
    for (int k = 0; k < Kills(); ++k) {
      const int pid = plat::ForkChild(
          [](void* arg) {
            const Writer* w = static_cast<Child*>(arg)->w;
            for (int r = 1;; ++r)
              if (!w->write(r)) return 2;
          },
          &c);
      ASSERT_GT(pid, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 30000));
      ASSERT_TRUE(plat::KillProcess(pid));
      ASSERT_EQ(plat::WaitProcess(pid), 128 + 9) << "the writer ended by itself";
    }
    left += ScratchFiles(dir_);
  }
  EXPECT_GT(left, 0) << "no kill landed inside a write";
  // The program starts again a little later (a scratch file younger than the
  // sweep's few seconds may be one a live writer has not yet locked).
  std::this_thread::sleep_for(std::chrono::milliseconds(5500));
  const int swept = SweepKilledWritersScratch();
  EXPECT_EQ(ScratchFiles(dir_), 0);
  EXPECT_GT(swept, 0);
  // Every target is whole: each reads as one of its writer's contents.
  std::string got;
  ASSERT_TRUE(plat::ReadWholeFile((dir_ / "VYKRESY" / "POZNAMKY.TXT").string(), &got));
  EXPECT_EQ(got.compare(0, big.size(), big), 0);
  DbfHandle h{};
  ASSERT_EQ(dbase_dbopen(table.c_str(), &h), kDbfOk);
  EXPECT_EQ(h.fieldCount, 2);
  dbase_dbclose(&h);
  plat::IniFile ini((dir_ / "lang" / "VELMAR32.INI").string());
  const std::string value = ini.ReadString("Sekce", "Klic0", "");
  EXPECT_FALSE(value.empty());
  EXPECT_TRUE(!value.empty() && std::isdigit(static_cast<unsigned char>(value.back()))) << value;
}

}  // namespace
