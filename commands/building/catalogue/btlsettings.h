#pragma once
// Settings of the catalogue browser in the main ini file: one section per
// browser kind ("WindowBrowser", "DoorBrowser", "WallBrowser",
// "WinJambBrowser", "DoorJambBrowser") with the form's bounds and its two
// splitter positions. The keys of left, top, width and height are resource
// texts of the build's language ("Left", "Top", "Šířka", "Výška"); "SplitV"
// and "SplitH" are fixed.
//
// Every read and write needs a section; without one ESettings is raised.

#include <memory>
#include <stdexcept>
#include <string>

namespace plat {
class IniFile;
}

namespace catalogue {

class ESettings : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCommonSettings {
 public:
  explicit TCommonSettings(const std::string& fileName);
  virtual ~TCommonSettings();
  void SetSection(const std::string& name);
  const std::string& Section() const { return section_; }

 protected:
  const std::string& CheckedSection() const;
  std::unique_ptr<plat::IniFile> ini_;
  std::string section_;
};

class TPositionSettings : public TCommonSettings {
 public:
  using TCommonSettings::TCommonSettings;
  int DefLeft = 0, DefTop = 0, DefWidth = 0, DefHeight = 0;

  virtual void GetBounds(int& left, int& top, int& width, int& height);
  virtual void SetDefaults(int left, int top, int width, int height);
  virtual void PutBounds(int left, int top, int width, int height);
  // Corrects bounds against the desktop: negative left and top become 0; a
  // window beyond the right (bottom) edge gets the default width (height)
  // and is centred. True when anything changed.
  virtual bool CheckBounds(int& left, int& top, int& width, int& height, int desktopWidth,
                           int desktopHeight);
};

class TBtlSettings : public TPositionSettings {
 public:
  using TPositionSettings::TPositionSettings;
  int DefSplitV = 0, DefSplitH = 0;

  void SetAllDefaults(int left, int top, int width, int height, int splitV, int splitH);
  // As the base; a correction also resets both splitters to their defaults.
  bool CheckBounds(int& left, int& top, int& width, int& height, int desktopWidth,
                   int desktopHeight) override;
  int ReadSplitV();
  int ReadSplitH();
  void WriteSplitV(int v);
  void WriteSplitH(int v);
};

// The settings section of a browser kind (0 walls .. 4 door jambs).
std::string BtlBrowserSection(int browserKind);

}  // namespace catalogue
