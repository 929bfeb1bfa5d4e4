// Choosing the current catalogue element (command 602) through a stand-in
// browser, the browser settings in an ini file, and the background download
// against a local test server: whole, cut short, too large, refused
// addresses and targets outside the symbol folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/cmdstate.h"
#include "commands/building/catalogue/btlchoose.h"
#include "commands/building/catalogue/btldownload.h"
#include "commands/building/catalogue/btlsettings.h"
#include "commands/building/tests/catalogue_fixture.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/dblinkquery.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "testing/czechwords.h"
#include "testing/waituntil.h"

using namespace catalogue;

namespace {

// A browser that "chooses" a fixed element.
class FakeBrowser : public IBtlBrowser {
 public:
  // A result of 1 stands for an accepted choice; the cancel test passes 2.
  FakeBrowser(int kind, std::string pick, int result) : kind_(kind), pick_(std::move(pick)), result_(result) {}
  void SetElement(const std::string& id) override { preset = id; }
  int Execute() override {
    // Browser kinds count from one lower than the kinds BtlFindItem takes, hence the + 1. The item
    // is looked up only for an accepted choice, so after a cancel Item() is null.
    if (result_ == 1) item_ = BtlFindItem(kind_ + 1, pick_);
    return result_;
  }
  // Gives the pick even after a cancel, so a command that ignored the result of Execute would be
  // caught writing it.
  std::string Element() const override { return pick_; }
  // The browser keeps ownership; the pointer lasts no longer than the browser itself.
  const TCommonBtlItem* Item() const override { return item_.get(); }
  float Thickness() const override { return item_ ? item_->Width : 0; }
  bool FixedThickness() const override {
    auto* w = dynamic_cast<const TWallItem*>(item_.get());
    return w && w->FixMeasure;
  }
  std::string preset;

 private:
  int kind_;
  std::string pick_;
  int result_;
  std::unique_ptr<TCommonBtlItem> item_;
};

// Runs the command against the standard test catalogue, with FakeBrowser in place of the real
// window. Offer sets what the next browser will pick, Run drives the command, and opened shows
// which browsers were asked for.
class ChooseTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before the catalogue is filled.
    if (HasFatalFailure()) return;
    StandardCatalogue();
    // The cache outlives a single test, and the tests below count its entries.
    BtlCache().Clear();
  }
  void TearDown() override {
    // The factory set by Offer captures this fixture, so it must be taken out before the fixture
    // is gone.
    SetBtlBrowserFactory(nullptr);
    CatalogueTest::TearDown();
  }
  void Offer(const std::string& pick, int result = 1) {
    SetBtlBrowserFactory([this, pick, result](int kind) {
      // Noted at creation, so an empty list proves that no browser was made at all.
      opened.push_back(kind);
      return std::make_unique<FakeBrowser>(kind, pick, result);
    });
  }
  // Runs command 602 to its end; the results of each call.
  std::vector<int16_t> Run() {
    // The same state is handed to each call, as the command carries its progress in it from step
    // to step.
    TBtlChooseState s{};
    std::vector<int16_t> r{CmdBtlChoose(kModeEnter, &s, nullptr)};
    while (r.back() == kResultIdle && r.size() < 10) r.push_back(CmdBtlChoose(kModeStep, &s, nullptr));
    // 592 is not idle and so ends the loop above; one further step shows how the command finishes
    // after it. The limit of 10 results makes a command that stays idle fail the comparison
    // instead of hanging the test.
    if (r.back() == 592) r.push_back(CmdBtlChoose(kModeStep, &s, nullptr));
    return r;
  }
  std::vector<int> opened;
};

TEST_F(ChooseTest, ChosenWindowBecomesTheDrawingsCurrentElement) {
  EXPECT_EQ(BtlKindOfLink("okna"), 1);  // other letter case
  EXPECT_EQ(BtlKindOfLink("DVEREPUD"), 4);
  EXPECT_EQ(BtlKindOfLink("PRVKY"), kBrowserNone);
  // The command starts from the drawing's current link: its table decides which browser opens, and
  // F1 is the value the choice has to replace.
  DbLinkMakeCurrent(ShortStr<8>("OKNA"), ShortStr<8>("F1"));
  Offer("F3");
  // Entering and the first step are both idle; the second step ends the command.
  EXPECT_EQ(Run(), (std::vector<int16_t>{kResultIdle, kResultIdle, kResultDone}));
  ASSERT_EQ(opened, std::vector<int>{1});
  EXPECT_EQ(BtlLinkText(kBtlWindow), "F3");
  EXPECT_EQ(Dwg()->dbLink.code.str(), "F3");
  ASSERT_EQ(BtlCache().Windows().size(), 1u);
  // The chosen window is in the cache, but with no table attached to it.
  EXPECT_EQ(BtlCache().Windows()[0]->Table, nullptr);
}

