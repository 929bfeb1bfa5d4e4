#pragma once
// The ISO 10303-21 text of an IFC 4 file: numbered entity instances, the
// format's string encoding and the 22-character global ids. Toolkit-free and
// independent of the drawing; the building-model export (ifcexport.h) feeds it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ifc {

// A string value of the format: quotes around, a quote doubled, a backslash
// doubled, every character outside printable ASCII as \X2\hhhh\X0\ (UTF-16,
// upper-case hex). The text is UTF-8.
std::string StepString(std::string_view utf8);

// A real value: always with a decimal point, shortest form that reads back.
std::string StepReal(double v);

// A global id from a key: 128 bits of the key's hash in the format's
// 22-character base-64 alphabet. The same key always gives the same id.
std::string GlobalIdOf(std::string_view key);

// A reference "#n" to an instance.
inline std::string Ref(int n) { return "#" + std::to_string(n); }

// The instances of one file, numbered from 1 in the order they are added.
class TStepFile {
 public:
  // Adds "TYPE(args)" and gives its number.
  int Add(std::string_view type, std::string_view args);
  int Count() const { return int(lines_.size()); }
  // Instances of a type already added (upper case type name).
  int CountOf(std::string_view type) const;
  // The whole file: header with the file name, the author's program and the
  // schema, then the data section.
  std::string Text(std::string_view fileName, std::string_view timeStamp) const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> types_;
};

}  // namespace ifc
