#pragma once
// The switches bar "QXDBSwitches": nine toggle buttons that mirror the
// drawing switches (ZAK, snap, wall, O-mode, GeoPara, line search, hatch
// display, fill display and handwriting recognition). The bar never decides
// a switch itself: a click asks the kernel for the change, mostly by queuing
// a key code into the input gate, and the kernel calls the setters back
// (through the drawing database's switch-bar port) when a switch changes.
// The setters repaint only what differs from what is shown.

#include <cstdint>
#include <functional>

#include <QToolBar>

#include "kernel/database/dbextra.h"

class QToolButton;

class TSwitchesBar : public QToolBar, public ISwitchBarPort {
 public:
  enum TSwitch { kZak, kSnap, kWall, kOMode, kGeoPara, kLSearch, kHatch, kFill, kIcr, kCount };
  // Where the buttons' key codes go (the program's input gate by default).
  using TKeySink = std::function<void(int16_t)>;

  explicit TSwitchesBar(QWidget* parent, TKeySink sink = {});
  // Takes the bar off the kernel's port when it is the one installed.
  ~TSwitchesBar() override;
  // Installs the bar as the kernel's switch-bar port.
  void Install();

  void SetZak(bool on) override;
  void SetSnap(bool on);
  void SetWall(bool on) override;
  void SetOMode(bool on);
  void SetLSearch(bool on);
  void SetHatch(bool on) override;
  void SetFill(bool on);
  void SetGeoPara(bool on);
  void SetIcr(bool on);
  void ShowIcrButton(bool visible);
  // Every switch from the current layer, the drawing settings and the view.
  void ShowSwitches() override;
  // The active set's name for the state bar.
  void ShowSetName() override;
  // The off hints, ZAK enabled, GeoPara from the kernel's direction flag.
  void Refresh();

  QToolButton* Button(int sw) const { return buttons_[sw]; }
  bool Shown(int sw) const { return shown_[sw]; }
  // The message number of a switch's hint while it is off (on: one more).
  static int16_t Ident(int sw);

  // The ZAK switch of the working view flipped; -1 (message 2177) while the
  // root command is not idle, else the new state.
  int16_t ToggleZak();
  void ToggleGeoPara();

 private:
  void Set(int sw, bool on);
  void Clicked(int sw);
  void Key(int16_t code);

  QToolButton* buttons_[kCount] = {};
  bool shown_[kCount] = {};
  bool icrVisible_ = false;
  float keptCross_[2] = {};  // the cursor cross while GeoPara is on
  TKeySink sink_;
};