TEST_F(ChooseTest, CancelWritesNothing) {
  DbLinkMakeCurrent(ShortStr<8>("OKNA"), ShortStr<8>("F1"));
  Offer("F3", 2);
  EXPECT_EQ(Run().back(), kResultDone);
  EXPECT_EQ(BtlLinkText(kBtlWindow), "F1");
}

TEST_F(ChooseTest, FixedWallThicknessSetsTheWallWidth) {
  DbLinkMakeCurrent(ShortStr<8>("STENY"), ShortStr<8>("Z15"));
  // 7 is a mark that the command must leave alone while the chosen wall has no fixed thickness.
  Dwg()->WallWidth = 7;
  Offer("Z15");  // no fixed thickness
  Run();
  EXPECT_FLOAT_EQ(Dwg()->WallWidth, 7);
  Offer("Z30");  // fixed, 0.3 m
  Run();
  // The thickness is in metres and the wall width in drawing units, hence the factor.
  EXPECT_NEAR(Dwg()->WallWidth, 0.3f * DbLinkUnitFactor(), 1e-3);
  EXPECT_EQ(BtlLinkText(kBtlWall), "Z30");
}

TEST_F(ChooseTest, OtherLinksRunTheDatabankAndMissingLinksEndAtOnce) {
  // This link exists but has no browser kind, so entering answers 592 and no browser is made. The
  // second link, NIC, was never set up and ends on entering.
  Link("PRVKY", "PRVKY", "X");
  DbLinkMakeCurrent(ShortStr<8>("PRVKY"), ShortStr<8>("X"));
  Offer("F3");
  EXPECT_EQ(Run(), (std::vector<int16_t>{592, kResultDone}));
  EXPECT_TRUE(opened.empty());
  DbLinkMakeCurrent(ShortStr<8>("NIC"), ShortStr<8>("X"));
  EXPECT_EQ(Run(), std::vector<int16_t>{kResultDone});
}

TEST_F(ChooseTest, BrowseTableAndTheCache) {
  Offer("D1");
  // Starts as another door, so that the comparison below proves the pick was written back.
  std::string code = "D2";
  EXPECT_EQ(BtlBrowseTable("DVERE", code), 1);
  EXPECT_EQ(code, "D1");
  EXPECT_EQ(BtlBrowseTable("DVERE", code), 1);
  EXPECT_EQ(BtlCache().Doors().size(), 0u);  // BtlBrowseTable does not fill the cache
  // -1 means that no browser could be opened: here the table has no browser kind, further down no
  // factory is set.
  EXPECT_EQ(BtlBrowseTable("NECO", code), -1);
  SetBtlBrowserFactory(nullptr);
  EXPECT_EQ(BtlBrowseTable("DVERE", code), -1);
  auto d = BtlFindItem(kBtlDoor, "D1");
  BtlCache().Add(d.get());
  // Adding the same door twice leaves one entry.
  BtlCache().Add(d.get());
  EXPECT_EQ(BtlCache().Doors().size(), 1u);
  EXPECT_TRUE(BtlCache().Windows().empty());
  auto j = BtlFindItem(kBtlWinJamb, "J1");
  BtlCache().Add(j.get());
  // A jamb must not end up among the walls.
  EXPECT_TRUE(BtlCache().Walls().empty());
}

// ---- Settings ----------------------------------------------------------------------------------

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process number in the name keeps test processes running side by side out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() / ("btlset_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    ini_ = (dir_ / "VELMAR32.INI").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::unique_ptr<TBtlSettings> Make() {
    auto s = std::make_unique<TBtlSettings>(ini_);
    // In order: left, top, width, height, vertical split and horizontal split. The tests below
    // compare against these numbers.
    s->SetAllDefaults(0, 0, 640, 480, 265, 290);
    s->SetSection("WindowBrowser");
    return s;
  }
  std::filesystem::path dir_;
  std::string ini_;
};

TEST_F(SettingsTest, FirstRunGivesTheDefaults) {
  auto s = Make();
  int l, t, w, h;
  s->GetBounds(l, t, w, h);
  EXPECT_EQ((std::vector<int>{l, t, w, h, s->ReadSplitV(), s->ReadSplitH()}),
            (std::vector<int>{0, 0, 640, 480, 265, 290}));
}

