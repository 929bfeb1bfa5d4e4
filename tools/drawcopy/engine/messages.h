#pragma once
// The copy tool's numbered messages with their warning levels, and a
// formatter for their placeholders that never trusts the text as a format.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace drawcopy {

class MessageTable {
 public:
  static constexpr int kCount = 542;

  // Reads "NUMBER<TAB>LEVEL<TAB>TEXT" lines (UTF-8, '#' starts a comment)
  // from a file named as the file system names it (UTF-8).
  // False, with the reason, when the file cannot be read; numbers missing
  // from the file get level 0 and the text "(MID n)".
  bool Load(const std::string& path, std::string* error);
  int Level(int n) const;
  const std::string& Text(int n) const;

  // The file beside the program: copytool/messages.tsv (from data/).
  static std::string DefaultPath();

 private:
  struct Entry {
    int level = 0;
    std::string text;
  };
  std::vector<Entry> entries_;
  std::string none_;
};

// A placeholder's value: an integer, a floating value or a text.
using FormatArg = std::variant<long long, double, std::string>;

// Fills in the printf-style placeholders of text (%s, %d, %ld, %hd, %x, %f,
// %lf, %g with flags, width and precision; %% for a percent sign) one after
// the other from args. A placeholder without a value, or of another kind than
// its value, is left as it stands (and uses up its value).
std::string FillIn(std::string_view text, const std::vector<FormatArg>& args);

// The question -c asks before each layer, in the box and on the console:
// the layer's name, " : " and the program's text "Kopírovat fólii? ".
std::string LayerQuestion(const std::string& layer);

}  // namespace drawcopy
