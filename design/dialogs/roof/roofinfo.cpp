// The roof info: lengths of eaves, verges, ridges, hips and valleys and
// the covering area of the main roof, its dormers and both together.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/services/rooftimber.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "roofgen.h"

const int CDachinfoDlg::kCells[17] = {1467, 1469, 1471, 1473, 1475, 1477, 1479, 1481, 1483,
                                      1485, 1487, 1489, 1491, 1494, 1496, 1498, 1500};

namespace {
// The masses record's value of each cell, and its unit label.
const int kValue[17] = {1, 8, 15, 2, 9, 16, 3, 10, 17, 5, 12, 19, 6, 20, 7, 14, 21};
const int kUnit[17] = {1468, 1470, 1472, 1474, 1476, 1478, 1480, 1482, 1484, 1486, 1488, 1490, 1492, 1495,
                       1497, 1499, 1501};
bool IsArea(int cell) { return cell >= 14; }
}  // namespace

std::string RoofInfoText(double value, int unit, bool area) {
  if (unit >= 3 && unit <= 5) value *= double(area ? 1.19599f : 1.0936133f);
  // With the station's decimal separator, as every number of the dialogs.
  return DesignNumber(pround(value, -2), 2, 8).toStdString();
}

CDachinfoDlg::CDachinfoDlg(QWidget* parent, int unit, DACH_Struktur* roof)
    : CDesignDialog(kTemplate, parent), unit_(unit), roof_(roof) {
  setWindowTitle("Informace o střeše");
  if (roof_) {
    DachMassenSatz m;
    DachMassenInit(&m);
    if (DachMassenBerechnen(roof_, &m))
      for (int i = 0; i < 17; ++i) values[i] = RoofInfoText(m.Wert[kValue[i]], unit_, IsArea(i));
  }
  auto* grid = new QGridLayout(this);
  const char* heads[3] = {"Hlavní střecha", "Vikýře", "celkem"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), this), 0, 1 + 2 * c);
  const char* rows[6] = {"Okapy: ", "Štítové hrany :", "Hřebeny :", "Nároží :", "Úžlabí :", "Krytina :"};
  int cell = 0;
  for (int r = 0; r < 6; ++r) {
    grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), this), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      if (r == 4 && c == 1) continue;  // no valleys of their own for the dormers
      auto* e = new QLineEdit(this);
      e->setReadOnly(true);
      e->setAlignment(Qt::AlignRight);
      e->setMinimumWidth(90);
      AddControl(kCells[cell], e);
      auto* u = new QLabel(r == 5 ? "cm2" : "cm", this);
      AddControl(kUnit[cell], u);
      grid->addWidget(e, r + 1, 1 + 2 * c);
      grid->addWidget(u, r + 1, 2 + 2 * c);
      ++cell;
    }
  }
  auto* ok = new QPushButton("OK", this);
  auto* help = new QPushButton(QString::fromUtf8("Nápověda"), this);
  auto* timber = new QPushButton("Výpis řeziva...", this);
  AddControl(1, ok);
  AddControl(kHelpId, help);
  AddControl(1727, timber);
  grid->addWidget(ok, 8, 1);
  grid->addWidget(help, 8, 3);
  grid->addWidget(timber, 8, 5);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  // The roof's approximate timber list, built by the roof library.
  connect(timber, &QPushButton::clicked, this, [this] {
    CHolzlisteDlg list(this, roof_);
    list.exec();
  });
  timber->show();
  UpdateData(false);
}

void CDachinfoDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 17; ++i) DDX_TextString(dx, kCells[i], values[i]);
  if (unit_ < 0 || unit_ > 5) return;
  const QString length = DesignText(unit_ <= 2 ? 61790 : 61792);
  if (length.isEmpty()) return;
  for (int i = 0; i < 17; ++i)
    if (auto* l = ControlAs<QLabel>(kUnit[i])) l->setText(IsArea(i) ? length + "2" : length);
}