TEST_F(SettingsTest, BoundsAreCorrectedAgainstTheDesktop) {
  struct Case {
    int l, t, w, h, deskW, deskH;
    std::vector<int> want;
    bool changed;
  };
  // The cases in order: a negative left edge goes to 0; a right edge at 1500 + 700 = 2200 passes
  // 1920, so the default width 640 is taken and centred, (1920 - 640) / 2 = 640; a window that
  // fits stays; a width of 700 on a desktop of 600 is also centred at 640, which gives (600 - 640)
  // / 2 = -20. The height is kept throughout.
  const Case cases[] = {
      {-20, 10, 700, 500, 1920, 1080, {0, 10, 700, 500}, true},
      {1500, 10, 700, 500, 1920, 1080, {640, 10, 640, 500}, true},
      {100, 100, 700, 500, 1920, 1080, {100, 100, 700, 500}, false},
      {500, 0, 700, 400, 600, 1080, {-20, 0, 640, 400}, true},
  };
  for (const Case& c : cases) {
    auto s = Make();
    // 1 and 2 differ from the defaults, so it shows below that any correction of the bounds also
    // resets both splits.
    s->WriteSplitV(1);
    s->WriteSplitH(2);
    int l = c.l, t = c.t, w = c.w, h = c.h;
    EXPECT_EQ(s->CheckBounds(l, t, w, h, c.deskW, c.deskH), c.changed);
    EXPECT_EQ((std::vector<int>{l, t, w, h}), c.want);
    EXPECT_EQ(s->ReadSplitV(), c.changed ? 265 : 1);
    EXPECT_EQ(s->ReadSplitH(), c.changed ? 290 : 2);
  }
}

TEST_F(SettingsTest, StoredInTheMainIniAndASectionIsNeeded) {
  {
    // The inner block ends the settings object before the file is opened, so the values must have
    // reached the file itself.
    auto s = Make();
    s->PutBounds(11, 22, 800, 600);
    s->WriteSplitV(300);
  }
  plat::IniFile ini(ini_);
  EXPECT_EQ(ini.ReadInteger("WindowBrowser", "Left", 0), 11);
  // The key is looked up in the ANSI code page, in which the settings write it.
  EXPECT_EQ(ini.ReadInteger("WindowBrowser", plat::Utf8ToAnsi("Šířka"), 0), 800);
  EXPECT_EQ(ini.ReadInteger("WindowBrowser", "SplitV", 0), 300);
  // With no section set, reading throws instead of falling back to a default, and an empty name is
  // not taken as a section.
  TBtlSettings bare(ini_);
  EXPECT_THROW(bare.ReadSplitV(), ESettings);
  EXPECT_THROW(bare.SetSection(""), ESettings);
}

// ---- Download ----------------------------------------------------------------------------------

// A one-request HTTP server on a free local port.
class TestServer {
 public:
  // announced: the Content-Length sent; body: the bytes sent.
  TestServer(std::string announced, std::string body) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays 0, which lets the system pick a free one; getsockname then tells which it
    // was.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 1);
    // The strings are captured by value because the thread outlives the constructor's arguments.
    // The socket already listens at this point, so a client may connect before accept is reached.
    thread_ = std::thread([this, announced, body] {
      const int c = ::accept(fd_, nullptr, nullptr);
      // Reached when the destructor shuts the socket down and no client ever came.
      if (c < 0) return;
      char buf[2048];
      (void)::recv(c, buf, sizeof buf, 0);
      // The announced length is sent as given, so announcing more than the body holds and then
      // closing plays a transfer that is cut short. MSG_NOSIGNAL matters when the client hangs up
      // early: without it the write could raise SIGPIPE and end the test program.
      const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + announced + "\r\n\r\n";
      (void)::send(c, head.data(), head.size(), MSG_NOSIGNAL);
      (void)::send(c, body.data(), body.size(), MSG_NOSIGNAL);
      ::close(c);
    });
  }
  // The shutdown wakes a thread still waiting in accept; without it the join could wait forever.
  // The join is required, since destroying a joinable std::thread terminates the program.
  ~TestServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Takes only the temporary folder from SettingsTest; the target file lives there, so counting the
