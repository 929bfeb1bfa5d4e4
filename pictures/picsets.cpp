// Picture description files, photo settings files and point table files.

#include "pictures/picsets.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "kernel/base/fileio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/strings.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "pictures/picfile.h"
#include "pictures/picmsgs.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// Writes and reads back the line-based text files of picture sets, photo settings and point
// tables. The writers send their lines through TTextOut, which remembers a failed write until
// Close reports it. Lengths are divided by the unit factor on writing and multiplied by it on
// reading, as an optional first line names the unit. ReadPictureSet fills the slots one after the
// other, stores each complete one in the drawing, then loads the photo settings the set names and
// empties the slots left over. PhotoSettings, PhotoTables and FileUnitType each hand out one
// shared object.
constexpr unsigned char kUnitTag = 21;
constexpr int kPathPhotoSettings = 20;

std::string Msg(int n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}

// One text file written line by line; false once a write failed.
class TTextOut {
 public:
  explicit TTextOut(const std::string& name) { ok_ = FileCtlCreate(f_, name, true) == 0; }
  ~TTextOut() { Close(); }
  bool Open() const { return ok_; }
  // Once ok_ is false nothing more is written, so a caller needs to test only Open and the result
  // of Close.
  void Line(const std::string& s) {
    Str255 t(s);
    if (ok_) ok_ = FileCtlWriteLine(f_, t, t.len()) == 0;
  }
  // Tag and reals separated by blanks.
  void Reals(const std::string& tag, std::initializer_list<double> v) {
    Str255 t(tag);
    if (ok_) ok_ = FileCtlWriteStr(f_, t, t.len()) == 0;
    // The tag brings its own blank ("W "), so blanks go only between the values; with an empty tag
    // the line holds the bare number.
    bool first = true;
    for (double d : v) {
      if (!first && ok_) ok_ = FileCtlWriteChar(f_, ' ') == 0;
      first = false;
      if (ok_) ok_ = FileCtlWriteDouble(f_, d) == 0;
    }
    if (ok_) ok_ = FileCtlWriteLn(f_) == 0;
  }
  bool Close() {
    // The destructor calls Close again after an explicit Close; the flag keeps the file from being
    // closed twice and hands back the first result.
    if (closed_) return ok_;
    closed_ = true;
    const bool was = ok_;
    // FileCtlClose stands first in the condition so that the file is closed even after a failed
    // write.
    ok_ = FileCtlClose(f_) == 0 && was;
    return ok_;
  }

 private:
  FileCtl f_;
  bool ok_ = false, closed_ = false;
};

// Gives exactly n values, 0 for those the text does not hold. With n = 3, "1 abc 3" becomes 1, 0,
// 3, because a bad word uses up its place, and "7" becomes 7, 0, 0.
std::vector<double> Numbers(std::string_view s, size_t n) {
  std::vector<double> out(n, 0.0);
  std::string text(s);
  const char* p = text.c_str();
  for (size_t i = 0; i < n; ++i) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    char* end = nullptr;
    const double v = plat::NumStrtod(p, &end);
    if (end == p) {  // a word that is no number counts as 0
      while (*p && *p != ' ') ++p;
      continue;
    }
    out[i] = v;
    p = end;
  }
  return out;
}

std::string Upper(std::string s) {
  s = plat::UpperText(plat::kAsciiCase, s);
  return s;
}

// Cuts blanks and carriage returns at the right end only; leading blanks stay.
std::string Trim(std::string s) {
  s.resize(plat::TrimTextRightOf(s, " \r").size());
  return s;
}

// The factor and unit line of files written now.
double WriteFactor(std::string& unitLine) {
  unitLine.clear();
  if (FileUnitType() < 0) return 1.0;
  // A shortened name is enough, since UnitFactorByName accepts the start of a unit's name.
  unitLine = std::string(1, char(kUnitTag)) + " " + UnitName(FileUnitType()).substr(0, 8);
  // With a factor of 32, a length of 64 is written as 2 and read back as 2 * 32 = 64.
  return 1.0 / UnitFactor(FileUnitType());
}

