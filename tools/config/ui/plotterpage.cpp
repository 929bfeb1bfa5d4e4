// The plotter page of the configuration program: three plotters with their
// driver, port, serial parameters, network use, plot file and message.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "tools/config/access/cfgaccess.h"
#include "tools/config/core/descfiles.h"
#include "tools/config/core/stationsettings.h"
#include "tools/config/ui/formmain.h"
#include "tools/config/ui/uitext.h"

using cfgset::Settings;

namespace {

// The values the station file holds, row by row, and the Czech texts the
// lists show for them. The page's captions and the port, parity and
// handshake rows were German and English words ("Plotter", "Baudrate",
// "Parity", "DatenBits", "Protokoll", "Netzwerk", "Ausgabedatei",
// "Message"; "FILE", "ODD", "EVEN", "NO", "HARDWARE"); the user reads them
// in Czech, in the main program's terms, while the file keeps its values.
const char* const kPorts[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "FILE"};
// Runs parallel to kPorts: the row shown is the index of the stored value, so both tables must
// keep the same order and length.
const char* const kPortTexts[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "SOUBOR"};
constexpr int kPortCount = 6;
// The rows must match the speeds listed for CBPlotterBoud. ShowPlotter and StorePortSettings also
// count on five of them.
const int kBauds[] = {9600, 4800, 2400, 1200, 300};
// Stored values, row for row with kParityTexts; the handshake tables below are paired in the same
// way.
const char* const kParities[] = {"ODD", "EVEN", "NO"};
const char* const kParityTexts[] = {"Lichá", "Sudá", "Žádná"};
const char* const kHandshakes[] = {"XON/XOFF", "HARDWARE"};
const char* const kHandshakeTexts[] = {"XON/XOFF", "Hardwarový"};
// The trailing blank belongs to the name. Driver names are compared exactly, so without it the
// test for the "GDI" port would fail.
constexpr const char* kWindowsDriver = "WDRIVER ";

QComboBox* Combo(const char* name, std::initializer_list<const char*> items) {
  auto* c = new QComboBox;
  c->setObjectName(name);
  for (const char* i : items) c->addItem(QString::fromUtf8(i));
  return c;
}

// The row of a stored value in its table of values.
template <size_t N>
int RowOf(const char* const (&values)[N], const std::string& value, int otherwise) {
  // The comparison is exact. In kPorts "COM1" gives row 3, while "GDI" is not in the table and
  // yields the caller's fallback row.
  for (size_t i = 0; i < N; ++i)
    if (value == values[i]) return int(i);
  return otherwise;
}

// The stored port of a port row ("LPT1" for none).
std::string PortOfRow(int row) { return row >= 0 && row < kPortCount ? kPorts[row] : kPorts[0]; }

}  // namespace

