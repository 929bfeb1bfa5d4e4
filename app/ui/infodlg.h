#pragma once
// The information dialog: product, version tag and version number. Opened
// from Help > Info it is also a pause: the minutes it stays open drop out of
// the drawing's processing time. The same form serves as the start-up splash.

#include <cstdint>
#include <string>

#include "app/ui/forms/qxform.h"

class QLabel;
class QPushButton;
class QTimer;

// The program's version numbers as the build's version information gives
// them; read is clear when the build carries none.
struct TVersionInfo {
  uint8_t read = 0;
  uint16_t major = 0, minor = 0, release = 0, build = 0;
};
TVersionInfo& VersionInfo();
// Fills VersionInfo from the build's version numbers (AD_VERSION_* when the
// build defines them); nothing is read without them.
void ReadVersionInfo();

// The texts the dialog shows for a program version (as ProgramVersion
// gives it) and the version information: "cad 10" and "10.30.918" (the
// build number only when the information was read).
std::string VersionTagText(double version);
std::string VersionNumberText(double version, const TVersionInfo& info);

class TDlgVelmarInfo : public TQxForm {
 public:
  explicit TDlgVelmarInfo(QWidget* parent = nullptr);
  ~TDlgVelmarInfo() override;
  QTimer* Timer1;
  QLabel *LProduct, *LTrademark, *LAppMode, *LVersionsNummer, *LVersNo, *ImgLogo;
  QPushButton* BtnOk;
};

// The one form (the splash or the dialog), nil while none is open.
TDlgVelmarInfo*& DlgVelmarInfo();

// The start-up splash: the form, 280 x 280, centred and borderless, shown
// while the main window is made; FreeInfoSplash frees it.
void ShowInfoSplash();
void FreeInfoSplash();

// Help > Info: shows the dialog modally and moves the processing-time
// reference by the minutes it was open.
void ShowInfoDialog();
