// The drawing program's command line: switches, the drawing named on it and
// the Czech answers to what it cannot take.
#include "shell/cmdlineopts.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sys/localsocket.h"
#include "shell/startup.h"
#include "libs/vxformat/page.h"
#include "libs/vxformat/page0.h"
#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

struct TFolder {
  fs::path dir;
  // A runtime folder of its own for sockets, whose names hold at most 107
  // bytes: in /tmp, short under any temporary folder, as a system's own.
  fs::path run;
  TFolder() {
    dir = fs::temp_directory_path() / ("cmdline-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* n : {"dům.vx6", "Příliš žluťoučký kůň.VX6", "poznámky.txt"}) std::ofstream(dir / fs::u8path(n)) << "x";
    std::string t = "/tmp/adrun.XXXXXX";
    if (::mkdtemp(t.data())) run = t;
  }
  ~TFolder() {
    fs::remove_all(dir);
    if (!run.empty()) fs::remove_all(run);
  }
  std::string Native(const std::string& n) const { return (dir / fs::u8path(n)).string(); }
};

struct TCase {
  std::vector<std::string> args;
  bool help, version;
  std::string drawing;  // UTF-8, relative to the folder; empty when none
  std::string error;    // a part of the one error expected; empty when none
};

}  // namespace

TEST(CommandLine, SwitchesDrawingsAndRefusals) {
  TFolder f;
  const std::string cwd = f.dir.string();
  const std::vector<TCase> cases = {
      {{}, false, false, "", ""},
      {{"--help"}, true, false, "", ""},
      {{"-h"}, true, false, "", ""},
      {{"--version"}, false, true, "", ""},
      {{"-V"}, false, true, "", ""},
      {{"--automation"}, false, false, "", ""},
      {{"/regserver"}, false, false, "", ""},
      {{"dům.vx6"}, false, false, "dům.vx6", ""},
      {{f.Native("Příliš žluťoučký kůň.VX6")}, false, false, "Příliš žluťoučký kůň.VX6", ""},
      {{"--", "dům.vx6"}, false, false, "dům.vx6", ""},
      {{"chybí.vx6"}, false, false, "", "neexistuje"},
      {{"poznámky.txt"}, false, false, "", "není výkres"},
      {{"--tisk"}, false, false, "", "neznámá volba „--tisk“"},
      {{"dům.vx6", "Kóta", "navíc"}, false, false, "dům.vx6", "nadbytečný parametr „navíc“"},
      {{"日本.vx6"}, false, false, "", "znaky"},
  };
  for (const TCase& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const TCommandLine cl = ParseCommandLine(c.args, cwd);
    EXPECT_EQ(cl.help, c.help) << shown;
    EXPECT_EQ(cl.version, c.version) << shown;
    EXPECT_EQ(cl.drawing.empty() ? std::string() : plat::AnsiToUtf8(cl.drawing),
              c.drawing.empty() ? std::string() : f.Native(c.drawing))
        << shown;
    if (c.error.empty()) {
      EXPECT_TRUE(cl.errors.empty()) << shown << (cl.errors.empty() ? "" : cl.errors[0]);
    } else {
      ASSERT_EQ(cl.errors.size(), 1u) << shown;
      EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
  }
}

TEST(CommandLine, TheStartGetsTheDrawingsFullNameAndTheNameAfterIt) {
  TFolder f;
  const std::vector<std::string> args = {"dům.vx6", "Kóta"};
  const TCommandLine cl = ParseCommandLine(args, f.dir.string() + "/");
  ASSERT_EQ(cl.startArgs.size(), 2u);
  EXPECT_EQ(plat::AnsiToUtf8(cl.startArgs[0]), f.Native("dům.vx6"));
  EXPECT_EQ(plat::AnsiToUtf8(cl.startArgs[1]), "Kóta");
  // A drawing that cannot be taken still goes to the start as typed, which
  // names it as missing in the caption.
  const TCommandLine missing = ParseCommandLine({"chybí.vx6"}, f.dir.string());
  ASSERT_EQ(missing.startArgs.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(missing.startArgs[0]), "chybí.vx6");
}

TEST(CommandLine, HelpAndVersionAreCzechAndAnUnknownSwitchEndsWithTwo) {
  EXPECT_NE(CommandLineHelpText().find("Použití: archdesk"), std::string::npos);
  EXPECT_NE(CommandLineVersionText().find("formát výkresů"), std::string::npos);
  std::string arg0 = "archdesk", arg1 = "--neznámá";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  EXPECT_EQ(AnswerCommandLine(2, argv), 2);
}

TEST(CommandLine, TheExportTakesItsSwitchesAndOneDrawing) {
  TFolder f;
  const std::string cwd = f.dir.string();
  struct TExportCase {
    std::vector<std::string> args;
    bool wanted;
    std::string format, output, input;  // output and input relative to the folder
    std::string error;                  // a part of the first error; empty when none
  };
  const std::vector<TExportCase> cases = {
      {{"--export", "PDF", "--output", "v.pdf", "dům.vx6"}, true, "pdf", "v.pdf", "dům.vx6", ""},
      {{"--export=svg", "-o", "kůň.svg", "chybí.vx6"}, true, "svg", "kůň.svg", "chybí.vx6", ""},
      {{"--export", "png", "--dpi", "300", "--output=p.png", "--", "-divný.vx6"}, true, "png", "p.png", "-divný.vx6",
       ""},
      {{"--export", "pdf", "dům.vx6"}, true, "pdf", "", "dům.vx6", "chybí volba „--output"},
      {{"--export", "pdf", "--output", "v.pdf"}, true, "pdf", "v.pdf", "", "chybí výkres"},
      {{"--export"}, false, "", "", "", "potřebuje hodnotu"},
      {{"--export", "pdf", "--output", "v.pdf", "--dpi", "x", "dům.vx6"}, true, "pdf", "v.pdf", "dům.vx6", "--dpi"},
      {{"--export", "pdf", "--output", "v.pdf", "a.vx6", "b.vx6"}, true, "pdf", "v.pdf", "a.vx6", "nadbytečný"},
      {{"--output", "v.pdf", "dům.vx6"}, false, "", "v.pdf", "", "bez volby „--export“"},
  };
  for (const TExportCase& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const TCommandLine cl = ParseCommandLine(c.args, cwd);
    const TExportRequest& r = cl.exportReq;
    EXPECT_EQ(r.wanted, c.wanted) << shown;
    EXPECT_EQ(r.format, c.format) << shown;
    EXPECT_EQ(r.output, c.output.empty() ? "" : f.Native(c.output)) << shown;
    if (c.wanted) EXPECT_EQ(r.input, c.input.empty() ? "" : f.Native(c.input)) << shown;
    if (c.error.empty()) {
      EXPECT_TRUE(cl.errors.empty()) << shown << (cl.errors.empty() ? "" : cl.errors[0]);
    } else {
      ASSERT_FALSE(cl.errors.empty()) << shown;
      EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << shown << cl.errors[0];
    }
  }
  const TCommandLine layers = ParseCommandLine({"--export", "pdf", "--layers", "STĚNY,,OKNA", "-o", "v", "d"}, cwd);
  EXPECT_EQ(layers.exportReq.layers, (std::vector<std::string>{"STĚNY", "OKNA"}));
  EXPECT_TRUE(ParseCommandLine({"--new-instance", "dům.vx6"}, cwd).newInstance);
  EXPECT_TRUE(ParseCommandLine({"--new-instance", "dům.vx6"}, cwd).errors.empty());
  // --verbose: the start's steps on the console; a switch, never a drawing.
  const TCommandLine verbose = ParseCommandLine({"--verbose", "dům.vx6"}, cwd);
  EXPECT_TRUE(verbose.verbose);
  EXPECT_TRUE(verbose.errors.empty());
  EXPECT_EQ(verbose.startArgs.size(), 1u);
  EXPECT_FALSE(ParseCommandLine({"dům.vx6"}, cwd).verbose);
  std::string a0 = "archdesk", a1 = "--verbose", a2 = "--", a3 = "--verbose";
  char* withIt[] = {a0.data(), a1.data()};
  char* afterEnd[] = {a0.data(), a2.data(), a3.data()};
  EXPECT_TRUE(CommandLineVerbose(2, withIt));
  EXPECT_FALSE(CommandLineVerbose(1, withIt));
  EXPECT_FALSE(CommandLineVerbose(3, afterEnd));
  EXPECT_NE(CommandLineHelpText().find("--verbose"), std::string::npos);
}

// A page file whose page 0 carries the drawing banner: a drawing file to
// the checks of a hand-over.
void WriteDrawingFile(const std::string& native) {
  std::vector<uint8_t> page(kPageSize, 0);
  DwgBannerPut(*DwgPage0Of(page.data()), FormatVersionNumber(false));
  std::ofstream(native, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
}

// A second start's drawing reaches the socket of the running program of the
// user's runtime folder, and the program reads the drawing's name from it;
// what it cannot take is refused with a Czech reason the second start
// prints, ending with 1.
TEST(CommandLine, ADrawingOfASecondStartReachesTheRunningProgram) {
  TFolder f;
  ASSERT_FALSE(f.run.empty());
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = before ? before : "";
  setenv("XDG_RUNTIME_DIR", f.run.c_str(), 1);
  const std::string path = HandOverSocketPath();
  EXPECT_EQ(path.rfind(f.run.string(), 0), 0u) << path;
  WriteDrawingFile(f.Native("Příliš žluťoučký kůň.VX6"));
  std::string arg0 = "archdesk", arg1 = f.Native("Příliš žluťoučký kůň.VX6"), arg2 = "--new-instance",
              junk = f.Native("dům.vx6");
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  // Nobody listens: the start goes on by itself.
  EXPECT_EQ(HandOverToRunningProgram(2, argv), -1);
  {
    plat::LocalServer server;
    ASSERT_TRUE(server.Listen(path));
    // A second server of the same station does not take the socket over.
    plat::LocalServer second;
    EXPECT_FALSE(second.Listen(path));
    std::mutex m;
    std::vector<std::string> got;
    ASSERT_TRUE(server.Serve(
        [&](const std::string& line) {
          std::string drawing;
          const std::string answer = HandOverAnswer(line, &drawing);
          std::lock_guard<std::mutex> l(m);
          if (!drawing.empty()) got.push_back(drawing);
          return answer;
        },
        "ERR požadavek nepřišel celý"));
    EXPECT_EQ(HandOverToRunningProgram(2, argv), 0);
    {
      std::lock_guard<std::mutex> l(m);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(plat::AnsiToUtf8(got[0]), f.Native("Příliš žluťoučký kůň.VX6"));
    }
    // A file that is no drawing is refused, and the second start says so.
    char* argvJunk[] = {arg0.data(), junk.data(), nullptr};
    EXPECT_EQ(HandOverToRunningProgram(2, argvJunk), 1);
    std::string why;
    EXPECT_EQ(HandOverDrawingOf("OPEN " + f.Native("chybí.vx6"), &why), "");
    EXPECT_NE(why.find("neexistuje"), std::string::npos) << why;
    EXPECT_EQ(HandOverDrawingOf("OPEN /etc/passwd", &why), "");
    EXPECT_NE(why.find("není výkres"), std::string::npos) << why;
    EXPECT_EQ(HandOverDrawingOf("SMAŽ " + f.Native("dům.vx6"), &why), "");
    EXPECT_EQ(HandOverAnswer("junk", nullptr).rfind("ERR ", 0), 0u);
    // --new-instance keeps the drawing.
    char* argvNew[] = {arg0.data(), arg2.data(), arg1.data(), nullptr};
    EXPECT_EQ(HandOverToRunningProgram(3, argvNew), -1);
    std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(got.size(), 1u);
  }
  // A socket file its program left behind (killed, it removed nothing) is
  // taken over by the next one.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(path));
    plat::LocalServer next;
    EXPECT_TRUE(next.Listen(path));
  }
  EXPECT_FALSE(fs::exists(path));  // removed when the program ends
  if (before) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

// A drawing named through a link (and a link to that link) in another
// folder is the drawing the link names, also while that drawing has its
// locked name (open, or left by a crash) and the link leads nowhere: the
// command line and the hand-over both take the target.
TEST(CommandLine, ALinkNamesItsDrawingWhileTheDrawingHasItsLockedName) {
  TFolder f;
  fs::create_directories(f.dir / "dwgs");
  fs::create_directories(f.dir / "outside");
  const std::string target = f.Native("dwgs/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6");
  WriteDrawingFile(f.Native("dwgs/Příliš žluťoučký kůň úpěl ďábelské ódy.vxl"));
  fs::create_symlink(fs::u8path("../dwgs/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6"), f.dir / "outside/link.vx6");
  fs::create_symlink("link.vx6", f.dir / "outside/link2.vx6");
  const std::string real = fs::canonical(f.dir / "dwgs").string() + "/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6";
  for (const char* via : {"outside/link.vx6", "outside/link2.vx6"}) {
    const TCommandLine cl = ParseCommandLine({via}, f.dir.string());
    EXPECT_TRUE(cl.errors.empty()) << via << ": " << (cl.errors.empty() ? "" : cl.errors[0]);
    EXPECT_EQ(plat::AnsiToUtf8(cl.drawing), real) << via;
    std::string why;
    EXPECT_EQ(plat::AnsiToUtf8(HandOverDrawingOf("OPEN " + f.Native(via), &why)), real) << via << ": " << why;
  }
  (void)target;
  // A link to nothing of a drawing is still missing.
  fs::create_symlink("../dwgs/chybí.vx6", f.dir / "outside/none.vx6");
  const TCommandLine none = ParseCommandLine({"outside/none.vx6"}, f.dir.string());
  ASSERT_EQ(none.errors.size(), 1u);
  EXPECT_NE(none.errors[0].find("neexistuje"), std::string::npos) << none.errors[0];
}

// The hand-over socket reads every connection at once: thirty clients that
// connect and send nothing do not hold a second start's line back; a start
// that gave up waiting (the server was busy past its wait) takes its line
// back and nothing is done with it, while a client that sent its line and
// closed without waiting for the answer is acted on.
TEST(CommandLine, AHandOverIsNeitherHeldBackByIdleClientsNorActedOnWhenItsStartGaveUp) {
  TFolder f;
  ASSERT_FALSE(f.run.empty());
  const std::string path = (f.run / "s.sock").string();
  plat::LocalServer server;
  ASSERT_TRUE(server.Listen(path));
  std::mutex m;
  std::vector<std::string> acted;
  ASSERT_TRUE(server.Serve(
      [&](const std::string& line) {
        // "SLOW" keeps the server busy past the next caller's wait.
        if (line == "SLOW") std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        return plat::LocalServer::Reply("OK", [&, line] {
          std::lock_guard<std::mutex> l(m);
          acted.push_back(line);
        });
      },
      "ERR"));
  auto connect = [&] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return fd;
  };
  std::vector<int> idle;
  for (int i = 0; i < 30; ++i) idle.push_back(connect());
  const auto t0 = std::chrono::steady_clock::now();
  std::string answer;
  EXPECT_EQ(plat::LocalAsk(path, "OPEN a", 3000, &answer), plat::LocalReply::Answered);
  EXPECT_EQ(answer, "OK");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000)) << "held back by idle clients";
  for (int fd : idle) ::close(fd);
  // Sent and closed at once: acted on.
  const int early = connect();
  ASSERT_EQ(::send(early, "OPEN early\n", 11, 0), 11);
  ::close(early);
  // The server busy with a slow line; the next caller gives up after 300 ms.
  std::thread slow([&] { plat::LocalAsk(path, "SLOW", 5000, nullptr); });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(plat::LocalAsk(path, "OPEN late", 300, &answer), plat::LocalReply::NoAnswer);
  slow.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::lock_guard<std::mutex> l(m);
  EXPECT_EQ(acted, (std::vector<std::string>{"OPEN a", "OPEN early", "SLOW"}));
}