// Builds the controls for one plotter; the three radio buttons choose which plotter's settings
// they show. The handlers use activated and textEdited, which answer to the user and not to the
// program, so ShowPlotter can fill the controls without writing anything back.
void TFormMain::BuildPlotterPage() {
  tsPlotter = new QWidget;
  tsPlotter->setObjectName("tsPlotter");
  auto* v = new QVBoxLayout(tsPlotter);
  auto* choice = new QGroupBox("Výběr");
  auto* ch = new QHBoxLayout(choice);
  for (int i = 0; i < 3; ++i) {
    RGPlotter[i] = new QRadioButton(QString("Plotr %1").arg(i + 1));
    ch->addWidget(RGPlotter[i]);
    connect(RGPlotter[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // A switch toggles two buttons; the one going off is ignored. currentPlotter_ counts from 1,
      // so the settings are indexed with currentPlotter_ - 1.
      if (!on) return;
      currentPlotter_ = i + 1;
      ShowPlotter();
      UpdatePlotterControls();
    });
  }
  v->addWidget(choice);
  auto* g = new QGridLayout;
  CBPlotterDriver = new QComboBox;
  CBPlotterDriver->setObjectName("CBPlotterDriver");
  CBPlotterDriver->setMaxVisibleItems(16);
  EShortName = new QLineEdit;
  EShortName->setObjectName("EShortName");
  EShortName->setReadOnly(true);
  CBPlotterCanel = Combo("CBPlotterCanel", {kPortTexts[0], kPortTexts[1], kPortTexts[2], kPortTexts[3],
                                            kPortTexts[4], kPortTexts[5]});
  CBPlotterBoud = Combo("CBPlotterBoud", {"9600", "4800", "2400", "1200", "300"});
  CBPlotterParity = Combo("CBPlotterParity", {kParityTexts[0], kParityTexts[1], kParityTexts[2]});
  CBPlotterDataBits = Combo("CBPlotterDataBits", {"7", "8"});
  CBPlotterHandshake = Combo("CBPlotterHandshake", {kHandshakeTexts[0], kHandshakeTexts[1]});
  CBPlotterNet = Combo("CBPlotterNet", {"Ano", "Ne"});
  EPlotterFileName = new QLineEdit;
  EPlotterFileName->setObjectName("EPlotterFileName");
  EPlotterFileName->setMaxLength(8);
  EPlotterMessage = new QLineEdit;
  EPlotterMessage->setObjectName("EPlotterMessage");
  EPlotterMessage->setMaxLength(35);
  const std::pair<const char*, QWidget*> rowsOf[] = {
      {"Ovladač:", CBPlotterDriver},        {"Jméno:", EShortName},
      {"Rozhraní:", CBPlotterCanel},           {"Přenosová rychlost:", CBPlotterBoud},
      {"Parita:", CBPlotterParity},            {"Datové bity:", CBPlotterDataBits},
      {"Protokol:", CBPlotterHandshake},       {"Síť:", CBPlotterNet},
      {"Výstupní soubor:", EPlotterFileName},  {"Zpráva:", EPlotterMessage},
  };
  int r = 0;
  for (const auto& [label, w] : rowsOf) {
    auto* l = new QLabel(QString::fromUtf8(label));
    // UpdatePlotterControls finds a control's caption through this buddy link and greys both
    // together.
    l->setBuddy(w);
    g->addWidget(l, r, 0);
    g->addWidget(w, r, 1);
    ++r;
  }
  v->addLayout(g);
  v->addStretch(1);
  pcRegister->addTab(tsPlotter, "Plotr");

  connect(CBPlotterDriver, &QComboBox::activated, this, [this](int row) {
    // Row 0 is "<žádný>" and stands for an empty name. For the others the shown text is converted
    // back to ANSI and looked up as a description.
    const std::string name =
        row == 0 ? std::string() : cfgdesc::OutputList().NameOf(plat::Utf8ToAnsi(CBPlotterDriver->itemText(row).toUtf8().toStdString()));
    SelectDriver(name, currentPlotter_, row);
  });
  connect(CBPlotterCanel, &QComboBox::activated, this, [this](int row) {
    auto& p = Settings().plotters[currentPlotter_ - 1];
    // With the Windows driver the port stays "GDI" whatever row is picked, so an unchanged port
    // ends the handler below.
    const std::string port = p.driverName == kWindowsDriver ? "GDI" : PortOfRow(row);
    if (port == p.port) return;
    p.port = port;
    p.used = true;
    if (port == "FILE") {
      std::string last;
      cfgaccess::ReadCfgKey("LAST_DRAWINGNAME", last);
      // Choosing the file port proposes the last drawing's name as the plot file, replacing the
      // name held before.
      p.plotFileName = last.substr(0, 12);
      QSignalBlocker block(EPlotterFileName);
      EPlotterFileName->setText(Shown(p.plotFileName));
    }
    StorePortSettings();
    SetChanged(true);
    UpdatePlotterControls();
  });
  // Shared handler for the four serial boxes. The function passed in says whether the picked row
  // equals the stored value; if it does, nothing is marked. Otherwise StorePortSettings reads all
  // the boxes again, so no box needs storing code of its own.
  auto serial = [this](QComboBox* c, auto same) {
    connect(c, &QComboBox::activated, this, [this, same](int row) {
      if (same(Settings().plotters[currentPlotter_ - 1], row)) return;
      Settings().plotters[currentPlotter_ - 1].used = true;
      StorePortSettings();
      SetChanged(true);
    });
  };
  serial(CBPlotterBoud, [](const cfgset::TPlotterSetting& p, int row) { return p.baud == kBauds[row]; });
  serial(CBPlotterParity, [](const cfgset::TPlotterSetting& p, int row) { return p.parity == kParities[row]; });
  // Row 0 is 7 bits and row 1 is 8, the same pairing as in ShowPlotter and StorePortSettings.
  serial(CBPlotterDataBits, [](const cfgset::TPlotterSetting& p, int row) { return p.dataBits == (row == 1 ? 8 : 7); });
  serial(CBPlotterHandshake,
         [](const cfgset::TPlotterSetting& p, int row) { return p.handshake == kHandshakes[row]; });
  connect(CBPlotterNet, &QComboBox::activated, this, [this](int row) {
    auto& p = Settings().plotters[currentPlotter_ - 1];
    // Row 0 is "Ano", so onNetwork is true for row 0.
    if (p.onNetwork == (row == 0)) return;
    p.onNetwork = row == 0;
    p.used = true;
    SetChanged(true);
  });
  connect(EPlotterFileName, &QLineEdit::textEdited, this, [this](const QString& text) {
    auto& p = Settings().plotters[currentPlotter_ - 1];
    const std::string t = Stored(text);
    if (t == p.plotFileName) return;
    // The text is checked with every edit, and a refused one is replaced by the last accepted
    // name. That setText sends no textEdited, so the handler does not call itself.
    if (!cfgaccess::IsDosFileName(t)) {
      EPlotterFileName->setText(Shown(p.plotFileName));  // refused at once
      return;
    }
    p.plotFileName = t.substr(0, 12);
    p.used = true;
    SetChanged(true);
  });
  connect(EPlotterMessage, &QLineEdit::textEdited, this, [this](const QString& text) {
    auto& p = Settings().plotters[currentPlotter_ - 1];
    const std::string t = Stored(text).substr(0, 35);
    if (t == p.message) return;
    p.message = t;
    p.used = true;
    SetChanged(true);
  });
}