std::string SettingsPath(const std::string& name) {
  Str255 folder;
  GetPath(kPathPhotoSettings, folder);
  return folder.str() + name + Msg(kMsgPhotoSettingsExt);
}

}  // namespace

TPhotoSettings& PhotoSettings() {
  static TPhotoSettings s;
  return s;
}

TPhotoTables& PhotoTables() {
  static TPhotoTables t;
  return t;
}

// Callers change the type through the reference; it then holds for each picture set and point
// table written later.
int16_t& FileUnitType() {
  static int16_t type = -1;
  return type;
}

double UnitFactor(int type) {
  static const double kFactors[] = {0.5,  0.32,          384,           1259.84251969, 32,           32,
                                    12.5984251969, 1.25984251969, 1259.84251969, 1259.84251969, 1.25984251969};
  return type >= 0 && type <= 10 ? kFactors[type] : 1.0;
}

std::string UnitName(int type) {
  // Types 7 and 10 share message 2790 and also the same factor, so a search by name that stops at
  // type 7 gives the right factor for type 10 too.
  static const int kNames[] = {2783, 2784, 2785, 2786, 2787, 2788, 2789, 2790, 2791, 2792, 2790};
  return type >= 0 && type <= 10 ? Msg(kNames[type]) : std::string();
}

double UnitFactorByName(const std::string& name) {
  // An empty text would match the start of any name, so it skips the search and takes the
  // fallback.
  const std::string want = Upper(Trim(name));
  if (!want.empty())
    for (int type = 0; type <= 10; ++type)
      if (Upper(UnitName(type)).rfind(want, 0) == 0) return UnitFactor(type);
  return UnitFactor(9);
}

bool WritePictureSet(const PictureSlots& t, const std::string& file) {
  TTextOut out(file);
  if (!out.Open()) return false;
  std::string unit;
  const double k = WriteFactor(unit);
  if (!unit.empty()) out.Line(unit);
  for (const PictureSlot& s : t.slot) {
    // Slot numbers are not written, so gaps close up: used slots 1 and 3 come back as slots 1 and
    // 2.
    if (!s.used) continue;
    out.Line(std::string(s.ownPalette ? "*P" : "* ") + s.fileName.str());
    out.Line(std::string("D ") + (s.transparent ? "T" : " ") + " " + (s.invert ? "I" : " "));
    out.Line("G ");
    out.Reals("W ", {s.lowerLeft.x * k, s.lowerLeft.y * k, s.lowerLeft.z * k, s.upperRight.x * k,
                     s.upperRight.y * k, s.upperRight.z * k});
    if (s.standpointGiven) out.Reals("S ", {s.standpoint.x * k, s.standpoint.y * k, s.standpoint.z * k});
    for (int i = 0; i < s.controlCount && i < kMaxControlPoints; ++i) {
      const TControlPoint& c = s.control[i];
      out.Reals("P ", {c.picture.x * k, c.picture.y * k, c.picture.z * k, c.world.x * k, c.world.y * k,
                       c.world.z * k});
    }
    // Only the fourth value is scaled, as in the reader; the first three go out as they are.
    if (s.planeGiven) out.Reals("E ", {s.planeValues[0], s.planeValues[1], s.planeValues[2], s.planeValues[3] * k});
  }
  // An empty name is replaced in the shared settings as well. The line below only names the
  // settings file; its contents are not written here.
  TPhotoSettings& ps = PhotoSettings();
  if (ps.name.empty()) ps.name = Msg(kMsgPhotoDefaultName).substr(0, 8);
  out.Line("+ " + SettingsPath(ps.name.str()));
  return out.Close();
}

