#pragma once
// Tanzeige, the exchange runs' progress form (object name "anzeige"):
// 375 x 144 pixels, centred on the screen, non-modal; the layer field with
// its label, the bar and the cancel button "Storno".

#include <QDialog>

#include "exchange/progress.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Tanzeige : public QDialog, public TExchangeProgress {
 public:
  explicit Tanzeige(QWidget* parent = nullptr);

  void SetCaption(const std::string& text) override;
  void SetRange(int32_t minimum, int32_t maximum) override;
  void SetPosition(int32_t pos) override;
  void SetLayerText(const std::string& text) override;
  void HideLayerAndCancel() override;
  void Show() override;
  void Close() override;
  void AbbruchClick() override;

  QLabel* Label1;
  QLineEdit* Layer;
  QProgressBar* ProgressBar1;
  QPushButton* Abbruch;
};

// Makes Tanzeige the form the exchange runs create.
void ExchangeProgressFormInstall();
