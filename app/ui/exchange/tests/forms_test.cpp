// The exchange forms built from Qt widgets, offscreen.
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QTimer>
#include <QImage>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/ui/tests/qt_app.h"
#include "app/ui/exchange/assignform.h"
#include "app/ui/exchange/fontsample.h"
#include "platform/text/codepage.h"
#include "app/ui/exchange/progressform.h"

namespace {

TEST(ProgressFormTest, TanzeigeFollowsTheProtocol) {
  TestQtApp();
  ExchangeProgressFormInstall();
  auto* form = dynamic_cast<Tanzeige*>(AnzeigeCreate());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->objectName(), "anzeige");
  EXPECT_EQ(form->size(), QSize(375, 144));
  EXPECT_EQ(form->Label1->text(), QString::fromUtf8("Vrstva:"));
  EXPECT_EQ(form->Abbruch->text(), QString::fromUtf8("Storno"));
  form->SetCaption("plan.dxf");
  form->SetRange(0, 50);
  form->Show();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(ExchangeProgressStep(form, 7, "WALLS", true));
  EXPECT_EQ(form->ProgressBar1->value(), 7);
  EXPECT_EQ(form->ProgressBar1->maximum(), 50);
  EXPECT_EQ(form->Layer->text(), "WALLS");
  form->Abbruch->click();
  EXPECT_EQ(form->CancelResult(), 2);
  EXPECT_TRUE(ExchangeProgressStep(form, 8, "", true));
  form->Close();
  EXPECT_FALSE(form->isVisible());
  // The next run starts without the request; a run without cancel hides it.
  auto* next = dynamic_cast<Tanzeige*>(AnzeigeCreate());
  EXPECT_EQ(next->CancelResult(), 0);
  next->HideLayerAndCancel();
  EXPECT_TRUE(next->Abbruch->isHidden());
  EXPECT_TRUE(next->Layer->isHidden());
  SetExchangeProgressFactory(nullptr);
}

// The import's assignment form and its insertion-values dialog speak: every
// tab, button and check box has its caption, every field its label, and the
// file label says that no assignment file is in use.
TEST(AssignFormTest, EveryTabButtonAndFieldHasItsCaption) {
  TestQtApp();
  TAssignForm form;
  ASSERT_EQ(form.PageControl->count(), 6);
  for (int i = 0; i < form.PageControl->count(); ++i) EXPECT_FALSE(form.PageControl->tabText(i).isEmpty()) << i;
  for (QWidget* w : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.Vector)}) {
    for (QPushButton* b : w->findChildren<QPushButton*>()) EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
      if (!b->isHidden()) {
        EXPECT_FALSE(b->text().isEmpty());
      }
    }
  }
  auto* general = qobject_cast<QFormLayout*>(form.TabSheet1->layout());
  ASSERT_NE(general, nullptr);
  for (QWidget* f : {static_cast<QWidget*>(form.Einheiten), static_cast<QWidget*>(form.Ltfaktor)}) {
    auto* label = qobject_cast<QLabel*>(general->labelForField(f));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().isEmpty());
  }
  for (QLineEdit* f : {form.Vector->vec_x, form.Vector->min_org_x, form.Vector->max_org_x, form.Vector->min_x,
                       form.Vector->max_x}) {
    bool labelled = false;
    for (QLabel* l : form.Vector->findChildren<QLabel*>()) labelled |= l->buddy() == f && !l->text().isEmpty();
    EXPECT_TRUE(labelled);
  }
  EXPECT_EQ(form.DFGdatei->text(), QString::fromUtf8("Není načten žádný soubor nastavení"));
  // Return presses OK in the form and in its insertion values.
  EXPECT_TRUE(form.BtnOk->isDefault());
  EXPECT_TRUE(form.Vector->BtnOk->isDefault());
}

// The import's open dialog gets the stored folder (a platform text with
// "\\") as its file-system path, and the chosen file with a Czech name comes
// back as the platform's name of that file.
TEST(AssignFormTest, TheOpenDialogWorksOnFileSystemPathsOfCzechNames) {
  TestQtApp();
  namespace fs = std::filesystem;
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  const fs::path dir = fs::temp_directory_path() / ("opendlg" + std::to_string(::getpid())) / czech;
  fs::create_directories(dir);
  std::ofstream(dir / (czech + ".dxf")) << "0\nEOF\n";
  TDxfOpenRequest req;
  req.initialFolder = plat::Utf8ToAnsi(dir.parent_path().string() + "/" + czech + "\\");
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    shown = d->directory().absolutePath();
    // Only a dialog in the right folder can take the file; any other is
    // cancelled (the test then fails instead of waiting for a user).
    if (shown.toStdString() != dir.string()) {
      QMetaObject::invokeMethod(d, "reject");
      return;
    }
    d->selectFile(QString::fromStdString(czech + ".dxf"));
    QMetaObject::invokeMethod(d, "accept");
  });
  TDxfOpenDialogQt dialog;
  std::string chosen;
  ASSERT_TRUE(dialog.RunOpenDialog(req, chosen));
  EXPECT_EQ(shown.toStdString(), dir.string());
  EXPECT_EQ(chosen, plat::Utf8ToAnsi((dir / (czech + ".dxf")).string()));
  fs::remove_all(dir.parent_path());
}

TEST(FontSampleTest, DescriptionGivesFaceAndCut) {
  TFontSampleFace f = FontSampleParse("DejaVu Sans Bold Italic ");
  EXPECT_EQ(f.face, "DejaVu Sans");
  EXPECT_TRUE(f.bold);
  EXPECT_TRUE(f.italic);
  f = FontSampleParse("Arial Fett Light");
  EXPECT_EQ(f.face, "Arial");
  EXPECT_TRUE(f.bold);
  EXPECT_FALSE(f.italic);
  // The sample draws something dark into a white box.
  TestQtApp();
  QImage img(200, 160, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setBackground(Qt::white);
    p.setPen(Qt::black);
    DrawFontSample("DejaVu Sans Bold", p, img.rect());
  }
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);
}

}  // namespace
