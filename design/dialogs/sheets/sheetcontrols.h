#pragma once
// Small helpers of the sheet dialogs: CP1250 texts for the toolkit, and a
// control placed by position and registered under its id.
#include <QString>

#include <string>

#include "design/dialogs/base/designdialog.h"
#include "platform/text/codepage.h"

inline QString AnsiText(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }
inline std::string TextAnsi(const QString& text) { return plat::Utf8ToAnsi(text.toStdString()); }

// Places w at (x, y) with the size given; registers it as control id
// unless id is 0.
template <class T>
T* PlaceControl(CDesignDialog* d, int id, T* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  if (id) d->AddControl(id, w);
  return w;
}
