// The console browsers from the main window's menu.

#include "app/ui/consoleitems.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

#include <string>

#include "shell/crtio.h"
#include "shell/eventgate.h"
#include "shell/tablebrowse.h"
#include "shell/textbrowse.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// A browser started from a menu runs inside the kernel's wait for input and
// waits for its own keys through the same gate; the kernel's wait is given
// its input classes back afterwards, so it goes on waiting as before.
template <typename F>
void Nested(F f) {
  TEventGate* gate = EventGate();
  const uint16_t deliver = gate ? gate->DeliverClasses() : 0, stop = gate ? gate->StopClasses() : 0;
  const bool waiting = gate && gate->Waiting();
  f();
  if (gate && waiting) gate->PumpEvents(deliver, stop);
}

// The chosen file as a platform text; empty when none was chosen or its
// name has letters the platform's code page lacks (said so then).
std::string Choose(QMainWindow* form, const char* caption, const char* filter) {
  const QString f = QFileDialog::getOpenFileName(form, QString::fromUtf8(caption), QString(),
                                                 QString::fromUtf8(filter), nullptr,
                                                 QFileDialog::DontUseNativeDialog);
  if (f.isEmpty()) return {};
  bool lossy = false;
  const std::string name = plat::Utf8ToAnsi(f.toStdString(), &lossy);
  if (lossy || name.size() > 255) {
    plat::MessageBox(plat::Utf8ToAnsi("Soubor nelze otevřít: jeho jméno nelze zapsat."), "archdesk",
                     plat::MB_OK | plat::MB_ICONERROR);
    return {};
  }
  return name;
}

void TextFile(QMainWindow* form) {
  const std::string name = Choose(form, "Textový soubor", "Texty (*.txt *.TXT *.lst *.LST);;Všechny soubory (*)");
  if (name.empty()) return;
  ShortStr<80> text;
  int16_t r = 0;
  Nested([&] {
    CrtShow(true);
    r = BrowseTextFile(ShortStr<255>(name), text, 80);
    CrtHide();
  });
  if (r < 0)
    plat::MessageBox(plat::Utf8ToAnsi("Soubor nelze otevřít nebo indexovat: ") + name, "archdesk",
                     plat::MB_OK | plat::MB_ICONERROR);
}

void Table(QMainWindow* form) {
  std::string name = Choose(form, "Tabulka", "Tabulky (*.dbf *.DBF)");
  if (name.empty()) return;
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && name.find('/', dot) == std::string::npos) name.resize(dot);
  int32_t rec = 0;
  int16_t row = 0, endKey = 0;
  ShortStr<80> value;
  bool cancelled = true;
  const uint16_t flags = kBrInsert | kBrDelete | kBrEdit | kBrHorizontal | kBrVertical | kBrEscEnds |
                         kBrIndexField | kBrSearch | kBrSupervisorKey;
  int16_t r = 0;
  Nested([&] {
    CrtShow(true);
    r = BrowseTable(ShortStr<255>(name), ShortStr<1>(""), flags, ShortStr<1>(""), rec, row, value, 80, true,
                    cancelled, endKey, ShortStr<1>(""));
    CrtHide();
  });
  if (r != 0)
    plat::MessageBox(plat::Utf8ToAnsi("Tabulku nelze otevřít: ") + name, "archdesk", plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

void ConsoleItemsInstall(QMainWindow* form, QMenu* menu) {
  QAction* text = menu->addAction(QString::fromUtf8("Textový &soubor..."));
  text->setObjectName("MnuExtrasTextFile");
  QObject::connect(text, &QAction::triggered, form, [form] { TextFile(form); });
  QAction* table = menu->addAction(QString::fromUtf8("Ta&bulka..."));
  table->setObjectName("MnuExtrasTable");
  QObject::connect(table, &QAction::triggered, form, [form] { Table(form); });
}
