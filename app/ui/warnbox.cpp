// The warning box and its switched-off warnings in the main ini file.
#include "app/ui/warnbox.h"

#include "app/ui/restable.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// WarnBoxShow builds a TWarnbox, looks up in the ini file whether its name is still enabled, and
// only then runs it modally. A button click goes through Clicked, which turns type and button into
// a dialog result, to done, where a ticked check box switches the name off before the form closes.
// Reading and writing the choice share this section and the Key function, so they meet at the same
// entry.
constexpr const char* kSection = "Warnboxes";
constexpr int kResYes = 64889, kResNo = 64890;

const TResourceString kTexts[] = {{kResYes, "Ano"}, {kResNo, "Ne"}};

QString Res(int id) { return QString::fromStdString(plat::AnsiToUtf8(TableText<kTexts>(id))); }

// The name "Common" gives the key "Warnbox@Common".
std::string Key(const std::string& name) { return "Warnbox@" + name; }

}  // namespace

bool WarnBoxEnabled(const std::string& name) {
  if (MainIniFileName().empty()) return true;
  plat::IniFile ini(MainIniFileName());
  // The default is true, so a warning without an entry is shown.
  return ini.ReadBool(kSection, Key(name), true);
}

void WarnBoxSwitchOff(const std::string& name) {
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  ini.WriteBool(kSection, Key(name), false);
}

TWarnbox::TWarnbox(QWidget* parent) : TQxForm(parent) {
  setObjectName("Warnbox");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  Text = new QLabel(this);
  Text->setObjectName("Text");
  Text->setWordWrap(true);
  Text->setMinimumWidth(320);
  CheckBoxDontShow = new QCheckBox(QString::fromUtf8("Toto upozornění již nezobrazovat"), this);
  CheckBoxDontShow->setObjectName("CheckBoxDontShow");
  ButtonLeft = new QPushButton(this);
  ButtonLeft->setObjectName("ButtonLeft");
  ButtonMiddle = new QPushButton("Ok", this);
  ButtonMiddle->setObjectName("ButtonMiddle");
  ButtonRight = new QPushButton(this);
  ButtonRight->setObjectName("ButtonRight");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonLeft);
  buttons->addWidget(ButtonMiddle);
  buttons->addWidget(ButtonRight);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(CheckBoxDontShow);
  layout->addLayout(buttons);
  connect(ButtonLeft, &QPushButton::clicked, this, [this] { Clicked(0); });
  connect(ButtonMiddle, &QPushButton::clicked, this, [this] { Clicked(1); });
  connect(ButtonRight, &QPushButton::clicked, this, [this] { Clicked(2); });
  // Comes last because it shows, hides and labels the buttons, which must exist by then.
  SetButtonType(0);
}

void TWarnbox::SetButtonType(int type) {
  type_ = type;
  const bool pair = type == 1 || type == 2;
  ButtonMiddle->setVisible(!pair);
  ButtonLeft->setVisible(pair);
  ButtonRight->setVisible(pair);
  if (type == 1) {
    ButtonLeft->setText(Res(kResYes));
    ButtonRight->setText(Res(kResNo));
  } else if (type == 2) {
    ButtonLeft->setText(QString::fromUtf8("Přerušit"));
    ButtonRight->setText(QString::fromUtf8("Opakovat"));
  }
  if (!pair) ButtonMiddle->setDefault(true);
}

void TWarnbox::Clicked(int button) {
  // Rows are the button types, columns the buttons from left to right; 0 stands for a button
  // hidden in that type. Type 2 with button 2 gives kMrRetry, while type 0 has a result only for
  // button 1.
  static const int kResults[3][3] = {{0, kMrOk, 0}, {kMrYes, 0, kMrNo}, {kMrAbort, 0, kMrRetry}};
  // Keeps the type within the table's three rows, since SetButtonType stores any number.
  if (type_ < 0 || type_ > 2) return;
  const int r = kResults[type_][button];
  if (r) done(r);
}

void TWarnbox::done(int result) {
  // Saved here and not in Clicked, so the choice counts for whatever result ends the box through
  // done, No and Abort included.
  if (CheckBoxDontShow->isChecked()) WarnBoxSwitchOff(name);
  TQxForm::done(result);
}

int WarnBoxShow(const std::string& caption, const std::string& text, const std::string& name) {
  TWarnbox box;
  if (!name.empty()) box.name = name;
  // The form's own name is asked, so an empty argument checks "Common". The result equals that of
  // the Ok button, so the caller cannot tell a switched-off warning from a confirmed one.
  if (!WarnBoxEnabled(box.name)) return kMrOk;
  if (!caption.empty()) box.setWindowTitle(QString::fromStdString(plat::AnsiToUtf8(caption)));
  if (!text.empty()) box.Text->setText(QString::fromStdString(plat::AnsiToUtf8(text)));
  // The texts must be set before this, and the size fixed before the centring.
  box.adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen()) box.move(s->availableGeometry().center() - box.rect().center());
  return box.exec();
}
