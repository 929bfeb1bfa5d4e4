// catalogue_sample: writes a small element catalogue for trying the
// catalogue browser from the program: the item tables of walls, windows,
// doors and both jamb kinds, the details table, and the database-link list
// file that names one link per catalogue kind and, last, the link of an
// element's running number ("CISLO", of no catalogue kind), whose table
// "CISLA" holds two numbers, one described with the Czech test text.
//
//   catalogue_sample TABLE_FOLDER LINK_LIST_FILE [SYMBOL_FOLDER]
//
// With a symbol folder, the Czech window gets its 3D symbol there
// ("ZAK/F/CZ1.SM6", an empty one) and beside it its 3D object, a box
// ("CZ1.x3k"), for the browser's 3D preview.
//
// The window table holds, besides a plain window and a separator line, the
// element "CZ1" named with the Czech test text; the link list's lines carry
// Czech descriptions. The tables' texts go through the table class (which
// stores the tables' OEM code page); the link list is written in the OEM
// code page too, as the program shows its lines. Exit 0 when every file was written whole, 1
// with the failing file named otherwise; existing files are replaced.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "tools/catalogue_sample/sample_box.h"
#include "tools/catalogue_sample/sample_layouts.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

void WriteTable(const std::string& folder, const std::string& name,
                const std::vector<catalogue::TCatFieldDef>& fields, const Rows& rows) {
  auto t = catalogue::TCatTable::Create(folder + name + ".DBF", fields, true);
  for (const auto& r : rows) {
    const int row = t.AppendRow();
    for (size_t i = 0; i < r.size(); ++i) t.SetText(row, int(i), plat::Utf8ToAnsi(r[i]));
  }
  t.Flush();
}

// Link list lines: name in columns 1-8, code in 10-17, the description after.
bool WriteLinkList(const std::string& file) {
  const char* const links[][3] = {{"STENY", "STENY", "Stěny"},
                                  {"OKNA", "OKNA", "Okna "},
                                  {"DVERE", "DVERE", "Dveře"},
                                  {"OKNAPUD", "OKNAPUD", "Ostění pro okna"},
                                  {"DVEREPUD", "DVEREPUD", "Ostění pro dveře"},
                                  {"CISLO", "CISLA", "Čísla prvků"}};
  std::string text;
  for (const auto& l : links) {
    char line[40];
    std::snprintf(line, sizeof line, "%-8s %-8s ", l[0], l[1]);
    std::string description = l[2];
    if (std::string(l[0]) == "OKNA") description += kCzech;
    text += line + plat::Utf8ToOem(description) + "\r\n";
  }
  std::string temp;
  plat::FileHandle h = plat::CreateReplacementFile(file, &temp);
  if (h == plat::kInvalidHandle) return false;
  uint32_t done = 0;
  const bool written = plat::WriteFile(h, text.data(), uint32_t(text.size()), &done) &&
                       done == text.size() && plat::FlushFileBuffers(h);
  plat::CloseHandle(h);
  if (!written || !plat::MoveFile(temp, file, true)) {
    plat::DeleteFile(temp);
    return false;
  }
  return true;
}

// The Czech window's 3D symbol and a box as its 3D object.
bool WriteSymbol(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  for (const char* d : {"ZAK/", "F/"}) {
    folder += d;
    if (!plat::DirectoryExists(folder) && !plat::CreateDirectory(folder)) return false;
  }
  plat::FileHandle h =
      plat::CreateFile(folder + "CZ1.SM6", plat::kAccessReadWrite, plat::kShareNone, plat::Disposition::CreateAlways);
  if (h == plat::kInvalidHandle) return false;
  plat::CloseHandle(h);
  return catalogue::WriteBoxObject(folder + "CZ1.x3k", plat::Utf8ToAnsi(kCzech), 1.2f, 0.2f, 1.5f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: catalogue_sample TABLE_FOLDER LINK_LIST_FILE [SYMBOL_FOLDER]\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  using namespace catalogue;
  try {
    WriteTable(folder, "OKNA", OpeningTableFields(),
               {{"F3", "Okno dvoukřídlé", "f", "", "0.9", "1.2"},
                {"F2", "----- okna -----", "", "", "0", "0"},
                {"CZ1", kCzech, "F", "", "1.2", "1.5", "SYM\\ZAK\\F\\CZ1", "", "", "", "Okno se jménem s||háčky"}});
    WriteTable(folder, "DVERE", OpeningTableFields(), {{"D1", "Dveře", "df", "", "0.8", "1.97"}});
    WriteTable(folder, "STENY", WallTableFields(),
               {{"Z30", "Zeď 30", "F", "at", "", "0.3"}, {"Z15", "Příčka", "", "in", "", "0.15"}});
    WriteTable(folder, "OPUD", JambTableFields(), {{"J1", "Ostění okna", "0.12", "0.05"}});
    WriteTable(folder, "DPUD", JambTableFields(), {{"K1", "Ostění dveří", "0.1", "0.04"}});
    WriteTable(folder, "DETAILY", DetailsTableFields(), {DetailsRow("1:50", 0), DetailsRow("1:100", 1)});
    WriteTable(folder, "CISLA", {{"CISLO", 'C', 16}, {"POPIS", 'C', 60}}, {{"N1", "Číslo jedna"}, {"N2", kCzech}});
  } catch (const ECatTable& e) {
    std::fprintf(stderr, "catalogue_sample: %s\n", e.what());
    return 1;
  }
  if (argc == 4 && !WriteSymbol(argv[3])) {
    std::fprintf(stderr, "catalogue_sample: the window's symbol could not be written into %s\n", argv[3]);
    return 1;
  }
  if (!WriteLinkList(argv[2])) {
    std::fprintf(stderr, "catalogue_sample: the link list %s could not be written\n", argv[2]);
    return 1;
  }
  return 0;
}