bool ReadPictureSet(PictureSlots& t, const std::string& file, std::string* missing) {
  FileCtl f;
  if (FileCtlOpen(f, Str255(file), true, 0) != 0) return false;
  std::string names;
  // Cleared first and set again by finish, so a set without one complete picture leaves it at 0,
  // and PictureSlotsExtents then passes over the slots.
  PictureState().picturesShown = 0;
  double k = 1.0;
  int cur = 0, count = 0;
  std::string settings;
  bool changed = false;
  // Completes the picture read so far; called at each "*" line and once more after the last line,
  // as no end mark follows a picture. Before the first picture cur is 0, which is no slot number.
  auto finish = [&] {
    PictureSlot* s = t.At(cur);
    if (!s) return;
    // A file that exists gives 3, "G" gives 1 and "W" gives 2, together 6; with the file missing
    // the same lines reach only 3.
    if (count != 6) {
      // Not complete: the slot stays empty, in the drawing too.
      s->bitmap.reset();
      DeletePictureSlotAttributes(t, cur);
      changed = true;
      return;
    }
    s->used = true;
    s->bitmap.reset();
    // A POF picture gets no bitmap here, yet its slot counts as used.
    if (!IsPofName(s->fileName.str())) s->bitmap = LoadImageFile(s->fileName.str());
    StorePictureSlot(t, cur);
    PictureState().picturesShown = 1;
    changed = true;
  };
  bool firstLine = true;
  while (!FileCtlEof(f)) {
    // The written reader takes lines of up to 128 characters, but the
    // writer puts a picture's whole name (up to 255 characters) on its
    // line: a longer line was cut, the picture's name with it, and the set
    // just written came back without that picture. Lines are read as long
    // as a name the slot holds.
    Str255 line;
    if (FileCtlReadLine(f, line, Str255::cap, Str255::cap) != 0) break;
    const std::string l = line.str();
    // A unit line is recognised only at the very start; k then applies to the lengths on the lines
    // after it.
    if (firstLine && !l.empty() && static_cast<unsigned char>(l[0]) == kUnitTag) {
      k = UnitFactorByName(l.size() > 2 ? l.substr(2, 10) : std::string());
      firstLine = false;
      continue;
    }
    firstLine = false;
    if (l.empty()) continue;
    const std::string value = l.size() > 2 ? l.substr(2) : std::string();
    PictureSlot* s = t.At(cur);
    switch (l[0]) {
      case '*': {
        finish();
        ++cur;
        count = 0;
        s = t.At(cur);
        // Past the last slot the picture is passed over: its other lines find no slot either,
        // while cur goes on counting.
        if (!s) break;
        s->controlCount = 0;
        // The slot counts as used again only when finish has found the picture complete.
        s->used = false;
        s->fileName = Trim(value);
        if (plat::FileExists(s->fileName.str())) {
          count += 3;
        } else {
          names += (names.empty() ? "" : ", ") + s->fileName.str();
        }
        s->ownPalette = l.size() > 1 && (l[1] == 'P' || l[1] == 'p');
        break;
      }
      case 'D':
        if (s) {
          s->transparent = l.size() > 2 && (l[2] == 'T' || l[2] == 't');
          s->invert = l.size() > 4 && (l[4] == 'I' || l[4] == 'i');
        }
        break;
      case 'G':
        if (s) count += 1;
        break;
      case 'W':
        if (s) {
          const auto v = Numbers(value, 6);
          s->lowerLeft = TVec3{float(v[0] * k), float(v[1] * k), float(v[2] * k)};
          s->upperRight = TVec3{float(v[3] * k), float(v[4] * k), float(v[5] * k)};
          count += 2;
        }
        break;
      case 'S':
        if (s) {
          const auto v = Numbers(value, 3);
          s->standpoint = TVec3{float(v[0] * k), float(v[1] * k), float(v[2] * k)};
          s->standpointGiven = true;
        }
        break;
      case 'P':
        // Points beyond kMaxControlPoints are dropped, which keeps the index inside the array.
        if (s && s->controlCount < kMaxControlPoints) {
          const auto v = Numbers(value, 6);
          TControlPoint& c = s->control[s->controlCount++];
          c.picture = TVec3{float(v[0] * k), float(v[1] * k), float(v[2] * k)};
          c.world = TVec3{float(v[3] * k), float(v[4] * k), float(v[5] * k)};
        }
        break;
      case 'E':
        if (s) {
          const auto v = Numbers(value, 4);
          for (int i = 0; i < 3; ++i) s->planeValues[i] = float(v[size_t(i)]);
          s->planeValues[3] = float(v[3] * k);
          s->planeGiven = true;
        }
        break;
      case '+':
        settings = Trim(value);
        break;
      default:
        break;
    }
  }
  finish();
  FileCtlClose(f);
  // A set without a "+" line, or with a settings file that cannot be read, gets the default
  // settings.
  if (settings.empty() || !ReadPhotoSettingsFile(settings, PhotoSettings())) LoadDefaultPhotoSettings();
  // Slots the file did not reach are emptied: after two pictures, slot 3 and those above it lose
  // their bitmap and attributes. They ask for a redraw only if they were in use.
  for (int n = cur + 1; n <= kPictureSlots; ++n) {
    PictureSlot* s = t.At(n);
    if (s->used) changed = true;
    s->used = false;
    s->bitmap.reset();
    DeletePictureSlotAttributes(t, n);
  }
  if (!names.empty()) {
    // The info line gets the names converted by AnsiToOemStr, while *missing gets them
    // unconverted.
    std::string oem;
    AnsiToOemStr(names, oem);
    ShowInfoText(Str255(oem + Msg(kMsgPicturesMissing)));
  }
  if (missing) *missing = names;
  if (changed) RequestRedraw(kRedrawWindow);
  return true;
}

