// The main dialogs driven through their controls: the warning box and its
// switched-off names, the information dialog as a pause, the colour
// dialogs, the options dialog and the background colour it applies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <functional>

#include "app/ui/backcolour.h"
#include "app/ui/colordlg.h"
#include "app/ui/infodlg.h"
#include "app/ui/optionsdlg.h"
#include "app/ui/tests/qt_app.h"
#include "app/ui/warnbox.h"
#include "kernel/base/globals.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/database/journal.h"
#include "kernel/geometry/packeddate.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "testing/tempdir.h"
#include "testing/portscope.h"

namespace {

// Acts on the modal dialog once it is shown (waiting up to two seconds for
// it); `seen` tells whether one was. With tries 1 only a dialog already
// shown at the next turn of the event loop counts.
void OnModal(std::function<void(QWidget*)> act, bool* seen = nullptr, int tries = 200) {
  // Queue this before the call that opens the dialog: that call blocks, and the timer fires inside
  // the dialog's own event loop. The first look comes at 0 ms and each further one 10 ms later, so
  // 200 tries span 199 × 10 ms, just under two seconds. A caller passing 1 gets a single look
  // after 10 ms.
  QTimer::singleShot(tries == 200 ? 0 : 10, [act, seen, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w && tries > 1) return OnModal(act, seen, tries - 1);
    // Written once, at the last look, and untouched while tries remain, so a caller can preset it
    // to tell a look that found nothing from one that never came. The flag must outlive the timer,
    // which holds only its address.
    if (seen) *seen = w != nullptr;
    if (w) act(w);
  });
}

void ClickRelease(QWidget* w) {
  // Only the release is sent, without a press: the left button is the one that changed and none is
  // held any more. sendEvent delivers at once, so the event may live on the stack.
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class DialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    TestQtApp();
    ASSERT_TRUE(KernelGlobalsAlloc());
    // Palette is dereferenced on the next line; ASSERT_TRUE leaves SetUp when the allocation
    // fails, before that happens.
    ASSERT_TRUE(PaletteAlloc());
    PaletteSetDefault(*Palette);
    CfgPathsInit(dir_.path());
  }
  void TearDown() override {
    // Undoes SetUp in reverse order. dir_ is a member and is destroyed only after TearDown, so the
    // paths let go of the folder first.
    CfgPathsInit("");
    PaletteFree();
    KernelGlobalsFree();
  }
  // A new IniFile for each call, so a check does not read through an object made before the dialog
  // wrote its entries.
  plat::IniFile Ini() { return plat::IniFile(MainIniFileName()); }
  TestTempDir dir_{"dialogs"};
};

TEST_F(DialogsTest, AWarningSwitchedOffStaysSilent) {
  bool seen = false;
  OnModal([](QWidget* w) {
    auto* box = static_cast<TWarnbox*>(w);
    EXPECT_EQ(box->windowTitle(), "Pozor");
    EXPECT_EQ(box->Text->text(), QString::fromUtf8("Název je příliš dlouhý"));
    EXPECT_TRUE(box->ButtonMiddle->isVisible());
    EXPECT_FALSE(box->ButtonLeft->isVisible());
    box->CheckBoxDontShow->setChecked(true);
    box->ButtonMiddle->click();
  }, &seen);
  EXPECT_EQ(WarnBoxShow("Pozor", plat::Utf8ToAnsi("Název je příliš dlouhý"), "XREF_WARN_FILENAME_TO_LONG"), kMrOk);
  EXPECT_TRUE(seen);
  // The default is true, so false can only come from an entry the box has written.
  EXPECT_FALSE(Ini().ReadBool("Warnboxes", "Warnbox@XREF_WARN_FILENAME_TO_LONG", true));

  // Later calls answer 1 at once; another name is still shown.
  seen = true;
  // Should the box open after all, reject() closes it, and the test fails on `seen` instead of
  // hanging in the modal loop.
  OnModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, &seen, 1);
  EXPECT_EQ(WarnBoxShow("", "x", "XREF_WARN_FILENAME_TO_LONG"), kMrOk);
  QElapsedTimer wait;
  // A silent WarnBoxShow runs no event loop, so the look queued above is still pending. These 100
  // ms let its 10 ms timer fire; otherwise it would meet the next box and reject it. `seen` was
  // preset to true, so false proves that the look took place.
  wait.start();
  while (wait.elapsed() < 100) QApplication::processEvents();
  EXPECT_FALSE(seen);
  OnModal([](QWidget* w) { static_cast<TWarnbox*>(w)->ButtonMiddle->click(); }, &seen);
  EXPECT_EQ(WarnBoxShow("", "x", "XREF_WARN_DRAWING_INCOMPATIBLE"), kMrOk);
  EXPECT_TRUE(seen);

  // Switching off "Common" silences every warning without a name.
  OnModal([](QWidget* w) {
    auto* box = static_cast<TWarnbox*>(w);
    EXPECT_EQ(box->name, "Common");
    box->CheckBoxDontShow->setChecked(true);
    box->ButtonMiddle->click();
  });
  // An empty name is handled as "Common": the box carries that name, and the switch is stored
  // under it.
  WarnBoxShow("", "x", "");
  EXPECT_FALSE(WarnBoxEnabled("Common"));
}

