#pragma once
// The start form of the transfer to the visualisation program: caption
// "VELMAR", on top of the other windows and centred; Label1 shows the current
// step, StatusUebergabe the progress (0..100) and TbAbbrechen ("Storno") sets
// the cancel flag.

#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QWidget>

#include "automation/vislink.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TFoStartParvoOEM : public QWidget, public TVisStartForm {
 public:
  explicit TFoStartParvoOEM(QWidget* parent = nullptr);

  void SetLabel(const std::string& text) override;
  void ShowStart() override { OnShowStartParvo(); }
  void ShowCancelButton() override;
  void SetProgress(int percent) override;
  int Progress() const override;
  void Cancel() override { cancelled_ = true; }
  bool Cancelled() override;
  void Hide() override { hide(); }
  void Reshow() override;

  void OnShowStartParvo();
  void OnExitClick() { Cancel(); }

  QLabel* Label1;
  QProgressBar* StatusUebergabe;
  QPushButton* TbAbbrechen;

 private:
  // Lets waiting window messages through (at most every few milliseconds,
  // so a long walk is not slowed by it).
  void Pump(bool now);
  bool cancelled_ = false;
  QElapsedTimer sincePump_;
};

// The form the transfer shows in the program.
std::unique_ptr<TVisStartForm> MakeVisStartForm();