// folder's entries reveals leftovers.
class DownloadTest : public SettingsTest {
 protected:
  std::string Target() const { return (dir_ / "okno.x3k").string(); }
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // download starts.
  void Old() { std::ofstream(Target()) << "old"; }
  std::string Read() const {
    std::ifstream f(Target(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  size_t Files() const {
    return size_t(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
  }
};

TEST_F(DownloadTest, AWholeTransferReplacesTheTarget) {
  Old();
  const std::string body(5000, 'x');
  TestServer server(std::to_string(body.size()), body);
  TybInetDownloadThread d;
  d.SetUrl(server.Url("/okno.x3k"));
  d.TargetFile = Target();
  // Atomic because the callback sets it while this thread polls it.
  std::atomic<bool> done{false};
  d.OnDone = [&](TybInetDownloadThread&) { done = true; };
  d.Resume();
  WaitUntil([&] { return bool(done); });
  // Checked before the results are read, as they count only once the transfer has ended.
  ASSERT_TRUE(done);
  EXPECT_TRUE(d.Succeeded()) << d.Error();
  EXPECT_EQ(Read(), body);
  EXPECT_EQ(d.BytesRead(), 5000);
  EXPECT_EQ(Files(), 1u);  // no temporary file left behind
}

TEST_F(DownloadTest, CutAndOversizedTransfersKeepTheOldFile) {
  struct Case {
    std::string announced, body;
    int64_t limit;
  };
  const Case cases[] = {{"9000", std::string(3000, 'y'), 1 << 20},       // cut short
                        {"5000", std::string(5000, 'z'), 4000},          // announced too large
                        {"100", std::string(100, 'e') + "", 50}};        // beyond the limit
  for (const Case& c : cases) {
    // Written anew for each case, so each one starts with exactly one file of known content.
    Old();
    TestServer server(c.announced, c.body);
    TybInetDownloadThread d;
    d.SetUrl(server.Url("/okno.x3k"));
    d.TargetFile = Target();
    d.SizeLimit = c.limit;
    // Called directly instead of through Resume, so the transfer has ended when it returns and no
    // callback is needed.
    d.Execute();
    EXPECT_FALSE(d.Succeeded());
    EXPECT_FALSE(d.Error().empty());
    // The reason the browser shows is Czech (the transfer library's own
    // words may follow in brackets).
    const std::string why = plat::SingleByteToUtf8(1250, d.Error());
    // Without a bracket find gives npos, and substr then keeps the whole text.
    EXPECT_EQ(czech_words::WhyForeign(why.substr(0, why.find(" ("))), "") << why;
    EXPECT_EQ(Read(), "old");
    EXPECT_EQ(Files(), 1u);
  }
}

TEST_F(DownloadTest, OnlyAcceptedAddressesAreFetched) {
  TybInetDownloadThread d;
  // The scheme is compared with regard to letter case, so the upper-case spelling is refused like
  // an unknown scheme.
  for (const char* bad : {"HTTP://x/a.x3k", "file:///etc/passwd", "gopher://x/a", "ftps://x", ""}) {
    d.SetUrl(bad);
    EXPECT_EQ(d.Url(), "") << bad;
  }
  for (const char* good : {"http://x/a.x3k", "https://x/a.ovo", "ftp://x/a.x3k"}) {
    d.SetUrl(good);
    EXPECT_EQ(d.Url(), good);
  }
  // The object still held an accepted address from the loop; a refused one must not leave that in
  // force, so Execute fails and creates no file.
  d.SetUrl("file:///etc/passwd");
  d.TargetFile = Target();
  d.Execute();
  EXPECT_FALSE(d.Succeeded());
  EXPECT_FALSE(std::filesystem::exists(Target()));
}

TEST(ObjectTarget, StaysInsideTheSymbolFolder) {
  // The leading SYM folder is dropped, backslashes become slashes, and the extension comes from
  // the source name with its letter case kept. The next line shows that the folder may lack its
  // closing slash.
  EXPECT_EQ(BtlObjectTarget("/s/", "SYM\\ZAK\\F\\F1", "http://h/x/okno.X3K"), "/s/ZAK/F/F1.X3K");
  EXPECT_EQ(BtlObjectTarget("/s", "SYM\\ZAK\\F\\F1", "a.ovo"), "/s/ZAK/F/F1.ovo");
  // A path that climbs with dots, one that starts at the root after the prefix, and one with
  // nothing after the prefix all give an empty target.
  EXPECT_EQ(BtlObjectTarget("/s/", "SYM\\..\\..\\etc\\F1", "a.x3k"), "");
  EXPECT_EQ(BtlObjectTarget("/s/", "SYM\\/etc/F1", "a.x3k"), "");
  EXPECT_EQ(BtlObjectTarget("/s/", "SYM\\", "a.x3k"), "");
  EXPECT_TRUE(IsObjectFile("A.X3K"));
  EXPECT_TRUE(IsObjectFile("b.ovo"));
  EXPECT_FALSE(IsObjectFile("c.sm6"));
}

}  // namespace
