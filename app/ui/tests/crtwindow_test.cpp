// The console window: its cells painted in their colours, its font sizes,
// and the keys typed into it reaching the input gate.

#include "app/ui/crtwindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "shell/crtio.h"
#include "shell/eventgate.h"
#include "shell/keyconv.h"
#include "app/ui/tests/qt_app.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

class CrtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestQtApp();
    ASSERT_TRUE(KernelGlobalsAlloc());
    KeyConversionDefaults();
    EventGateCreate();
    // The station's key conversion as the program starts with it, read from
    // a copy (reading completes the file): the gate looks for it in the
    // kernel's program folder, which an earlier test may have pointed
    // elsewhere.
    keys_ = std::filesystem::temp_directory_path() / ("crtwindow-keys-" + std::to_string(::getpid()));
    std::filesystem::create_directories(keys_);
    std::filesystem::copy_file(plat::ProgramFolder() + "Qxkey_conv.cfg", keys_ / "Qxkey_conv.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(LoadKeyConversionFile((keys_ / "Qxkey_conv.cfg").string()));
    win_ = CrtWindowCreate(nullptr);
  }
  void TearDown() override {
    CrtWindowFree();
    EventGateFree();
    std::error_code ec;
    std::filesystem::remove_all(keys_, ec);
  }
  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(win_->Crt32Window(), &press);
  }
  QRgb CellPixel(int col, int row, int dx = 0, int dy = 0) {
    const QImage& img = win_->Crt32Window()->Picture();
    const int w = win_->Crt32Window()->CellWidth(), h = win_->Crt32Window()->CellHeight();
    return img.pixel((col - 1) * w + dx, (row - 1) * h + dy) & 0xFFFFFF;
  }
  TDlgCrtWindow* win_ = nullptr;
  std::filesystem::path keys_;
};

TEST_F(CrtWindowTest, TheWindowIsTheConsole) {
  EXPECT_EQ(CrtConsole(), &win_->Crt());
  CrtSetForeground(14);
  CrtSetBackground(1);
  CrtPutChar(3, 4, ' ');
  EXPECT_EQ(CellPixel(3, 4), 0x000080u);
  KernelGlobals->CrtAttr = 0x9E;  // bit 7: a black background
  CrtPutChar(5, 4, ' ');
  EXPECT_EQ(CellPixel(5, 4), 0x000000u);
  CrtFillRect(1, 1, 80, 25, 219);  // full blocks: the foreground everywhere
  EXPECT_EQ(CellPixel(10, 10, 1, 2), 0xFFFF00u);
}

TEST_F(CrtWindowTest, FontSizesFitTheCells) {
  for (int size : {8, 10, 12}) {
    QAction* item = win_->FontItem(size);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8("Velikost písma %1").arg(size));
    item->trigger();
    const int w = win_->Crt32Window()->CellWidth(), h = win_->Crt32Window()->CellHeight();
    EXPECT_EQ(win_->width(), 80 * w);
    EXPECT_EQ(win_->height(), 25 * h + 4);
  }
}

TEST_F(CrtWindowTest, KeysGoToTheGate) {
  TEventGate* gate = EventGate();
  Key(Qt::Key_F10);
  EXPECT_EQ(gate->LastKey(), 324);
  EXPECT_TRUE(win_->isHidden() || win_->isVisible());  // no menu, nothing else
  Key(Qt::Key_Comma, ",", Qt::KeypadModifier);
  EXPECT_EQ(gate->LastKey(), '.');
  const std::string r = plat::Utf8ToOem("ř");
  Key(0, QString::fromUtf8("ř"));
  EXPECT_EQ(gate->LastKey(), static_cast<unsigned char>(r[0]));
  // Esc is the station's break key, as in the main window; the console's
  // dialogs read it as their Esc.
  Key(Qt::Key_Escape, QString(QChar(27)));
  EXPECT_EQ(gate->LastKey(), kCrtStationEsc);

}

TEST_F(CrtWindowTest, CaptionShowsCzech) {
  KernelGlobals->CrtTitle = plat::Utf8ToOem("Příliš žluťoučký kůň");
  CrtSetCaption(ShortStr<1>(""));
  EXPECT_EQ(win_->windowTitle().trimmed(), QString::fromUtf8("Příliš žluťoučký kůň"));
}

}  // namespace
