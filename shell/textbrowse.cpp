// The text file browser and editor.

#include "shell/textbrowse.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text/trim.h"
#include "shell/crtio.h"
#include "shell/crtlist.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "platform/text/stringlist.h"

namespace {

// Shows a text file in a character window where the user can pick, change, insert or delete a
// line. BrowseTextFile opens a TTextBrowser, which reads the whole file into data_, splits it into
// lines_ and writes an index file beside it. Run then reads keys until Enter, Escape or a key of
// 0, and Key moves the selection or starts an edit before it redraws. An edit builds a complete
// new text, and Store replaces data_ and rebuilds lines_ only after that text has been written,
// because the lines are offsets into data_.
constexpr int16_t kMsgStatus = 2080, kMsgSaveKey = 1943, kMsgBack = 1948;
constexpr int16_t kMsgLineTooLong = 2081, kMsgSaveFailed = 2082;
constexpr int kPageLines = 21;

TTextFileStore gStore = nullptr;
// Both the text and its index are written through here; without an installed store the platform's
// atomic write is used.
bool StoreFile(const std::string& name, std::string_view data) {
  return gStore ? gStore(name, data) : plat::WriteFileAtomic(name, data);
}

// Offsets into the file text. end - start - textLen is the number of end characters: 2 for CR LF,
// 0 for a last line that just stops.
struct TLine {
  int32_t start, textLen, end;  // end: just after the line's end characters
};

// Splits the file into lines: a line ends with LF (a CR before it belongs
// to the end) or at the end of the file.
std::vector<TLine> Lines(const std::string& d) {
  // "ab\r\ncd" gives {0, 2, 4} and {4, 2, 6}. An empty file has no lines, and a final LF does not
  // open another one.
  std::vector<TLine> out;
  size_t p = 0;
  while (p < d.size()) {
    const size_t lf = d.find('\n', p);
    const size_t stop = lf == std::string::npos ? d.size() : lf;
    size_t len = stop - p;
    // The length test keeps an empty line from looking at a character before its own start.
    if (len && d[stop - 1] == '\r') --len;
    const size_t end = lf == std::string::npos ? d.size() : lf + 1;
    out.push_back({int32_t(p), int32_t(len), int32_t(end)});
    p = end;
  }
  return out;
}

// Lowest byte first: 300 in two bytes is 2C 01.
void PutLe(std::string& s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
}

void ShowMessage(int16_t n) {
  Str255 t;
  GetMsgText(n, t, 255);
  // A text of 20 characters gives w 24 and a box from column 28 to 52.
  const int16_t w = int16_t(std::min<int>(t[0] + 4, 78));
  TCrtWinRec win;
  CrtWinInit(win, int16_t(40 - w / 2), 11, int16_t(40 - w / 2 + w), 13, ShortStr<1>(""), 8, false, 0);
  CrtWinOpen(win, false);
  CrtWinWrite(win, 2, 1, t);
  // Only Escape or a key of 0 closes the box.
  for (int16_t k = CrtReadKey(); k != 27 && k != 0; k = CrtReadKey()) {
  }
  CrtWinClose(win);
}

void StatusMsgs(std::initializer_list<int16_t> ns) {
  Str255 t;
  for (int16_t n : ns) MsgAdd(t, 255, n);
  CrtStatusLine(t);
}

class TTextBrowser {
 public:
  explicit TTextBrowser(std::string name) : name_(std::move(name)), idx_(TextIndexName(name_)) {}

  // Reads and indexes the file; false when it cannot be.
  bool Open(bool& tooLong) {
    tooLong = false;
    if (!plat::ReadWholeFile(name_, &data_)) return false;
    return Index(tooLong);
  }

