#pragma once
// Texts between the station's files and the window: the files hold OEM
// bytes, the window Unicode. Shown converts through the OEM table as the
// station file is read; Stored converts typed text back into the OEM code
// page, so Czech letters come back as they were typed.

#include <QString>

#include <string>

#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

inline QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

inline QString Shown(const std::string& oem) {
  std::string ansi;
  OemToAnsiStr(oem, ansi);
  return U(plat::AnsiToUtf8(ansi));
}

inline std::string Stored(const QString& text) {
  return plat::CharToOem(plat::Utf8ToAnsi(text.toUtf8().toStdString()));
}

// A message box with a UTF-8 text; the answer of plat::MessageBox.
inline int Box(const std::string& utf8, unsigned flags) {
  return plat::MessageBox(plat::Utf8ToAnsi(utf8), "VELMAR konfigurace", flags);
}
