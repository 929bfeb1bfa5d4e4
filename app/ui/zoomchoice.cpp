// The zoom choice as a list of the working window's zoom steps.
#include "app/ui/zoomchoice.h"

#include <QApplication>
#include <QInputDialog>
#include <QStringList>

#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

// Lists the open drawing's named zoom steps for the user and hands the pick back to the kernel as
// a step number. ZoomChoiceEntries fills two parallel vectors and skips blank names, so a row's
// position and its step can differ; the dialog port maps the picked row back through the second
// vector. Both vectors come out empty without a drawing.
void ZoomChoiceEntries(std::vector<std::string>& entries, std::vector<int>& steps) {
  entries.clear();
  steps.clear();
  TOpenDrawing* d = Dwg();
  if (!d) return;
  const int n = ZoomStepCount();
  for (int step = 1; step <= n && step <= kZoomSteps; ++step) {
    const std::string name(plat::TrimText(std::string(d->window.names[step - 1], 8)));
    if (name.empty()) continue;
    entries.push_back(std::to_string(step) + "  " + plat::OemToUtf8(name));
    steps.push_back(step);
  }
}

namespace {

class TZoomChoiceList : public IZoomChoicePort {
 public:
  bool AskZoomChoice(TZoomChoice& choice) override {
    std::vector<std::string> entries;
    std::vector<int> steps;
    ZoomChoiceEntries(entries, steps);
    if (entries.empty()) return false;
    QStringList items;
    // A current step that is not listed leaves the first row selected. With steps 1 and 3 named, a
    // current step 3 selects row 1.
    int current = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      items << QString::fromStdString(entries[i]);
      if (steps[i] == choice.step) current = int(i);
    }
    bool ok = false;
    const QString picked = QInputDialog::getItem(QApplication::activeWindow(), QString::fromUtf8("Měřítko"),
                                                 QString::fromUtf8("Zvolte měřítko zobrazení:"), items, current,
                                                 false, &ok);
    if (!ok) return false;
    // Row texts begin with their step number, so steps with equal names still differ here.
    const int i = int(items.indexOf(picked));
    if (i < 0) return false;
    choice.step = int16_t(steps[size_t(i)]);
    return true;
  }
};

TZoomChoiceList g_list;

}  // namespace

void ZoomChoiceInstall() { ZoomChoiceSetPort(&g_list); }