// Copies the current plotter's settings into the controls, with their signals blocked. Values
// missing from a table show a fallback row, but the settings themselves are not altered here.
void TFormMain::ShowPlotter() {
  const auto& p = Settings().plotters[currentPlotter_ - 1];
  QSignalBlocker b1(CBPlotterDriver), b2(CBPlotterCanel), b3(CBPlotterBoud), b4(CBPlotterParity),
      b5(CBPlotterDataBits), b6(CBPlotterHandshake), b7(CBPlotterNet), b8(EPlotterFileName), b9(EPlotterMessage);
  const std::string desc = cfgdesc::OutputList().DescriptionOf(p.driverName);
  // A driver without a description, or with one not in the box, gives -1. The box then shows
  // "<žádný>" and the short name stays blank, even though driverName keeps its value.
  const int row = desc.empty() ? -1 : CBPlotterDriver->findText(Shown(desc));
  CBPlotterDriver->setCurrentIndex(row < 0 ? 0 : row);
  EShortName->setText(row < 0 ? QString() : Shown(p.driverName));
  // "GDI" is not among the rows, so a plotter with the Windows driver shows LPT1 here.
  CBPlotterCanel->setCurrentIndex(RowOf(kPorts, p.port, 0));
  // Row 0, 9600, stands for itself and for unknown speeds, so the search starts at 1. A stored
  // 2400 gives row 2.
  int baud = 0;
  for (int i = 1; i < 5; ++i)
    if (p.baud == kBauds[i]) baud = i;
  CBPlotterBoud->setCurrentIndex(baud);
  CBPlotterParity->setCurrentIndex(RowOf(kParities, p.parity, 0));
  CBPlotterDataBits->setCurrentIndex(p.dataBits == 8 ? 1 : 0);
  CBPlotterHandshake->setCurrentIndex(RowOf(kHandshakes, p.handshake, 0));
  CBPlotterNet->setCurrentIndex(p.onNetwork ? 0 : 1);
  EPlotterFileName->setText(Shown(p.plotFileName));
  EPlotterMessage->setText(Shown(p.message));
}

