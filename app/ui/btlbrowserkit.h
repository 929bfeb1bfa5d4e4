// What the parts of the catalogue browser share: the text conversions at
// the window's edge, the item roles, the browser's own events, and the
// captions and help keys of the five browser kinds.
#pragma once

#include <QEvent>
#include <QString>
#include <Qt>

#include <string>

#include "platform/text/codepage.h"

namespace btlbrowse {

inline QString Q(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }
inline std::string A(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

constexpr int kRoleData = Qt::UserRole;
constexpr int kRoleState = Qt::UserRole + 1;
constexpr QEvent::Type kChooseEvent = QEvent::Type(QEvent::User + 15);  // WM_USER + 15
constexpr QEvent::Type kDownloadEvent = QEvent::Type(QEvent::User + 16);

const char* const kRootCaptions[5] = {"Stěny", "Okno", "Dveře", "Ostění pro okna", "Ostění pro dveře"};
// The caption names the kind: "Výběr stavebního prvku - [Okno]".
const char* const kCaptionKinds[5] = {"Stěny", "Okno", "Dveře", "Ostění pro okna", "Ostění pro dveře"};
const char* const kHelpKeys[5] = {"walls", "windows", "doors", "windowjambs", "doorjambs"};
constexpr const char* kNoSymbol = "Pro toto zobrazení není k dispozici žádný symbol.";

}  // namespace btlbrowse