TEST_F(DialogsTest, WarningButtonTypesGiveTheirResults) {
  TWarnbox box;
  box.SetButtonType(1);
  EXPECT_EQ(box.ButtonLeft->text(), "Ano");
  EXPECT_EQ(box.ButtonRight->text(), "Ne");
  // click() works on a box that was never shown, so no event loop is needed here. The result stays
  // at 0, the value a new QDialog starts with.
  box.ButtonMiddle->click();  // no result for this type
  EXPECT_EQ(box.result(), 0);
  box.ButtonRight->click();
  EXPECT_EQ(box.result(), kMrNo);
  box.SetButtonType(2);
  box.ButtonLeft->click();
  EXPECT_EQ(box.result(), kMrAbort);
}

// ---- Information dialog --------------------------------------------------------------------

int16_t g_minute = 0;
// Stands in for the time of day: 10:00 on 3 April 2026, with only the minute under the test's
// control.
void Clock(int16_t& h, int16_t& m, int16_t& s, int16_t& hs, int16_t& d, int16_t& mo, int16_t& y) {
  h = 10, m = g_minute, s = 0, hs = 0, d = 3, mo = 4, y = 2026;
}
std::time_t g_now = 1000000;
std::time_t JournalClock() { return g_now; }

// The tag keeps the whole part of the number, and the long form has two decimals: 10.3 gives "cad
// 10" and "10.30". The build number is appended only from an info that was read, so the default
// one leaves "9.00".
TEST_F(DialogsTest, TheVersionTexts) {
  TVersionInfo info;
  info.read = 1;
  info.build = 918;
  EXPECT_EQ(VersionTagText(10.3), "cad 10");
  EXPECT_EQ(VersionNumberText(10.3, info), "10.30.918");
  EXPECT_EQ(VersionNumberText(9.0, TVersionInfo{}), "9.00");
}

TEST_F(DialogsTest, TheInformationDialogIsAPause) {
  const PortScope port1(SetDateTimePartsSource, &Clock);
  const PortScope port2(JournalSetClock, &JournalClock);
  g_minute = 0;
  MarkTimeOfDay();
  g_now += 60;  // a minute of work
  OnModal([](QWidget* w) {
    auto* f = static_cast<TDlgVelmarInfo*>(w);
    EXPECT_EQ(f->LAppMode->text().left(4), "cad ");
    EXPECT_FALSE(f->LVersNo->text().isEmpty());
    EXPECT_EQ(DlgVelmarInfo(), f);
    g_minute = 10;  // ten minutes in the dialog
    // Both clocks move by the same ten minutes, since g_minute drives the time of day and g_now
    // the journal. g_now has then advanced 660 s in all, and without the 600 s spent here 60 s of
    // work remain.
    g_now += 600;
    f->BtnOk->click();
  });
  ShowInfoDialog();
  EXPECT_EQ(DlgVelmarInfo(), nullptr);
  EXPECT_EQ(JournalRunSeconds(), 60);  // the pause dropped out
}

