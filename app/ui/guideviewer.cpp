// The user guide's window: a text browser over the Markdown chapters.
#include "app/ui/guideviewer.h"

#include <cstdlib>

#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// An empty string stays empty, since a slash added to it would name the root folder; "/opt/x"
// becomes "/opt/x/", and "/opt/x/" is left as it is.
std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// The guide's window: the pages, and the steps back, forward and home.
class TGuideWindow : public QDialog {
 public:
  explicit TGuideWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgPrirucka");
    setWindowTitle(QString::fromUtf8("Příručka archdesk"));
    // Closing frees the window, which also empties the QPointer in GuideWindow, so the next
    // ShowUserGuide builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(760, 600);
    browser = new QTextBrowser(this);
    browser->setObjectName("GuidePages");
    // Chapters and their pictures open in the window; the web in the
    // user's browser.
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
    auto* back = new QPushButton(QString::fromUtf8("&Zpět"), this);
    back->setObjectName("BtnZpet");
    auto* forward = new QPushButton(QString::fromUtf8("&Vpřed"), this);
    forward->setObjectName("BtnVpred");
    auto* home = new QPushButton(QString::fromUtf8("&Obsah"), this);
    home->setObjectName("BtnObsah");
    auto* closeButton = new QPushButton(QString::fromUtf8("Zavří&t"), this);
    closeButton->setObjectName("BtnZavrit");
    // Both start disabled because there is no history yet; from then on the browser's
    // backwardAvailable and forwardAvailable signals switch them.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, browser, &QTextBrowser::home);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    auto* keys = new QHBoxLayout;
    keys->addWidget(back);
    keys->addWidget(forward);
    keys->addWidget(home);
    keys->addStretch(1);
    keys->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addWidget(browser, 1);
  }

  // The link is resolved against the page shown, so on "/g/docs/prirucka.md" the link "kap/a.md"
  // leads to "/g/docs/kap/a.md" and "#x" to a place on the same page.
  void Follow(const QUrl& link) {
    const QUrl url = browser->source().resolved(link);
    if (!url.isLocalFile()) {
      QDesktopServices::openUrl(url);
      return;
    }
    const QString path = url.toLocalFile();
    // The path carries no fragment, so "a.md#x" counts as a chapter too; the whole url is passed
    // on, so that the browser still gets the place to scroll to.
    if (path.endsWith(".md", Qt::CaseInsensitive)) {
      browser->setSource(url, QTextDocument::MarkdownResource);
    } else if (path == browser->source().toLocalFile() && url.hasFragment()) {
      browser->scrollToAnchor(url.fragment());
    } else {
      QDesktopServices::openUrl(url);
    }
  }

  QTextBrowser* browser = nullptr;
};

// Holds the one window without owning it: the pointer turns null by itself when the window is
// closed or goes with its parent.
QPointer<TGuideWindow>& GuideWindow() {
  static QPointer<TGuideWindow> window;
  return window;
}

}  // namespace

// The order is the priority, as GuideFolderFound takes the first match. For the program folder
// "/usr/bin" with XDG_DATA_DIRS unset the list is "/usr/bin/docs/", "/usr/share/archdesk/docs/"
// and "/usr/local/share/archdesk/docs/"; the default "/usr/share" gives a folder already listed
// and is dropped.
std::vector<std::string> GuideFolders(const std::string& programFolder) {
  std::vector<std::string> folders;
  if (std::string dir; plat::GetEnvironmentVariable("AD_GUIDE_DIR", &dir) && !dir.empty())
    folders.push_back(WithSlash(dir));
  const std::string program = WithSlash(programFolder);
  folders.push_back(program + "docs/");
  // cleanPath resolves the ".." and drops a trailing slash, hence the one added; unresolved, the
  // path would not compare equal to the same folder from XDG_DATA_DIRS below.
  folders.push_back(QDir::cleanPath(QString::fromStdString(program + "../share/archdesk/docs")).toStdString() + "/");
  std::string dataDirs;
  const QString dirs = plat::GetEnvironmentVariable("XDG_DATA_DIRS", &dataDirs) && !dataDirs.empty()
                           ? QString::fromStdString(dataDirs)
                           : QString("/usr/local/share:/usr/share");
  // Empty parts, as in "/a::/b", are skipped: they would turn into "archdesk/docs/" relative to
  // the working folder.
  for (const QString& d : dirs.split(':', Qt::SkipEmptyParts)) {
    const std::string f = WithSlash(d.toStdString()) + "archdesk/docs/";
    bool seen = false;
    for (const std::string& g : folders) seen = seen || g == f;
    if (!seen) folders.push_back(f);
  }
  return folders;
}

// A folder that merely bears the index's name does not count as a match.
std::string GuideFolderFound(const std::vector<std::string>& folders) {
  for (const std::string& f : folders)
    if (QFileInfo(QString::fromStdString(f + kGuideIndexName)).isFile()) return f;
  return {};
}

std::string GuideMissingText(const std::vector<std::string>& folders) {
  std::string text = "Příručka nebyla nalezena: soubor " + std::string(kGuideIndexName) +
                     " není v žádné z těchto složek:";
  for (const std::string& f : folders) text += "\n" + f;
  text += "\nPříručka se instaluje s daty programu do share/archdesk/docs; jinou složku určí proměnná "
          "prostředí AD_GUIDE_DIR.";
  return text;
}

// The folders are searched only when no window is open; an open one keeps its parent and pages and
// just returns to the index.
bool ShowUserGuide(QWidget* parent) {
  QPointer<TGuideWindow>& window = GuideWindow();
  if (!window) {
    const std::vector<std::string> folders = GuideFolders(plat::AnsiToUtf8(plat::ProgramFolder()));
    const std::string found = GuideFolderFound(folders);
    if (found.empty()) {
      plat::MessageBox(plat::Utf8ToAnsi(GuideMissingText(folders)), plat::Utf8ToAnsi("Příručka archdesk"),
                       plat::MB_OK | plat::MB_ICONWARNING);
      return false;
    }
    window = new TGuideWindow(parent);
    const QUrl index = QUrl::fromLocalFile(QString::fromStdString(found + kGuideIndexName));
    // The first source set is the one home() goes back to, so the index has to be loaded before
    // any other page.
    window->browser->setSource(index, QTextDocument::MarkdownResource);
  } else {
    window->browser->home();
  }
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

// Fetch it anew for each use, as the browser goes with the window when that is closed.
QTextBrowser* UserGuideBrowser() { return GuideWindow() ? GuideWindow()->browser : nullptr; }
