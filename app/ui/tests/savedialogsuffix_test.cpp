// The save dialogs of the cost estimate's report (Uložit CSV, Uložit
// text) and of the drawing properties (Uložit, the RTF report), answered
// as a user answers them: a name typed without an extension gets its
// type's, so the CSV and the text saved under one name are two files and
// the second save asks nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/costestimatehost.h"
#include "app/ui/dwgproperties.h"
#include "app/ui/propertiesdlg.h"
#include "app/ui/tests/qt_app.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/paths.h"
#include "testing/typedfilename.h"

namespace fs = std::filesystem;

namespace {

const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every question box that shows while it lives is written down and
// answered No (a save that asks to overwrite writes nothing).
class QuestionsSeen {
 public:
  QuestionsSeen() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        seen_.push_back(box->text().toStdString());
        if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
        else box->reject();
      }
    });
    timer_.start();
  }
  const std::vector<std::string>& Seen() const { return seen_; }

 private:
  QTimer timer_;
  std::vector<std::string> seen_;
};

class SaveDialogSuffixTest : public SessionFixture {
 protected:
  void SetUp() override {
    TestQtApp();
    SessionFixture::SetUp();
    CfgPathsInit(dir_.string());
  }
  void TearDown() override {
    ClosePropertiesForm();
    CfgPathsInit("");
    SessionFixture::TearDown();
  }
};

TEST_F(SaveDialogSuffixTest, ANameTypedBareGetsItsTypesExtension) {
  const fs::path folder = dir_ / ("zprávy " + kCzech);
  fs::create_directories(folder);
  const QString proposed = QString::fromStdString((folder / "rozpočet.csv").string());
  QuestionsSeen questions;
  const struct {
    const char* what;
    std::function<void()> save;
    std::string file, holds;
  } cases[] = {
      {"Uložit CSV",
       [&] { SaveCostReport(nullptr, "skupina;cena\n", proposed, "Tabulka CSV (*.csv)", "csv"); },
       "rozpočet.csv", "skupina;cena\n"},
      {"Uložit text", [&] { SaveCostReport(nullptr, kCzech + "\n", proposed, "Text (*.txt)", "txt"); },
       "rozpočet.txt", kCzech + "\n"},
      {"Vlastnosti > Uložit",
       [&] {
         TFProperties* f = OpenPropertiesForm();
         f->BtnSave->click();
       },
       "rozpočet.rtf", "{\\rtf1"},
  };
  for (const auto& c : cases) {
    typed_file_name::AnswerNextFileDialog(folder.string(), "rozpočet");
    c.save();
    const std::string got = ReadAll(folder / c.file);
    EXPECT_EQ(got.substr(0, c.holds.size()), c.holds) << c.what;
  }
  EXPECT_EQ(typed_file_name::NamesOnDisk(folder.string()),
            (std::vector<std::string>{"rozpočet.csv", "rozpočet.rtf", "rozpočet.txt"}));
  EXPECT_TRUE(questions.Seen().empty()) << questions.Seen().front();
  // What the first save wrote is still there.
  EXPECT_EQ(ReadAll(folder / "rozpočet.csv"), "skupina;cena\n");
}

}  // namespace
