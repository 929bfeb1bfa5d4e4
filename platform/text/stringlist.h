#pragma once
// A list of text lines, indexed from 0, loaded from and saved to files whole.
// Lines are split at CR LF, LF or a lone CR; a last line without a line end
// is kept; bytes are not converted. Saving writes every line followed by
// CR LF, through a temporary file renamed over the target.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class StringList {
 public:
  StringList() = default;

  // Replaces the contents by the file's lines. False (list emptied, last
  // error set) when the file cannot be read. The name is a platform text.
  bool LoadFromFile(const std::string& name);
  bool SaveToFile(const std::string& name) const;

  // The lines as one text with CR LF after each; and the reverse split.
  std::string Text() const;
  void SetText(std::string_view text);

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  // Line i (0-based); an empty text for an index out of range.
  const std::string& operator[](int i) const;
  const std::string& Get(int i) const { return (*this)[i]; }
  // Replaces line i; false for an index out of range.
  bool Set(int i, std::string_view s);

  int Add(std::string_view s);           // the new line's index
  bool Insert(int i, std::string_view s);  // 0..Count()
  bool Delete(int i);
  void Clear() { lines_.clear(); }

  // First line equal to s without regard to case (ANSI), -1 when none.
  int IndexOf(std::string_view s) const;

  // Lines of the form name=value.
  std::string Name(int i) const;    // text before the first "=", empty without one
  std::string Value(int i) const;   // text after the first "=", empty without one
  int IndexOfName(std::string_view name) const;  // without regard to case
  std::string Values(std::string_view name) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>& Lines() { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Splits a text into lines as StringList does.
std::vector<std::string> SplitLines(std::string_view text);

// Writes data to a file through a temporary file in the same folder that is
// flushed and renamed over it, so the old file stays whole until the new one
// is complete. The target keeps its permission bits. name is a platform text.
bool WriteFileAtomic(const std::string& name, std::string_view data);
// Reads a whole file; false (last error set) when it cannot be read.
bool ReadWholeFile(const std::string& name, std::string* data);

// The same two on file-system paths (UTF-8, "/", taken as written), for
// libraries whose callers name files as the file system does and which
// resolve case themselves; the platform-text forms above end in these.
bool ReadWholeFileNative(const std::string& native, std::string* data);
bool WriteFileAtomicNative(const std::string& native, std::string_view data);

// Deletes the scratch files that atomic writers killed before they were done
// left in a folder (a platform text), whatever file they were writing: those
// older than minAgeSeconds whose lock no one holds. Each write sweeps its own
// target's; a start-up sweeps the folders of the station, so that a target
// never written again keeps no scratch file beside it. The count deleted.
int SweepScratchFiles(const std::string& folder, int minAgeSeconds = 5);

}  // namespace plat
