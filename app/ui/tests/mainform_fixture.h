#pragma once
// The real main window without the kernel behind it, on the image device,
// shown at 640 by 480: what the window tests act on.

#include <QApplication>

#include "app/ui/mainform.h"

inline TDlgVelmar32Main* ShowMainFormWithoutKernel() {
  TMainFormOptions o;
  o.devicesFromConfig = false;
  o.device1 = "gfxdrv";
  o.startKernel = false;
  auto* form = new TDlgVelmar32Main(o);
  form->resize(640, 480);
  form->show();
  return form;
}
