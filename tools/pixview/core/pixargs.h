#pragma once
// pixview's command line: --help (-h), --save-bmp OUTPUT, and the picture
// opened at start.

#include <string>
#include <vector>

namespace pixview {

struct TPixArgs {
  enum TAction { kWindow, kConvert, kHelp, kUsage } action = kWindow;
  std::string file;  // the picture opened at start (empty: none)
  std::string out;   // --save-bmp's output
};

// Every parameter other than --help, -h and --save-bmp is a picture's name,
// one that begins with "-" too ("-plan.bmp"): the first is opened at start,
// and a file that is not there gets the loader's own message. A second
// picture or --save-bmp without its output (or without a picture) is the
// usage (code 2).
TPixArgs ParsePixArgs(const std::vector<std::string>& args);

}  // namespace pixview