// The values are gathered in a local array and copied to s only after all four lines matched their
// keys, so a false result leaves the previous settings whole.
bool ReadPhotoSettingsFile(const std::string& file, TPhotoSettings& s) {
  FileCtl f;
  if (FileCtlOpen(f, Str255(file), true, 0) != 0) return false;
  const std::string keys = Msg(kMsgPhotoSettingsKeys);
  int read = 0;
  int16_t values[4];
  for (int i = 0; i < 4; ++i) {
    values[i] = 1;
    ShortStr<80> line;
    if (FileCtlReadLine(f, line, 80, 80) != 0) break;
    const std::string l = line.str();
    // Line i must begin with the key pair at 2 * i, so the order of lines matters: the third line
    // (i = 2) is compared with key characters 4 and 5, and its number is read from index 3 on.
    if (l.size() >= 3 && keys.size() >= size_t(2 * i + 2) && l.compare(0, 2, keys, size_t(2 * i), 2) == 0) {
      values[i] = int16_t(std::atoi(l.c_str() + 3));
      ++read;
    }
  }
  FileCtlClose(f);
  if (read != 4) return false;
  std::memcpy(s.value, values, sizeof values);
  // The settings are named after the file without folder and extension: "set/VIEW.X" gives "VIEW".
  size_t slash = file.find_last_of("/\\");
  std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
  base = base.substr(0, base.find('.'));
  s.name = base.substr(0, 8);
  s.valid = true;
  return true;
}

bool WritePhotoSettingsFile(const std::string& file, TPhotoSettings& s) {
  TTextOut out(file);
  if (!out.Open()) return false;
  // The added blanks keep substr from throwing when the message is short: the last pair starts at
  // 6, and at least 8 characters are there.
  const std::string keys = Msg(kMsgPhotoSettingsKeys) + std::string(8, ' ');
  for (int i = 0; i < 4; ++i) out.Line(keys.substr(size_t(2 * i), 2) + " " + std::to_string(s.value[i]));
  // The name in s changes only once the file has been written and closed without error.
  if (!out.Close()) return false;
  size_t slash = file.find_last_of("/\\");
  std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
  s.name = base.substr(0, base.find('.')).substr(0, 8);
  return true;
}