  // On entry text may name a line to start on, compared with the whole line. Enter puts the
  // selected line into text; leaving by Escape keeps text as it was. The result is 0 either way.
  int16_t Run(PStr text, int cap) {
    const std::string start = StrStd(text);
    CrtWinInit(win_, 1, 2, 80, 24, ShortStr<80>(name_), 0, false, 0);
    // An empty text would match the first blank line and jump there.
    if (!start.empty())
      for (size_t i = 0; i < lines_.size(); ++i)
        if (LineText(int32_t(i)) == start) {
          Show(int32_t(i));
          break;
        }
    CrtWinOpen(win_, true);
    StatusMsgs({kMsgStatus});
    Draw();
    for (;;) {
      const int16_t key = CrtReadKey();
      if (key == 0 || key == 27) break;
      if (key == 13) {
        // An empty file has no line to return, so Enter is ignored.
        if (lines_.empty()) continue;
        std::string t = LineText(Selected()).substr(0, 15);
        // Callers get 15 characters, cut or filled with blanks: "AB" comes back with 13 blanks.
        t.resize(15, ' ');
        StrFromView(text, cap, t);
        break;
      }
      Key(key);
    }
    CrtWinClose(win_);
    return 0;
  }

 private:
  int32_t Count() const { return int32_t(lines_.size()); }
  int32_t Selected() const { return first_ + sel_; }
  int32_t PageCount() const { return std::min<int32_t>(kPageLines, Count() - first_); }
  std::string LineText(int32_t i) const {
    const TLine& l = lines_[size_t(i)];
    return data_.substr(size_t(l.start), size_t(l.textLen));
  }

  bool Index(bool& tooLong) {
    BusyMarkNest(true);
    lines_ = Lines(data_);
    int longest = 0;
    std::string idx;
    for (const TLine& l : lines_) {
      BusyMarkSpin();
      longest = std::max<int>(longest, l.textLen);
    }
    // Closed before the length check, so the early return leaves no busy mark nested.
    BusyMarkNest(false);
    if (longest > kTextLineMax) {
      tooLong = true;
      return false;
    }
    // Narrowed only after the limit check, which also keeps an index from being written for a file
    // with an overlong line.
    width_ = int16_t(longest + 2);
    // The index is the width in two bytes, then the end offset of each line in four. For
    // "ab\r\ncd" that is 4, 4, 6.
    PutLe(idx, uint32_t(width_), 2);
    for (const TLine& l : lines_) PutLe(idx, uint32_t(l.end), 4);
    return StoreFile(idx_, idx);
  }

  // Puts line i on the page, selected.
  void Show(int32_t i) {
    first_ = std::max<int32_t>(0, std::min<int32_t>(i, Count() - kPageLines));
    sel_ = int16_t(i - first_);
  }

  void Draw() {
    CrtSetColorScheme(win_.scheme);
    for (int16_t r = 0; r < kPageLines; ++r) {
      std::string row(78, ' ');
      const int32_t i = first_ + r;
      if (i < Count()) {
        const std::string t = LineText(i);
        // The test comes first because substr throws when the offset lies beyond the end; such a
        // row stays blank.
        if (size_t(colOff_) < t.size()) row.replace(0, std::min<size_t>(78, t.size() - colOff_), t.substr(colOff_, 78));
      }
      for (int16_t c = 0; c < 78; ++c) CrtWinPutChar(win_, int16_t(c + 1), int16_t(r + 1), uint8_t(row[size_t(c)]));
    }
    if (Count()) CrtListPaintRow(win_, int16_t(sel_ + 1), 78, 6);
    TCrtListBars b;
    b.rowsAbove = first_;
    b.count = Count();
    b.full = Count() > kPageLines;
    b.viewRows = 20;
    b.colsLeft = colOff_;
    b.totalCols = width_;
    b.viewWidth = 78;
    CrtListDrawBars(win_, b);
  }

  void Move(int32_t by) {
    // std::clamp needs a lower bound no greater than the upper, and an empty file would give 0 and
    // -1.
    if (!Count()) return;
    // The page scrolls just far enough: from first_ 0 and sel_ 20, one step down gives first_ 1
    // and sel_ 20.
    const int32_t target = std::clamp<int32_t>(Selected() + by, 0, Count() - 1);
    if (target < first_) first_ = target;
    else if (target >= first_ + kPageLines) first_ = target - kPageLines + 1;
    sel_ = int16_t(target - first_);
  }

