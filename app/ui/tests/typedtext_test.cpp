// Czech text typed by the user: through the shipped key conversion file
// every printable character of the Czech keyboard becomes its character in
// the drawing's code page (852), in the real main window's work widget (Qt
// key events on the toolkit's own key path, menu shortcuts offered first)
// as well as at the input gate of the text command; the program's vector
// font and the TrueType path draw each of those letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/gdtcall.h"
#include "shell/tests/shell_support.h"
#include "app/ui/mainform.h"
#include "app/ui/tests/mainform_fixture.h"
#include "app/ui/qtpump.h"
#include "app/ui/tests/pumpedkeys.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/workwidget.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/charconv.h"
#include "kernel/base/eventqueue.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/database/fontstore.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QTest>
#include <QTimer>

// shell/keyconv.h (not included: its names clash with the drawing's).
bool LoadKeyConversionFile(const std::string& fileName);
void KeyConversionDefaults();

namespace {

const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
const char* const kCzechCaps = "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY";

// The shipped key conversion file (read from a copy: reading completes it)
// for the gate's tables and the kernel's character table.
void LoadShippedKeyConversion(const std::filesystem::path& folder) {
  const std::filesystem::path cfg = folder / "Qxkey_conv.cfg";
  std::filesystem::copy_file(plat::ProgramFolder() + "Qxkey_conv.cfg", cfg,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(LoadKeyConversionFile(cfg.string()));
  KeyConvInitFrom(cfg.string());
}

// ---- The work widget of the real main window ----------------------------------------

// The move command as the main menu finds it built (its item is greyed
// otherwise); it never runs here, only its shortcut's keys are read.
int16_t MoveStandIn(uint8_t, void*, void*) { return kResultDone; }

class TypedKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    TestQtApp();
    RegisterCommand(kMoveCommand, MoveStandIn);
    LoadShippedKeyConversion(dir_.path());
    form_ = ShowMainFormWithoutKernel();
    form_->activateWindow();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete form_;
    GdtCallReset();
    EventGateFree();
    KernelGlobals->TextCursorOn = 0;
    KeyConvDone();
    KeyConversionDefaults();
    RegisterCommand(kMoveCommand, nullptr);
  }
  static constexpr int16_t kMoveCommand = 500;
  // Each character typed as its key on a Czech keyboard (key, text, Shift
  // for capitals) on the work widget through the toolkit's key path, while
  // the kernel waits (what the window posts runs then); the key codes queued.
  std::vector<int16_t> Type(const QString& text) {
    KeyBufClear();
    EventQueueClear(InputEventQueue());
    std::vector<int16_t> keys;
    for (const QChar c : text) {
      QTimer::singleShot(0, form_, [this, c] {
        const Qt::KeyboardModifiers m = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, form_->WorkWidget(), Qt::Key(c.toUpper().unicode()), QString(c), m);
      });
      const std::vector<int16_t> typed = PumpedKeys(*EventGate(), pump_);
      keys.insert(keys.end(), typed.begin(), typed.end());
    }
    return keys;
  }
  static std::vector<int16_t> Codes(const char* utf8) {
    std::vector<int16_t> out;
    for (unsigned char c : plat::Utf8ToOem(utf8)) out.push_back(int16_t(c));
    return out;
  }

  TestTempDir dir_;
  shelltest::KernelEnv env_;
  TDlgVelmar32Main* form_ = nullptr;
  TQtGatePump pump_;
};

// While the kernel reads a text, no letter is a menu item's shortcut (B
// would start the move, V the symbols, K the copy), and ý is not the
// kernel's infinity sign.
TEST_F(TypedKeysTest, WhileATextIsTypedEveryCharacterReachesTheGateInTheDrawingsCodePage) {
  KernelGlobals->TextCursorOn = 1;
  for (const char* t : {"Obývací pokoj", kCzech, kCzechCaps, "0123456789 +-*/.,;:?!()=%\"'<>"})
    EXPECT_EQ(Type(QString::fromUtf8(t)), Codes(t)) << t;
}

// Outside a text the letters keep their menu shortcuts: B starts the move.
TEST_F(TypedKeysTest, OutsideATextALetterIsTheShortcutOfItsMenuItem) {
  KernelGlobals->TextCursorOn = 0;
  EXPECT_EQ(Type("b"), (std::vector<int16_t>{349, 3, 315}));
}

// ---- The text command at the input gate ---------------------------------------------

class TypedTextTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    LoadShippedKeyConversion(dir_);
  }
  void TearDown() override {
    KeyConvDone();
    KeyConversionDefaults();
    TextSessionTest::TearDown();
  }
};

TEST_F(TypedTextTest, TheTextCommandStoresTheTypedCzechTextInTheDrawingsCodePage) {
  for (const char* t : {"Obývací pokoj", kCzech, kCzechCaps}) {
    ScriptedSession s;
    LoadShippedKeyConversion(dir_);  // the session starts from the built-in tables
    s.Start(kCmdText);
    // Typed in the ANSI code page, as the window system gives characters.
    s.Click(128, 2048).Text(plat::Utf8ToAnsi(t)).Key(13).Key(kKeyShiftF10).Run();
    const auto texts = Ents(VXEntTxt);
    ASSERT_FALSE(texts.empty()) << t;
    EXPECT_EQ(Txt(texts.back()), plat::Utf8ToOem(t));
    EXPECT_EQ(plat::OemToUtf8(Txt(texts.back())), t);
  }
}

// The strokes of one character of a loaded vector font.
std::string GlyphBytes(int16_t font, uint8_t c) {
  std::string out;
  TGlyphRead r{};
  for (bool start = true, more = true; more; start = false) {
    more = FontReadGlyph(c, font, r, start, false) != 0;
    out.append(reinterpret_cast<const char*>(r.buf + 1), size_t(r.buf[0] > 0 ? r.buf[0] - 1 : 0));
  }
  return out;
}

// Every letter of the Czech test text, and the multiplication sign, has a glyph of its own in the vector
// font, and so has every printable character of the code page (a missing one is drawn as the blank; é, ů, ý, Ů and Ó are not drawn
// as the kernel's diameter, section, infinity and third signs, which have
// codes of their own) and its own character in the TrueType path's table.
TEST_F(TypedTextTest, TheVectorFontAndTheTrueTypeTableHaveEveryCzechLetter) {
  const int16_t roman = FontIndex(ShortStr<8>("roman"));
  int16_t widths[256];
  ASSERT_TRUE(FontCharWidths(roman, widths));
  // With the multiplication sign of sizes ("Kuchyň 10×5 m").
  for (const char* t : {kCzech, kCzechCaps, "Kuchyň 10×5 m"}) {
    const std::string oem = plat::Utf8ToOem(t);
    const std::u16string wide = QString::fromUtf8(t).toStdU16String();
    ASSERT_EQ(oem.size(), wide.size());
    for (size_t i = 0; i < oem.size(); ++i) {
      const uint8_t c = static_cast<uint8_t>(oem[i]);
      EXPECT_EQ(KernelCharUnicode(c), wide[i]) << t << " at " << i;
      if (c != ' ') {
        EXPECT_GT(widths[c], 0) << t << " at " << i;
      }
    }
  }
  // Every printable character of the drawing's code page (852 with the
  // kernel's own symbols) has strokes of its own: none is the blank (the
  // blanks, the no-break one among them, have a width). A letter drawn as
  // the blank vanished from a text ("Müller", "Łódź", "$", "@").
  const std::string blank = GlyphBytes(roman, ' ');
  for (int c = 32; c < 256; ++c) {
    const char16_t u = KernelCharUnicode(uint8_t(c));
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) continue;  // control codes
    EXPECT_GT(widths[c], 0) << "code " << c;
    if (u == u' ' || u == u'\u00A0' || u == u'\u00AD') continue;
    EXPECT_NE(GlyphBytes(roman, uint8_t(c)), blank) << "code " << c << " U+" << std::hex << int(u);
  }
  const struct {
    uint8_t letter, symbol;
    char16_t symbolChar;
  } moved[] = {{0x82, 176, u'\u00F8'}, {0x85, 245, u'\u00A7'}, {0xEC, 177, u'\u221E'},
               {0xDE, 178, u'\u2153'}, {0xE0, 179, u'\u2154'}, {0xD2, 180, u'\u00BA'}};
  for (const auto& m : moved) {
    EXPECT_GT(widths[m.symbol], 0) << int(m.symbol);
    EXPECT_EQ(KernelCharUnicode(m.symbol), m.symbolChar) << int(m.symbol);
    EXPECT_NE(GlyphBytes(roman, m.letter), GlyphBytes(roman, m.symbol)) << int(m.letter);
  }
}

}  // namespace