void LoadDefaultPhotoSettings() {
  TPhotoSettings& s = PhotoSettings();
  // The default name is set before the read and stays when the file cannot be used; the four
  // values then become 1, and the settings are valid either way.
  s.name = Msg(kMsgPhotoDefaultName).substr(0, 8);
  if (ReadPhotoSettingsFile(SettingsPath(s.name.str()), s)) return;
  for (int16_t& v : s.value) v = 1;
  s.valid = true;
}

// Gives both tables their full size with counts of 0. When memory runs out it returns before the
// photo settings and the shown mask are touched.
bool PhotoTablesAlloc() {
  TPhotoTables& t = PhotoTables();
  t.standpointCount = t.controlCount = 0;
  try {
    t.standpoints.assign(kStandpointTableSize, PointTableItem{});
    t.controls.assign(kControlPointTableSize, PointTableItem{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  PhotoSettings() = TPhotoSettings{};
  LoadDefaultPhotoSettings();
  PictureState().shownMask = 0;
  return true;
}

bool WritePointTable(const std::string& file, int count, const std::vector<PointTableItem>& table) {
  TTextOut out(file);
  if (!out.Open()) return false;
  std::string unit;
  const double k = WriteFactor(unit);
  if (!unit.empty()) out.Line(unit);
  // Ends at the smaller of count and the table's size, so a count that is too large does not read
  // past the table.
  for (int i = 0; i < count && size_t(i) < table.size(); ++i) {
    const PointTableItem& e = table[size_t(i)];
    out.Line(e.name.str());
    // Cut to the 60 characters that ReadPointTable asks for on this line.
    out.Line(e.text.str().substr(0, 60));
    out.Reals("", {e.x * k});
    out.Reals("", {e.y * k});
    out.Reals("", {e.z * k});
  }
  return out.Close();
}

bool ReadPointTable(const std::string& file, int max, int16_t& count, std::vector<PointTableItem>& table) {
  FileCtl f;
  if (FileCtlOpen(f, Str255(file), true, 0) != 0) return false;
  count = 0;
  // The table is enlarged but not shortened or cleared, so entries from count on may still hold
  // earlier data.
  if (table.size() < size_t(max)) table.resize(size_t(max));
  double k = 1.0;
  ShortStr<80> first;
  // The first line is read ahead to see whether it names a unit. If not, it is already the first
  // entry's name and has to be used as such; reading another line instead would shift each
  // following field by one.
  bool haveName = false;
  if (FileCtlReadLine(f, first, 80, 80) == 0) {
    const std::string l = first.str();
    if (!l.empty() && static_cast<unsigned char>(l[0]) == kUnitTag)
      k = UnitFactorByName(l.size() > 2 ? l.substr(2, 10) : std::string());
    else
      haveName = true;
  }
  while (count < max) {
    ShortStr<80> name, text, num;
    if (haveName) {
      name = first.str().substr(0, 8);
      haveName = false;
    } else {
      if (FileCtlEof(f) || FileCtlReadLine(f, name, 8, 80) != 0) break;
    }
    bool ok = FileCtlReadLine(f, text, 60, 80) == 0;
    double v[3] = {};
    for (int i = 0; i < 3 && ok; ++i) {
      ok = !FileCtlEof(f) && FileCtlReadLine(f, num, 80, 80) == 0;
      if (ok) v[i] = Numbers(num.view(), 1)[0] * k;
    }
    if (!ok) break;  // a cut last entry is dropped
    PointTableItem& e = table[size_t(count++)];
    e.name = name.view();
    e.text = text.view();
    e.x = float(v[0]), e.y = float(v[1]), e.z = float(v[2]);
  }
  FileCtlClose(f);
  return true;
}
