// catalogue_data: writes the element catalogue that ships with the program
// from its text sources. The build runs it; the sources are reviewed as
// text, the program reads the tables it writes.
//
//   catalogue_data SOURCE_FOLDER TABLE_FOLDER LINK_LIST_FILE
//
// SOURCE_FOLDER holds one "NAME.tsv" per table and "DBLINKY.tsv", all UTF-8:
// - NAME.tsv becomes TABLE_FOLDER/NAME.DBF. Its first line that is not a
//   comment ("#" first) lists the fields, one per tab-separated cell as
//   "NAME TYPE LENGTH" or "NAME TYPE LENGTH.DECIMALS" (TYPE C or N); every
//   later line is one row, its cells in field order (missing cells stay
//   blank). Texts go through the table class, which stores them in the
//   tables' OEM code page.
// - DBLINKY.tsv lists the database links, one per line: name, code (both at
//   most 8 characters) and description; written as the program reads its
//   link list (name in columns 1-8, code in 10-17, the description after)
//   in the OEM code page, lines ended by CR LF.
// A text that the code pages cannot hold, a malformed line or a row that
// does not fit its fields stops the tool: exit 1 with the file and line
// named; the table it stopped in is removed, tables written before stay.
// Existing files are replaced atomically.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/building/catalogue/cattable.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;

struct EInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

// The source's lines that are not comments, with their line numbers.
std::vector<std::pair<int, std::string>> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EInput(file.string() + ": cannot be read");
  std::vector<std::pair<int, std::string>> out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    out.emplace_back(n, line);
  }
  return out;
}

std::string Where(const fs::path& file, int line) { return file.string() + ":" + std::to_string(line); }

std::string Converted(const std::string& utf8, bool oem, const std::string& where) {
  bool lossy = false;
  std::string s = oem ? plat::Utf8ToOem(utf8, &lossy) : plat::Utf8ToAnsi(utf8, &lossy);
  if (lossy) throw EInput(where + ": \"" + utf8 + "\" has a character the code page cannot hold");
  return s;
}

catalogue::TCatFieldDef FieldOf(const std::string& cell, const std::string& where) {
  std::istringstream in(cell);
  std::string name, type, size;
  if (!(in >> name >> type >> size) || type.size() != 1 || (type != "C" && type != "N"))
    throw EInput(where + ": field \"" + cell + "\" is not NAME C|N LENGTH[.DECIMALS]");
  catalogue::TCatFieldDef d{name, type[0], 0, 0};
  try {
    const size_t dot = size.find('.');
    d.length = std::stoi(size.substr(0, dot));
    if (dot != std::string::npos) d.decimals = std::stoi(size.substr(dot + 1));
  } catch (const std::exception&) {
    throw EInput(where + ": field \"" + cell + "\" has no length");
  }
  return d;
}

void WriteTable(const fs::path& source, const std::string& folder) {
  const auto lines = Lines(source);
  if (lines.empty()) throw EInput(source.string() + ": no field line");
  std::vector<catalogue::TCatFieldDef> fields;
  for (const std::string& c : Cells(lines[0].second)) fields.push_back(FieldOf(c, Where(source, lines[0].first)));
  std::string name = source.stem().string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  const std::string file = folder + name + ".DBF";
  auto table = catalogue::TCatTable::Create(file, fields, true);
  // A table that cannot be written whole is not left behind half-made.
  struct Discard {
    const std::string& file;
    bool keep = false;
    ~Discard() {
      if (!keep) plat::DeleteFile(file);
    }
  } discard{file};
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string where = Where(source, lines[i].first);
    const auto cells = Cells(lines[i].second);
    if (cells.size() > fields.size()) throw EInput(where + ": more cells than fields");
    const int row = table.AppendRow();
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c].empty()) continue;
      try {
        table.SetText(row, int(c), Converted(cells[c], false, where));
      } catch (const catalogue::ECatTable& e) {
        throw EInput(where + ": " + plat::AnsiToUtf8(e.what()));
      }
    }
  }
  table.Flush();
  discard.keep = true;
}

void WriteLinkList(const fs::path& source, const std::string& file) {
  std::string text;
  for (const auto& [n, line] : Lines(source)) {
    const auto cells = Cells(line);
    if (cells.size() != 3 || cells[0].empty() || cells[0].size() > 8 || cells[1].size() > 8)
      throw EInput(Where(source, n) + ": not NAME<TAB>CODE<TAB>DESCRIPTION with names of at most 8 characters");
    char head[20];
    std::snprintf(head, sizeof head, "%-8s %-8s ", cells[0].c_str(), cells[1].c_str());
    text += Converted(head, true, Where(source, n)) + Converted(cells[2], true, Where(source, n)) + "\r\n";
  }
  std::string temp;
  plat::FileHandle h = plat::CreateReplacementFile(file, &temp);
  if (h == plat::kInvalidHandle) throw EInput(file + ": cannot be written");
  uint32_t done = 0;
  const bool written = plat::WriteFile(h, text.data(), uint32_t(text.size()), &done) && done == text.size() &&
                       plat::FlushFileBuffers(h);
  plat::CloseHandle(h);
  if (!written || !plat::MoveFile(temp, file, true)) {
    plat::DeleteFile(temp);
    throw EInput(file + ": cannot be written");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: catalogue_data SOURCE_FOLDER TABLE_FOLDER LINK_LIST_FILE\n");
    return 2;
  }
  const fs::path source = argv[1];
  std::string folder = argv[2];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  try {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<fs::path> tables;
    for (const auto& e : fs::directory_iterator(source))
      if (e.path().extension() == ".tsv" && e.path().stem() != "DBLINKY") tables.push_back(e.path());
    std::sort(tables.begin(), tables.end());
    if (tables.empty()) throw EInput(source.string() + ": no tables");
    for (const auto& t : tables) WriteTable(t, folder);
    WriteLinkList(source / "DBLINKY.tsv", argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "catalogue_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