// Decides from the driver row and the shown port which controls can be used. It reads the boxes
// and not the settings, so ShowPlotter has to run first when another plotter is chosen.
void TFormMain::UpdatePlotterControls() {
  const int d = CBPlotterDriver->currentIndex();
  const std::string p = PortOfRow(CBPlotterCanel->currentIndex());
  auto enable = [](QWidget* w, bool on) {
    w->setEnabled(on);
    for (QLabel* l : w->parentWidget()->findChildren<QLabel*>())
      if (l->buddy() == w) l->setEnabled(on);
  };
  // Row 0 has no driver, and row 1 is the one SetPlotStyle uses for the Windows driver, whose port
  // is fixed. The port can be chosen from row 2 on.
  enable(CBPlotterCanel, d > 1);
  // Speed, parity, data bits and handshake matter for the COM ports. Driver row 2 with COM1
  // enables them; with LPT1 they are greyed.
  const bool serial = (p == "COM1" || p == "COM2") && d > 0;
  for (QWidget* w : {(QWidget*)CBPlotterBoud, (QWidget*)CBPlotterParity, (QWidget*)CBPlotterDataBits,
                     (QWidget*)CBPlotterHandshake})
    enable(w, serial);
  // Network use and the output file exclude each other: "FILE" opens the file name and closes the
  // network choice, other ports do the reverse. Without a driver both are closed.
  enable(CBPlotterNet, p != "FILE" && d > 0);
  enable(EPlotterFileName, p == "FILE" && d > 0);
  enable(EPlotterMessage, d > 0);
}

// Gives a plotter a new driver and refreshes the page. The plotter passed must be the current one,
// as it is in both calls, because StorePortSettings writes to currentPlotter_.
void TFormMain::SelectDriver(const std::string& name, int plotter, int row) {
  auto& p = Settings().plotters[plotter - 1];
  if (p.driverName == name) return;
  // Set before StorePortSettings, which looks at the driver name to decide between "GDI" and the
  // port in the box.
  p.driverName = name;
  StorePortSettings();
  p.used = true;
  if (row == 0) {
    p.driverName.clear();
    p.message.clear();
  } else {
    // A new driver replaces the message with its own description, cut to the 35 characters that
    // the message field accepts.
    p.message = Stored(CBPlotterDriver->itemText(row)).substr(0, 35);
  }
  SetChanged(true);
  ShowPlotter();
  UpdatePlotterControls();
}

// Writes the port and the serial values from the boxes into the current plotter's settings. After
// a change from the Windows driver to another one the port box still shows LPT1, so "LPT1"
// replaces the stored "GDI".
void TFormMain::StorePortSettings() {
  auto& p = Settings().plotters[currentPlotter_ - 1];
  p.port = p.driverName == kWindowsDriver ? std::string("GDI") : PortOfRow(CBPlotterCanel->currentIndex());
  const int b = CBPlotterBoud->currentIndex();
  // A row outside the table, such as -1 for no selection, is stored as 9600; parity falls back to
  // "ODD" in the same way.
  p.baud = int16_t(b >= 0 && b < 5 ? kBauds[b] : 9600);
  const int par = CBPlotterParity->currentIndex();
  p.parity = par >= 0 && par < 3 ? kParities[par] : "ODD";
  p.dataBits = int16_t(CBPlotterDataBits->currentIndex() == 1 ? 8 : 7);
  p.handshake = CBPlotterHandshake->currentIndex() == 0 ? "XON/XOFF" : "HARDWARE";
}