  void Key(int16_t key) {
    // A case that breaks is followed by a redraw; one that returns leaves the window as it is.
    switch (key) {
      case kKeyUp: Move(-1); break;
      case kKeyDown: Move(1); break;
      case kKeyPgUp: Move(-20); break;
      case kKeyPgDn: Move(20); break;
      case 388:
        if (first_ == 0) return;
        first_ = 0, sel_ = 0, colOff_ = 0;
        break;
      case 374:
        if (first_ + kPageLines >= Count()) return;
        first_ = std::max<int32_t>(0, Count() - kPageLines);
        sel_ = int16_t(Count() - 1 - first_);
        colOff_ = 0;
        break;
      case kKeyLeft: colOff_ = std::max(0, colOff_ - 1); break;
      case kKeyRight: colOff_ = std::min<int>(width_, colOff_ + 1); break;
      case kKeyHome: colOff_ = 0; break;
      case kKeyEnd: {
        if (!Count()) return;
        const std::string t = LineText(Selected());
        // Stops when only blanks, or nothing, lie right of the offset.
        if (size_t(colOff_) >= t.size() || plat::TrimTextLeftOf(std::string_view(t).substr(size_t(colOff_)), " ").empty()) return;
        colOff_ = int(t.size()) - colOff_ - 1;
        break;
      }
      case 8: EditLine(); break;
      case kKeyIns: InsertLine(); break;
      case kKeyDel: DeleteLine(); break;
      case 422: CrtScreenCopy(); return;
      default: return;
    }
    Draw();
  }

  // The allowed characters of a line: letters, digits, blanks and signs.
  static void Allowed(PStr a) {
    GetMsgText(2362, a, 255);
    MsgAdd(a, 255, 2363);
    MsgAdd(a, 255, 2098);
    // The blank is added only if the message texts have not supplied one.
    if (!std::memchr(a + 1, ' ', a[0])) MsgAddChar(a, 255, ' ');
  }

  // Writes the new contents through a replacement file; on failure the old
  // file and the old lines stay and the user is told.
  bool Store(const std::string& next) {
    if (!StoreFile(name_, next)) {
      ShowMessage(kMsgSaveFailed);
      return false;
    }
    // From here until Index returns, lines_ still describes the old text.
    data_ = next;
    bool tooLong = false;
    Index(tooLong);
    return true;
  }

  void EditLine() {
    if (!Count()) return;
    const TLine l = lines_[size_t(Selected())];
    const int16_t w = int16_t(std::min<int>(width_, 76));
    TCrtWinRec ew;
    CrtWinInit(ew, int16_t(39 - w / 2), 11, int16_t(39 - w / 2 + w + 1), 13, ShortStr<12>("Editieren"), 0, false, 0);
    CrtWinOpen(ew, true);
    StatusMsgs({kMsgSaveKey, kMsgBack});
    ShortStr<255> t(LineText(Selected())), allowed;
    Allowed(allowed);
    TCrtEditField f;
    CrtFieldInit(f, ew, 1, int16_t(w + 1), 1, t, allowed, 1, 1, int16_t(l.textLen));
    int16_t key;
    do key = CrtEditField(f);
    while (key != kKeyF10 && key != 27);
    CrtWinClose(ew);
    StatusMsgs({kMsgStatus});
    if (key != kKeyF10) return;
    std::string line = t.str();
    // The line keeps its length, so the offsets of the others stay valid: "abcd" changed to "xy"
    // is stored as "xy" and two blanks.
    line.resize(size_t(l.textLen), ' ');
    std::string next = data_;
    next.replace(size_t(l.start), size_t(l.textLen), line);
    Store(next);
  }

