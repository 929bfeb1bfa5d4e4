#pragma once
// The installation's description files in the "DRIVER" folder: the graphics
// driver configurations ("CRT9.LOG"), the plotter drivers ("OUTPUT.LOG") and
// the captions of the folders ("DISKLESS.DIR"). Texts are OEM bytes.

#include <string>
#include <vector>

namespace cfgdesc {

struct TVideoEntry {
  std::string description;  // 55
  std::string graphicsDriver, graphicsType, graphicsArg;
  std::string displayListDriver, displayListType, displayListArg;
  std::string shaderDriver, shaderType, shaderArg;
  std::string shader2Driver, shader2Type, shader2Arg;
  int graphicsMode = 0, graphicsText = 0, graphicsColor = 0;
  double aspectHor = 0, aspectVert = 0;
  std::string displayProgram, deviceBuffer;
};

struct TOutputEntry {
  std::string shortName;  // exactly 8, upper case, padded with blanks
  std::string description;  // 80
};

class TVideoList {
 public:
  std::vector<TVideoEntry> items;
  int Count() const { return int(items.size()); }
  const TVideoEntry* Item(int i) const { return i >= 0 && i < Count() ? &items[i] : nullptr; }
  std::string DescriptionOf(const std::string& graphicsDriver) const;
};

class TOutputList {
 public:
  std::vector<TOutputEntry> items;
  int Count() const { return int(items.size()); }
  const TOutputEntry* Item(int i) const { return i >= 0 && i < Count() ? &items[i] : nullptr; }
  std::string DescriptionOf(const std::string& shortName) const;
  // The short name of the entry whose description is the given ANSI text
  // converted to the OEM code page; empty when none.
  std::string NameOf(const std::string& ansiDescription) const;
};

TVideoList& VideoList();
TOutputList& OutputList();

bool ReadVideoList(const std::string& file);
bool ReadOutputList(const std::string& file);
bool ReadPathCaptions(const std::string& file);

}  // namespace cfgdesc
