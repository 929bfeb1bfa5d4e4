#pragma once
// The user guide: the Czech chapters in Markdown that ship in the data
// folder's "docs", shown in a window of their own (Nápověda > Příručka).
// Links between chapters and the chapters' pictures work in the window; a
// link to the web opens in the user's browser.

#include <string>
#include <vector>

class QWidget;
class QTextBrowser;

// The guide's index, the first page the window shows.
constexpr const char* kGuideIndexName = "prirucka.md";

// The folders the guide is looked for in, first to last (UTF-8, each ending
// in "/"): $AD_GUIDE_DIR when set, "docs" beside the program (the build's
// bin folder, where the build copies the data), then the installed data
// "../share/archdesk/docs" and "share/archdesk/docs" of each $XDG_DATA_DIRS
// folder (/usr/local/share and /usr/share when unset).
std::vector<std::string> GuideFolders(const std::string& programFolder);
// The first of `folders` that holds the index; empty when none does.
std::string GuideFolderFound(const std::vector<std::string>& folders);

// The Czech text of the box shown when no folder holds the guide: the
// index's name and each folder looked in (UTF-8).
std::string GuideMissingText(const std::vector<std::string>& folders);

// Opens the guide on its index beside `parent` (one window: a second call
// brings it to the front on the index). Without a guide a box names the
// folders looked in; false then.
bool ShowUserGuide(QWidget* parent);
// The browser of the open guide window (nil while none is open).
QTextBrowser* UserGuideBrowser();
