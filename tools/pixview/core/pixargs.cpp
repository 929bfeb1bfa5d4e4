// pixview's command line read into what the program does.
#include "tools/pixview/core/pixargs.h"

namespace pixview {

TPixArgs ParsePixArgs(const std::vector<std::string>& args) {
  TPixArgs r;
  bool convert = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins over what follows it, but a usage error found earlier has already returned.
    if (a == "--help" || a == "-h") {
      r.action = TPixArgs::kHelp;
      return r;
    }
    if (a == "--save-bmp") {
      if (i + 1 >= args.size()) {
        r.action = TPixArgs::kUsage;
        return r;
      }
      // The next argument is taken as the output whatever it looks like: "--save-bmp --help" names
      // a file "--help".
      r.out = args[++i];
      convert = true;
    } else if (r.file.empty()) {
      r.file = a;
    } else {
      r.action = TPixArgs::kUsage;
      return r;
    }
  }
  if (convert) r.action = r.file.empty() ? TPixArgs::kUsage : TPixArgs::kConvert;
  return r;
}

}  // namespace pixview