TEST_F(DialogsTest, TheSplashIsTheSameFormWithoutItsButton) {
  // Returns while the form stays open, so it is examined directly without OnModal, and
  // FreeInfoSplash has to take it down.
  ShowInfoSplash();
  TDlgVelmarInfo* f = DlgVelmarInfo();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->size(), QSize(280, 280));
  EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(f->BtnOk->isVisible());
  // The shipped logo on its left, before any path table is read.
  ASSERT_FALSE(f->ImgLogo->pixmap().isNull());
  EXPECT_EQ(f->ImgLogo->pixmap().size(), QSize(110, 250));
  FreeInfoSplash();
  EXPECT_EQ(DlgVelmarInfo(), nullptr);
}

// ---- Colour dialogs ----------------------------------------------------------------------------

TEST_F(DialogsTest, CustomColoursSurviveInTheMainIniFile) {
  {
    TFrmColorDlg dlg;
    EXPECT_TRUE(dlg.CustomColors().empty());
    dlg.ActColor = QColor(10, 20, 30);
    OnModal([](QWidget* w) {
      auto* c = static_cast<QColorDialog*>(w);
      EXPECT_EQ(c->currentColor(), QColor(10, 20, 30));
      // Custom colours are static in QColorDialog: they belong to the process, not to this one
      // dialog.
      QColorDialog::setCustomColor(0, QColor(255, 0, 0));
      QColorDialog::setCustomColor(1, QColor(0, 255, 0));
      QColorDialog::setCustomColor(2, QColor(0, 0, 255));
      c->setCurrentColor(QColor(1, 2, 3));
      c->accept();
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.ActColor, QColor(1, 2, 3));
  }
  // Opened after the block, when dlg is gone, so entries written as late as its destruction would
  // be seen too.
  plat::IniFile ini = Ini();
  // Entries count from 1 and letters from A: custom colour 0 is "1" with ColorA, colour 2 is "3"
  // with ColorC. The hex digits run red, green, blue. CustomColors() counts from 0, so its [1] is
  // entry "2".
  EXPECT_EQ(ini.ReadInteger("COLORDLG", "CountCustomColors", 0), 3);
  EXPECT_EQ(ini.ReadString("COLORDLG", "1", ""), "ColorA=FF0000");
  EXPECT_EQ(ini.ReadString("COLORDLG", "3", ""), "ColorC=0000FF");
  // The next run gets them back.
  TFrmColorDlg again;
  ASSERT_EQ(again.CustomColors().size(), 3u);
  EXPECT_EQ(again.CustomColors()[1], "ColorB=00FF00");
}

TEST_F(DialogsTest, APaletteColourIsChosenInTheGrid) {
  TDlgSelectColor probe;
  // Sixteen cells to a row, 20 pixels apart: 239 = 14 × 16 + 15 is row 14, column 15, at x 305 and
  // y 285. It is the last cell, and an index past it gives null.
  EXPECT_EQ(probe.Cell(239)->geometry(), QRect(15 * 20 + 5, 14 * 20 + 5, 15, 15));
  EXPECT_EQ(probe.Cell(240), nullptr);
  int16_t colour = 3;
  OnModal([](QWidget* w) {
    auto* f = static_cast<TDlgSelectColor*>(w);
    EXPECT_FALSE(f->PanelPen->isVisible());
    EXPECT_EQ(f->Chosen(), 3);
    ClickRelease(f->Cell(239));
    f->Button1->click();
  });
  EXPECT_TRUE(SelectPaletteColor(colour));
  EXPECT_EQ(colour, 239);
  OnModal([](QWidget* w) {
    auto* f = static_cast<TDlgSelectColor*>(w);
    // Cell 5 is picked before Button2 closes the form, so the unchanged 239 shows that a pick
    // alone never reaches the caller's variable.
    ClickRelease(f->Cell(5));
    f->Button2->click();
  });
  EXPECT_FALSE(SelectPaletteColor(colour));
  EXPECT_EQ(colour, 239);
}

// ---- Options -------------------------------------------------------------------------------------

TEST_F(DialogsTest, TheSnapMarkerSizeIsClamped) {
  TFOptions f;
  f.SetFangMarkSize(20);
  EXPECT_EQ(f.FSizeBar->value(), 12);
  f.SetFangMarkSize(-3);
  EXPECT_EQ(f.FangMarkSize(), 0);
  EXPECT_FALSE(f.PaletteAendern->isEnabled());  // a true-colour device
}

TEST_F(DialogsTest, OptionsAreWrittenBackOnOkOnly) {
  // Both start values differ from what the dialog is set to below (1 and 8), so a write-back on
  // cancel would show.
  KernelGlobals->ShowRefPoint = 0;
  KernelGlobals->FangMarkSize = 5;
  OnModal([](QWidget* w) {
    auto* f = static_cast<TFOptions*>(w);
    EXPECT_EQ(f->FangMarkSize(), 5);
    f->BezugsPunktAnzeigen->setChecked(true);
    f->FSizeBar->setValue(8);
    f->Abbrechen->click();
  });
  ShowOptionsDialog(nullptr);
  EXPECT_EQ(KernelGlobals->ShowRefPoint, 0);
  EXPECT_EQ(KernelGlobals->FangMarkSize, 5);
  EXPECT_TRUE(Ini().ValueExists("OPTIONS", "Left"));  // the place is kept even so
  OnModal([](QWidget* w) {
    auto* f = static_cast<TFOptions*>(w);
    f->BezugsPunktAnzeigen->setChecked(true);
    f->VirtuelleSchnittpunkte->setChecked(true);
    f->FSizeBar->setValue(8);
    f->BtnOK->click();
  });
  ShowOptionsDialog(nullptr);
  EXPECT_EQ(KernelGlobals->ShowRefPoint, 1);
  EXPECT_EQ(KernelGlobals->VirtuelleSchnittpunkte, 1);
  EXPECT_EQ(KernelGlobals->FangMarkSize, 8);
}

TEST_F(DialogsTest, ANewBackgroundColourIsAppliedOnlyOnOk) {
  const uint32_t before = PaletteRGB(0);
  uint8_t r7 = 0, g7 = 0, b7 = 0;
  PaletteGetRGB(7, r7, g7, b7);
  // Cancelled after choosing a colour: nothing changes.
  {
    // Neither form is shown: the colour is set directly, and reject() or accept() is called as the
    // buttons would end it.
    TFOptions f;
    f.Color = QColor(r7, g7, b7);
    f.reject();
  }
  EXPECT_EQ(PaletteRGB(0), before);
  // OK with the colour of entry 7: entry 7 turns into its inverse, the
  // palette is saved as INIT/DEFAULT.RGB and the name becomes DEFAULT.
  KernelGlobals->GraficRgb = "";
  {
    TFOptions f;
    f.Color = QColor(r7, g7, b7);
    f.accept();
  }
  uint8_t r = 0, g = 0, b = 0;
  PaletteGetRGB(0, r, g, b);
  EXPECT_EQ(QColor(r, g, b), QColor(r7, g7, b7));
  PaletteGetRGB(7, r, g, b);
  // Without the change entry 7 would have the very colour of the new background, entry 0. Each
  // component is inverted by itself: 200 would become 55.
  EXPECT_EQ(QColor(r, g, b), QColor(255 - r7, 255 - g7, 255 - b7));
  EXPECT_EQ(KernelGlobals->GraficRgb.str(), "DEFAULT");
  EXPECT_TRUE(dir_.exists("INIT/DEFAULT.RGB"));
  const std::string file = dir_.read("INIT/DEFAULT.RGB");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 256);
}

TEST_F(DialogsTest, TheBackgroundButtonKeepsTheOptionsOpen) {
  TFOptions f;
  // Shown with show(), hence not modal: the only modal widget OnModal can find is the colour
  // dialog the button opens.
  f.show();
  OnModal([](QWidget* w) {
    auto* c = static_cast<QColorDialog*>(w);
    c->setCurrentColor(QColor(200, 100, 50));
    c->accept();
  });
  f.BtnHintegrund->click();
  EXPECT_EQ(f.Color, QColor(200, 100, 50));
  // Result 0 alone would also fit a rejected form; together with isVisible() it shows that the
  // options were not closed.
  EXPECT_EQ(f.result(), 0);
  EXPECT_TRUE(f.isVisible());
  OnModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  f.BtnHintegrund->click();
  EXPECT_EQ(f.Color, QColor(200, 100, 50));
  EXPECT_EQ(f.ColourDialog()->ActColor, QColor(200, 100, 50));
}

}  // namespace
