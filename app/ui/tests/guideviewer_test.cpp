// The user guide's window: where the guide is looked for, the index shown,
// a chapter reached by its link with its picture, back to the index, and
// the text that names the folders when no guide is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "app/ui/guideviewer.h"
#include "app/ui/tests/qt_app.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, as an output stream does not. The stream is a temporary, so
// the file is closed and complete on return.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Each test gets a small guide on disk: an index, one chapter linked from it and the picture that
// chapter shows. The folder name holds a space and accented letters, so paths and URLs must cope
// with both.
class UserGuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestQtApp();
    dir_ = fs::temp_directory_path() / ("guide-" + std::to_string(::getpid()) + "-Příliš žluťoučký");
    fs::remove_all(dir_);
    Write(dir_ / "prirucka.md", "# Uživatelská příručka\n\n1. [Stěny a otvory](steny.md)\n");
    Write(dir_ / "steny.md",
          "# Stěny a otvory\n\nPříliš žluťoučký kůň úpěl ďábelské ódy.\n\n![Stěny](obrazky/steny.png)\n");
    QImage picture(40, 30, QImage::Format_RGB32);
    // A QImage built from a size alone has undefined pixels, so it is filled before it is saved.
    picture.fill(Qt::red);
    fs::create_directories(dir_ / "obrazky");
    ASSERT_TRUE(picture.save(QString::fromStdString((dir_ / "obrazky" / "steny.png").string())));
    ::setenv("AD_GUIDE_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    // The browser outlives the test that opened it. Deleting its window deletes it too, so the
    // next test starts without one, and it goes before the files it shows.
    if (QTextBrowser* b = UserGuideBrowser()) delete b->window();
    ::unsetenv("AD_GUIDE_DIR");
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(UserGuideTest, FoldersAreLookedInFromTheChosenOneToTheInstalledData) {
  ::setenv("XDG_DATA_DIRS", "/opt/data:/usr/share", 1);
  // The argument is the program's folder. For ".../archdesk/bin" it gives "bin/docs/" and then
  // "share/archdesk/docs/" beside bin. XDG_DATA_DIRS is split at the colon and adds one folder for
  // each part, in its order.
  const std::vector<std::string> folders = GuideFolders("/home/uživatel/archdesk/bin");
  ::unsetenv("XDG_DATA_DIRS");
  const std::vector<std::string> want = {dir_.string() + "/", "/home/uživatel/archdesk/bin/docs/",
                                         "/home/uživatel/archdesk/share/archdesk/docs/",
                                         "/opt/data/archdesk/docs/", "/usr/share/archdesk/docs/"};
  // Comparing whole vectors checks the order and the closing slashes as well as the names.
  EXPECT_EQ(folders, want);
  // The first folder with the index answers; none when none has it.
  EXPECT_EQ(GuideFolderFound({"/nikde/", dir_.string() + "/"}), dir_.string() + "/");
  EXPECT_EQ(GuideFolderFound({"/nikde/", "/ani/tady/"}), "");
}

TEST_F(UserGuideTest, MissingGuideNamesEveryFolderLookedIn) {
  // The folders are passed in directly, so the result does not depend on what is installed on the
  // machine.
  const std::string text = GuideMissingText({"/nikde/docs/", "/usr/share/archdesk/docs/"});
  EXPECT_NE(text.find("Příručka nebyla nalezena"), std::string::npos) << text;
  EXPECT_NE(text.find("prirucka.md"), std::string::npos) << text;
  EXPECT_NE(text.find("/nikde/docs/"), std::string::npos) << text;
  EXPECT_NE(text.find("/usr/share/archdesk/docs/"), std::string::npos) << text;
}

TEST_F(UserGuideTest, IndexThenAChapterByItsLinkWithItsPictureThenBack) {
  ASSERT_TRUE(ShowUserGuide(nullptr));
  QTextBrowser* b = UserGuideBrowser();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->window()->windowTitle().toStdString(), "Příručka archdesk");
  EXPECT_TRUE(b->source().toLocalFile().endsWith("prirucka.md")) << b->source().toString().toStdString();
  EXPECT_TRUE(b->toPlainText().contains(QString::fromUtf8("Uživatelská příručka")));
  // The chapter's link as a click on it gives it.
  emit b->anchorClicked(QUrl("steny.md"));
  // The link was relative, so it had to be resolved against the folder of the index to give a
  // local file.
  EXPECT_TRUE(b->source().toLocalFile().endsWith("steny.md")) << b->source().toString().toStdString();
  EXPECT_TRUE(b->toPlainText().contains(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy.")));
  // The picture's relative URL is resolved against the page being shown, so this has to come
  // before the step back.
  const QVariant picture = b->loadResource(QTextDocument::ImageResource, QUrl("obrazky/steny.png"));
  EXPECT_TRUE(picture.isValid() && !picture.isNull()) << "the chapter's picture is found beside it";
  b->backward();
  EXPECT_TRUE(b->source().toLocalFile().endsWith("prirucka.md"));
  // These words are also the chapter's heading, so the source checked just before is what tells
  // the two pages apart.
  EXPECT_TRUE(b->toPlainText().contains(QString::fromUtf8("Stěny a otvory")));
  // A second opening shows the same window on the index.
  emit b->anchorClicked(QUrl("steny.md"));
  ASSERT_TRUE(ShowUserGuide(nullptr));
  // The same pointer means the window was reused, and the source below shows that it left the
  // chapter for the index.
  EXPECT_EQ(UserGuideBrowser(), b);
  EXPECT_TRUE(b->source().toLocalFile().endsWith("prirucka.md"));
}

}  // namespace
