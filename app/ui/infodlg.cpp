// The information dialog and the version information.
#include "app/ui/infodlg.h"

#include <cmath>
#include <cstdio>

#include "shell/startup.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/journal.h"
#include "platform/sys/paths.h"
#include "kernel/geometry/packeddate.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int16_t kPathLogo = 23;  // the station's picture folder
}  // namespace

TVersionInfo& VersionInfo() {
  static TVersionInfo info;
  return info;
}

void ReadVersionInfo() {
  TVersionInfo& v = VersionInfo();
  v = TVersionInfo{};
#if defined(AD_VERSION_MAJOR) && defined(AD_VERSION_MINOR) && defined(AD_VERSION_RELEASE) && defined(AD_VERSION_BUILD)
  v.major = AD_VERSION_MAJOR;
  v.minor = AD_VERSION_MINOR;
  v.release = AD_VERSION_RELEASE;
  v.build = AD_VERSION_BUILD;
  v.read = 1;
#endif
}

std::string VersionTagText(double version) { return "cad " + std::to_string(long(std::lround(version))); }

std::string VersionNumberText(double version, const TVersionInfo& info) {
  // A version number has a point whatever the station's decimal sign
  // ("9.00", never "9,00").
  const long hundredths = std::lround(version * 100);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld.%02ld", hundredths / 100, std::labs(hundredths % 100));
  std::string text = buf;
  if (info.read) text += "." + std::to_string(info.build);
  return text;
}

TDlgVelmarInfo*& DlgVelmarInfo() {
  static TDlgVelmarInfo* form = nullptr;
  return form;
}

TDlgVelmarInfo::TDlgVelmarInfo(QWidget* parent) : TQxForm(parent) {
  setObjectName("DlgVelmarInfo");
  setWindowTitle(QString::fromUtf8("Info / pauza (přerušení času zpracování)"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  connect(Timer1, &QTimer::timeout, this, [this] { close(); });
  ImgLogo = new QLabel(this);
  ImgLogo->setObjectName("ImgLogo");
  ImgLogo->setMinimumWidth(120);
  ImgLogo->setAlignment(Qt::AlignCenter);
  // The picture of the station's picture folder; at start, before the path
  // table is read, the one shipped beside the program.
  {
    Str255 folder;
    GetPath(kPathLogo, folder);
    std::string dir = folder.empty() ? plat::ProgramFolder() + "logo/" : plat::SlashPath(folder.str());
    QPixmap logo(QString::fromStdString(plat::OsPath(dir + "logo.png")));
    if (logo.isNull()) logo.load(QString::fromStdString(plat::OsPath(plat::ProgramFolder() + "logo/logo.png")));
    if (!logo.isNull()) ImgLogo->setPixmap(logo);
  }
  LProduct = new QLabel("VELMAR", this);
  LProduct->setObjectName("LProduct");
  QFont big = LProduct->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  LProduct->setFont(big);
  LTrademark = new QLabel(QString::fromUtf8("®"), this);
  LTrademark->setObjectName("LTrademark");
  LAppMode = new QLabel(this);
  LAppMode->setObjectName("LAppMode");
  LVersionsNummer = new QLabel("Verze:", this);
  LVersionsNummer->setObjectName("LVersionsNummer");
  LVersNo = new QLabel(this);
  LVersNo->setObjectName("LVersNo");
  BtnOk = new QPushButton("OK", this);
  BtnOk->setObjectName("BtnOk");
  BtnOk->setDefault(true);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* product = new QHBoxLayout;
  product->addWidget(LProduct);
  product->addWidget(LTrademark, 0, Qt::AlignTop);
  product->addStretch();
  auto* version = new QHBoxLayout;
  version->addWidget(LVersionsNummer);
  version->addWidget(LVersNo);
  version->addStretch();
  auto* page = new QVBoxLayout;
  page->addLayout(product);
  page->addWidget(LAppMode);
  page->addLayout(version);
  page->addStretch();
  page->addWidget(BtnOk, 0, Qt::AlignRight);
  auto* all = new QHBoxLayout(this);
  all->addWidget(ImgLogo);
  all->addLayout(page, 1);
  setFixedSize(490, 280);
}

TDlgVelmarInfo::~TDlgVelmarInfo() {
  if (DlgVelmarInfo() == this) DlgVelmarInfo() = nullptr;
}

void ShowInfoDialog() {
  int32_t start = 0;
  NowPacked(start);
  if (!DlgVelmarInfo()) DlgVelmarInfo() = new TDlgVelmarInfo;
  TDlgVelmarInfo* f = DlgVelmarInfo();
  ReadVersionInfo();
  f->Timer1->setInterval(0);
  f->Timer1->stop();
  f->BtnOk->setVisible(true);
  const double version = ProgramVersion();
  f->LAppMode->setText(QString::fromStdString(VersionTagText(version)));
  f->LVersNo->setText(QString::fromStdString(VersionNumberText(version, VersionInfo())));
  if (QScreen* s = QGuiApplication::primaryScreen()) f->move(s->availableGeometry().center() - f->rect().center());
  QApplication::processEvents();
  f->exec();
  delete f;
  DlgVelmarInfo() = nullptr;
  ProcessingTimeShift(MinutesSincePacked(start) * 60);
}

void ShowInfoSplash() {
  if (!DlgVelmarInfo()) DlgVelmarInfo() = new TDlgVelmarInfo;
  TDlgVelmarInfo* f = DlgVelmarInfo();
  f->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  f->BtnOk->setVisible(false);
  f->setFixedSize(280, 280);
  ReadVersionInfo();
  const double version = ProgramVersion();
  f->LAppMode->setText(QString::fromStdString(VersionTagText(version)));
  f->LVersNo->setText(QString::fromStdString(VersionNumberText(version, VersionInfo())));
  if (QScreen* s = QGuiApplication::primaryScreen()) f->move(s->availableGeometry().center() - f->rect().center());
  f->show();
  QApplication::processEvents();
}

void FreeInfoSplash() {
  delete DlgVelmarInfo();
  DlgVelmarInfo() = nullptr;
}