  // The line ending the file uses (CR LF unless its first line ends in LF alone).
  std::string LineEnd() const {
    if (!lines_.empty()) {
      const TLine& l = lines_[0];
      if (l.end - l.start - l.textLen == 1) return "\n";
    }
    return "\r\n";
  }

  void InsertLine() {
    TCrtWinRec iw;
    CrtWinInit(iw, 1, 11, 79, 13, ShortStr<12>("Einf\x81gen"), 0, false, 0);
    CrtWinOpen(iw, true);
    StatusMsgs({kMsgSaveKey, kMsgBack});
    ShortStr<255> t, allowed;
    Allowed(allowed);
    TCrtEditField f;
    CrtFieldInit(f, iw, 1, 77, 1, t, allowed, 1, 1, kTextLineMax);
    int16_t key;
    do key = CrtEditField(f);
    while (key != kKeyF10 && key != 27);
    CrtWinClose(iw);
    StatusMsgs({kMsgStatus});
    if (key != kKeyF10) return;
    // The new line goes in before the selected one. first_ and sel_ do not change, so the
    // selection then stands on the new line.
    const int32_t at = Count() ? lines_[size_t(Selected())].start : int32_t(data_.size());
    std::string next = data_;
    // A last line without its end gets one before a line goes after it.
    if (!Count() && !next.empty() && next.back() != '\n') next += LineEnd();
    next.insert(size_t(at), t.str() + LineEnd());
    Store(next);
  }

  void DeleteLine() {
    if (!Count()) return;
    TCrtWinRec dw;
    CrtWinInit(dw, 30, 11, 50, 13, ShortStr<20>("L\x94schen ?  j/n"), 0, false, 0);
    CrtWinOpen(dw, true);
    int16_t key;
    // Only J or j deletes; N, Escape and a key of 0 leave the file alone.
    do key = CrtReadKey();
    while (key != 'J' && key != 'j' && key != 'N' && key != 'n' && key != 27 && key != 0);
    CrtWinClose(dw);
    if (key != 'J' && key != 'j') return;
    const TLine l = lines_[size_t(Selected())];
    std::string next = data_;
    // Erasing up to end takes the line's end characters along.
    next.erase(size_t(l.start), size_t(l.end - l.start));
    if (!Store(next)) return;
    // After the last line is deleted the selection would point past the end, so it steps back by
    // one.
    if (Selected() >= Count()) Move(-1);
    // Refills the page: with 30 lines and first_ 9, a deletion leaves 29, and Show moves first_ to
    // 8 while the same line stays selected.
    if (first_ > 0 && first_ + kPageLines > Count()) Show(Selected());
  }

  // idx_ must stay declared after name_, since the constructor derives it from the name already
  // moved there.
  std::string name_, idx_, data_;
  std::vector<TLine> lines_;
  int16_t width_ = 2;
  TCrtWinRec win_;
  int32_t first_ = 0;  // 0-based line at the top of the page
  // Row within the page, 0 to 20; the selected line is first_ + sel_.
  int16_t sel_ = 0;
  int colOff_ = 0;
};

}  // namespace

void SetTextFileStore(TTextFileStore store) { gStore = store; }

// Replaces the last three characters of the name: "data/notes.txt" gives "data/notes.IDX".
std::string TextIndexName(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  // Counted without the directory, so a short name such as "data/ab" becomes "data/ab.IDX" and the
  // path is not cut.
  if (fileName.size() - base < 3) return fileName + ".IDX";
  return fileName.substr(0, fileName.size() - 3) + "IDX";
}

// Returns -1 with text untouched when the file cannot be opened; only an overlong line is reported
// in a box.
int16_t BrowseTextFile(PCStr fileName, PStr text, int cap) {
  TTextBrowser b(StrStd(fileName));
  bool tooLong = false;
  if (!b.Open(tooLong)) {
    if (tooLong) ShowMessage(kMsgLineTooLong);
    return -1;
  }
  return b.Run(text, cap);
}
