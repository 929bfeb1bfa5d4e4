// The record browser and the record editor.

#include "shell/tablebrowse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/text/trim.h"
#include "shell/crtio.h"
#include "shell/crtlist.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

// The list is built at its first use, so an opener can be added even while other units are still
// initialising their statics.
std::vector<TBrowseTableOpener>& Openers() {
  static std::vector<TBrowseTableOpener> o;
  return o;
}

std::string Msg(int16_t n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

// These types are shown with at most two decimals and start at "0" in a record that Lookup adds.
// Type 3 shares the character set and the number check, but not the cut of the decimals.
bool IsNumberType(int type) { return type == 5 || type == 6 || type == 8; }

// The characters a field of the type takes.
void AllowedFor(int type, PStr a) {
  a[0] = 0;
  if (type == 2) {
    StrFromView(a, 255, "1234567890.");
  } else if (type == 3 || IsNumberType(type)) {
    // The set only limits the characters typed; whether they form a number is tested by EditField
    // afterwards.
    GetMsgText(2364, a, 255);
  } else {
    GetMsgText(2362, a, 255);
    MsgAdd(a, 255, 2363);
    MsgAdd(a, 255, 2098);
  }
}

// A window with one message until Esc.
void MessageUntilEsc(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::string& text) {
  TCrtWinRec w;
  CrtWinInit(w, x1, y1, x2, y2, ShortStr<1>(""), 8, false, 0);
  CrtWinOpen(w, false);
  // The text starts at column 2 and is cut to stay inside the frame: a window from 15 to 66 takes
  // 49 characters.
  CrtWinWrite(w, 2, 1, ShortStr<80>(text.substr(0, size_t(std::max(0, x2 - x1 - 2)))));
  // A key of 0 ends the wait just as Esc does; Run, RecordWindow and FieldList treat it the same
  // way, so none of them loops on without input.
  for (int16_t k = CrtReadKey(); k != 27 && k != 0; k = CrtReadKey()) {
  }
  CrtWinClose(w);
}

// Gives 0 for an empty message. No key matches that, because RecordWindow never returns 0.
unsigned char FirstUpper(int16_t msg) {
  const std::string t = plat::OemUpper(Msg(msg));
  return t.empty() ? 0 : static_cast<unsigned char>(t[0]);
}

// Codes outside 1..255 pass unchanged. The rest are raised in the OEM code page, as FirstUpper
// does, so accented answer letters compare equal too.
int16_t UpperKey(int16_t key) {
  if (key < 1 || key > 255) return key;
  return plat::CharUpper(plat::OemCodePage(), static_cast<unsigned char>(key));
}

// The record window: every field, name at column 1, value at column 26.
// Ends on Esc or the first letter of messages 2137 or 2138; gives the key.
int16_t RecordWindow(const IBrowseTable& t, const TBrowseRecord& rec, const std::string& title) {
  TCrtWinRec w;
  CrtWinInit(w, 4, 3, 77, 23, ShortStr<80>(title), 0, false, 0);
  CrtWinOpen(w, true);
  const int rows = 19, n = t.FieldCount();
  int top = 0;
  const unsigned char yes = FirstUpper(2137), no = FirstUpper(2138);
  int16_t key = 27;
  for (;;) {
    CrtWinClear(w);
    for (int r = 0; r < rows && top + r < n; ++r) {
      const int f = top + r;
      CrtWinWrite(w, 1, int16_t(r + 1), ShortStr<80>(t.FieldName(f).substr(0, 24)));
      // A record may have fewer values than the table has fields; the rest stay blank. Delete
      // relies on this when it passes an empty record.
      const std::string v = f < int(rec.size()) ? BrowseShownText(t, f, rec[size_t(f)]) : "";
      CrtWinWrite(w, 26, int16_t(r + 1), ShortStr<80>(v.substr(0, 46)));
    }
    key = CrtReadKey();
    if (key == 0) key = 27;
    if (key == 27 || (yes && UpperKey(key) == yes) || (no && UpperKey(key) == no)) break;
    if (key == kKeyUp && top > 0) --top;
    // Scrolling stops when the last field is on the bottom row: with 25 fields top goes no further
    // than 6.
    if (key == kKeyDown && top + rows < n) ++top;
  }
  CrtWinClose(w);
  return key;
}

// A list of the field names; Enter or Esc ends it. Gives the key and the
// highlighted field.
int16_t FieldList(const IBrowseTable& t, const std::string& title, int& field) {
  const int n = std::min(t.FieldCount(), 21);
  TCrtWinRec w;
  CrtWinInit(w, 26, int16_t(12 - n / 2 - 1), 53, int16_t(13 + n / 2 + n % 2), ShortStr<80>(title), 0, false, 0);
  CrtWinOpen(w, true);
  int top = 0, cur = std::clamp(field, 0, std::max(0, t.FieldCount() - 1));
  int16_t key;
  for (;;) {
    // The list moves only as far as needed to keep the highlight visible: with 21 rows, going to
    // field 21 (from 0) makes top 1.
    if (cur < top) top = cur;
    if (cur >= top + n) top = cur - n + 1;
    CrtWinClear(w);
    for (int r = 0; r < n && top + r < t.FieldCount(); ++r)
      CrtWinWrite(w, 1, int16_t(r + 1), ShortStr<26>(t.FieldName(top + r).substr(0, 26)));
    CrtListPaintRow(w, int16_t(cur - top + 1), 26, 6);
    key = CrtReadKey();
    if (key == 0) key = 27;
    if (key == 13 || key == 27) break;
    if (key == kKeyUp && cur > 0) --cur;
    if (key == kKeyDown && cur + 1 < t.FieldCount()) ++cur;
  }
  CrtWinClose(w);
  // The field is handed back after Esc too, so callers must look at the key. Search uses Esc to
  // mean all fields.
  field = cur;
  return key;
}

// A one-line input window; the text is edited until Enter or Esc.
int16_t InputWindow(const std::string& title, PStr text, int16_t maxLen, PCStr allowed) {
  TCrtWinRec w;
  CrtWinInit(w, 5, 11, 76, 13, ShortStr<80>(title), 0, false, 0);
  CrtWinOpen(w, true);
  TCrtEditField f;
  CrtFieldInit(f, w, 1, 70, 1, text, allowed, 1, 1, maxLen);
  int16_t key;
  // Any other key that ends the field editor, such as Tab, just starts it again on the same field.
  do key = CrtEditField(f);
  while (key != 13 && key != 27);
  CrtWinClose(w);
  return key;
}

// ---- The browser ---------------------------------------------------------------------------

class TBrowser {
 public:
  // The browser owns the table from here on. The caller has already opened the index on field key,
  // which the entry numbers depend on.
  TBrowser(std::unique_ptr<IBrowseTable> t, int key, uint16_t flags) : t_(std::move(t)), key_(key), flags_(flags) {}

  // Two columns go to the frame; of the three lines, two go to the frame and one to the row of
  // field names. A window of 80 by 23 leaves 78 columns and 20 records. Must run before Show,
  // which needs viewRows_.
  void SetWindow(const TCrtWinRec& w) {
    win_ = w;
    viewWidth_ = int16_t(CrtWinWidth(win_) - 2);
    viewRows_ = int16_t(CrtWinHeight(win_) - 3);
  }
  void StartAtField(int f) { colsLeft_ = FieldStart(f); }
  IBrowseTable& Table() { return *t_; }
  int32_t Count() const { return t_->EntryCount(); }
  int32_t Position() const { return first_ + sel_; }

  // Puts the entry on the given row as far as the entries after it fill the view.
  void Show(int32_t pos, int row = 0) {
    const int32_t n = Count();
    if (n <= 0) {
      first_ = sel_ = 0;
      return;
    }
    pos = std::clamp<int32_t>(pos, 0, n - 1);
    // The view never starts so late that rows stay empty below while entries lie above. With 30
    // entries and 20 rows, entry 25 asked for on row 0 gives first_ = 10 and sel_ = 15; entry 2
    // asked for on row 5 gives first_ = 0 and sel_ = 2.
    first_ = std::max<int32_t>(0, std::min<int32_t>(pos - row, n - viewRows_));
    sel_ = int16_t(pos - first_);
  }

  // Runs the loop; gives the end key and whether a record is selected.
  int16_t Run(bool fresh) {
    Show(Position(), sel_);
    CrtWinOpen(win_, fresh);
    CrtSetColorScheme(0);
    // Set before Caption, which reads the state back from the table.
    t_->SetNoCheck(flags_ & kBrSupervisor);
    Caption();
    Status();
    Draw();
    int16_t key = 0;
    for (;;) {
      key = CrtReadKey();
      // The end of input ends the loop even when kBrEscEnds is off.
      if (key == 0) {
        key = 27;
        break;
      }
      // On an empty table Enter is not an end key; it goes to Key, which ignores it, as it does an
      // Esc without kBrEscEnds.
      if (key == 13 && Count() > 0) break;
      if (key == 27 && (flags_ & kBrEscEnds)) break;
      if ((flags_ & kBrFnKeysEnd) && ((key >= kKeyF1 && key <= kKeyF10) || (key >= kKeyShiftF1 && key <= kKeyShiftF10))) break;
      Key(key);
    }
    // The kept window gets its selected row painted again so that the choice stays visible. Row
    // sel_ + 2, because rows count from 1 and the field names take the first.
    if (flags_ & kBrKeepWindow) {
      CrtWinRelease(win_);
      if (Count() > 0) CrtListPaintRow(win_, int16_t(sel_ + 2), viewWidth_, 6);
    } else {
      CrtWinClose(win_);
    }
    return key;
  }

  int16_t SelectedRow() const { return sel_; }
  // 0 stands for no record; BrowseTable then leaves the caller's record number and value alone.
  int32_t SelectedRecord() const { return Count() > 0 ? t_->EntryRecord(Position()) : 0; }

 private:
  int Width(int f) const { return BrowseColumnWidth(*t_, f); }
  // Each column takes its width and one separator: widths 8, 10 and 5 start at 0, 9 and 20. An f
  // equal to the field count gives the full width, which TotalCols uses.
  int FieldStart(int f) const {
    int s = 0;
    for (int i = 0; i < f && i < t_->FieldCount(); ++i) s += Width(i) + 1;
    return s;
  }
  int TotalCols() const { return FieldStart(t_->FieldCount()); }
  // The start of the last field counts as well, so that it can always be brought to the left edge.
  // With 100 columns in all, a view of 78 and a last field starting at 90 the limit is 90, not 22.
  int MaxLeft() const {
    return std::max({0, TotalCols() - viewWidth_, t_->FieldCount() ? FieldStart(t_->FieldCount() - 1) : 0});
  }

  // A null record gives the heading with the field names. Building it by the same steps as the
  // data rows keeps the columns aligned.
  std::string Line(const TBrowseRecord* rec) const {
    std::string s;
    for (int f = 0; f < t_->FieldCount(); ++f) {
      std::string v = rec ? (f < int(rec->size()) ? BrowseShownText(*t_, f, (*rec)[size_t(f)]) : "")
                          : t_->FieldName(f);
      v.resize(size_t(Width(f)), ' ');
      s += v + char(179);
    }
    // The whole line is built first and then cut to the view. One byte is one screen column here,
    // so colsLeft_ serves directly as an index.
    s = colsLeft_ < int(s.size()) ? s.substr(size_t(colsLeft_)) : "";
    s.resize(size_t(viewWidth_), ' ');
    return s;
  }

  // s must hold at least viewWidth_ characters; Line and the blank row in Draw both see to that.
  void PutRow(int16_t row, const std::string& s) {
    for (int16_t c = 0; c < viewWidth_; ++c) CrtWinPutChar(win_, int16_t(c + 1), row, uint8_t(s[size_t(c)]));
  }

  void Draw() {
    CrtSetColorScheme(win_.scheme);
    PutRow(1, Line(nullptr));
    const int32_t n = Count();
    for (int16_t r = 0; r < viewRows_; ++r) {
      TBrowseRecord rec;
      const int32_t pos = first_ + r;
      const bool has = pos < n && t_->ReadRecord(t_->EntryRecord(pos), rec);
      // An entry whose record cannot be read still shows its separators, with empty values; rows
      // after the last entry are wholly blank.
      PutRow(int16_t(r + 2), pos < n ? Line(has ? &rec : &empty_) : std::string(size_t(viewWidth_), ' '));
    }
    if (n > 0) CrtListPaintRow(win_, int16_t(sel_ + 2), viewWidth_, 6);
    TCrtListBars b;
    b.rowsAbove = first_;
    b.count = n;
    b.full = n >= viewRows_;
    b.viewRows = viewRows_;
    b.colsLeft = colsLeft_;
    b.totalCols = TotalCols();
    b.viewWidth = viewWidth_;
    CrtListDrawBars(win_, b);
  }

  // The blanks wipe the word when the checks are switched back on.
  void Caption() { CrtSetCaption(ShortStr<11>(t_->NoCheck() ? " SUPERVISOR" : "           ")); }

  void Status() {
    std::string s = Msg(1933) + Msg(1934);
    if (flags_ & kBrEscEnds) s += Msg(1935);
    if (flags_ & kBrInsert) s += Msg(1936);
    if (flags_ & kBrDelete) s += Msg(1937);
    if (flags_ & kBrEdit) s += Msg(1938);
    CrtStatusLine(ShortStr<255>(s));
  }

  // The highlight moves inside the view first; the view scrolls only when the highlight is at its
  // edge.
  void Vertical(int16_t key) {
    const int32_t n = Count();
    const int32_t visible = std::min<int32_t>(viewRows_, n - first_);
    const bool full = n >= viewRows_;
    switch (key) {
      case kKeyUp:
        if (sel_ > 0) --sel_;
        else if (first_ > 0) --first_;
        break;
      case kKeyDown:
        if (sel_ + 1 < visible) ++sel_;
        else if (first_ + visible < n) ++first_;
        break;
      case kKeyPgUp:
        // Paging keeps one row of the old page and leaves the highlight on its screen row. With 50
        // entries and 20 rows, page down takes first_ from 0 to 19 and then to 30, the last full
        // page. A table that does not fill the view has no pages.
        if (full) first_ = std::max<int32_t>(0, first_ - (viewRows_ - 1));
        break;
      case kKeyPgDn:
        if (full) first_ = std::min<int32_t>(n - viewRows_, first_ + (viewRows_ - 1));
        break;
      case 388: first_ = 0, sel_ = 0; break;
      case 374:
        // With 5 entries the highlight goes to row 4; with none both values stay 0.
        first_ = std::max<int32_t>(0, n - viewRows_);
        sel_ = int16_t(std::max<int32_t>(0, std::min<int32_t>(viewRows_, n) - 1));
        break;
    }
  }

  void Horizontal(int16_t key) {
    const int nf = t_->FieldCount();
    switch (key) {
      // colsLeft_ may stand inside a column after steps of 4. With fields at 0, 9 and 20 and
      // colsLeft_ = 12, this key goes to 20 and key 271 goes back to 9.
      case 9:
        for (int f = 0; f < nf; ++f)
          if (FieldStart(f) > colsLeft_) {
            colsLeft_ = FieldStart(f);
            break;
          }
        break;
      case 271: {
        int best = 0;
        for (int f = 0; f < nf; ++f)
          if (FieldStart(f) < colsLeft_) best = FieldStart(f);
        colsLeft_ = best;
        break;
      }
      case kKeyHome: colsLeft_ = 0; break;
      case kKeyEnd: colsLeft_ = nf ? FieldStart(nf - 1) : 0; break;
      case kKeyLeft: colsLeft_ = std::max(0, colsLeft_ - 4); break;
      case kKeyRight: colsLeft_ = std::min(MaxLeft(), colsLeft_ + 4); break;
    }
    colsLeft_ = std::min(colsLeft_, MaxLeft());
  }

  void Insert() {
    TBrowseRecord rec(size_t(t_->FieldCount()));
    // The new record starts as a copy of the selected one, so only the differences need typing.
    if (Count() > 0) t_->ReadRecord(SelectedRecord(), rec);
    // The record number is 0 because the record is not in the table yet.
    if (BrowseEditRecord(*t_, key_, rec, 0, 1939) != kKeyF10) return;
    const int32_t no = t_->AddRecord(rec);
    if (!no) return;
    Reposition(no);
  }

  void Edit() {
    if (Count() <= 0) return;
    const int32_t no = SelectedRecord();
    TBrowseRecord rec;
    if (!no || !t_->ReadRecord(no, rec)) return;
    if (BrowseEditRecord(*t_, key_, rec, no, 1940) != kKeyF10) return;
    // Changed values can move the record within the index, so its entry is looked up again rather
    // than assumed to be where it was.
    if (t_->WriteRecord(no, rec)) Reposition(no);
  }

  // Goes through the entries one by one, since only the record number is known. When the record is
  // not among them the view stays as it was.
  void Reposition(int32_t rec) {
    for (int32_t p = 0; p < Count(); ++p)
      if (t_->EntryRecord(p) == rec) {
        Show(p);
        return;
      }
  }

  void Delete() {
    if (Count() <= 0) return;
    const int32_t no = SelectedRecord();
    TBrowseRecord rec;
    const bool located = no && t_->ReadRecord(no, rec);
    // When the record cannot be read, the window only reports it with message 1956, and no answer
    // to it deletes anything.
    const int16_t key = RecordWindow(*t_, located ? rec : empty_, Msg(located ? 1955 : 1956));
    if (!located || UpperKey(key) != FirstUpper(2137)) return;
    if (!t_->DeleteRecord(no)) return;
    // The count is taken anew after the deletion. The highlight stays on its row, now on the entry
    // that followed, or on the new last one.
    const int32_t n = Count();
    if (n == 0) first_ = sel_ = 0;
    else Show(std::min<int32_t>(Position(), n - 1), sel_);
  }

  void Search() {
    int field = 0;
    const bool all = FieldList(*t_, Msg(1951), field) == 27;
    ShortStr<40> text;
    ShortStr<255> allowed;
    AllowedFor(1, allowed);
    const std::string title = all ? Msg(1946) : Msg(1952) + t_->FieldName(field) + " ";
    if (InputWindow(title, text, 40, allowed) != 13 || text.empty()) return;
    const std::string want = plat::OemUpper(text.view());
    // The search starts after the selected entry and does not wrap round to the beginning.
    for (int32_t p = Position() + 1; p < Count(); ++p) {
      BusyMarkSpin();
      TBrowseRecord rec;
      if (!t_->ReadRecord(t_->EntryRecord(p), rec)) continue;
      bool hit = false;
      // The stored values are compared, not the shown ones: "345" finds a number 12.345 although
      // the view shows 12.34. Both sides are in capitals, so case does not matter.
      for (int f = 0; f < t_->FieldCount() && !hit; ++f)
        if ((all || f == field) && f < int(rec.size()))
          hit = plat::OemUpper(rec[size_t(f)]).find(want) != std::string::npos;
      if (!hit) continue;
      Show(p, sel_);
      colsLeft_ = 0;
      Draw();
      TCrtWinRec w;
      CrtWinInit(w, 20, 11, 60, 13, ShortStr<80>(Msg(1950)), 0, false, 0);
      CrtWinOpen(w, false);
      int16_t k;
      do k = CrtReadKey();
      while (k != 13 && k != 27 && k != 0);
      CrtWinClose(w);
      // Enter goes on to the next hit; Esc or the end of input leaves the view on this one.
      if (k != 13) return;
    }
    colsLeft_ = 0;
  }

  void ChooseIndex() {
    int field = key_;
    if (FieldList(*t_, Msg(1962), field) != 13) return;
    // key_ follows only when the index could be opened, since Insert and Edit also use it as the
    // field to test for duplicate keys.
    if (t_->OpenIndex(field)) key_ = field;
    Show(0);
  }

  void SwitchTable() {
    ShortStr<68> name;
    ShortStr<255> allowed;
    GetMsgText(1917, allowed, 255);
    CrtStatusLine(ShortStr<255>(Msg(1958) + Msg(1960) + Msg(1959)));
    const int16_t k = InputWindow(Msg(1957), name, 68, allowed);
    Status();
    if (k != 13 || name.empty()) return;
    std::unique_ptr<IBrowseTable> next = OpenBrowseTable(name.str());
    // The new table must open with its index before the old one is given up, so a failure leaves
    // the browser on its present table. The key field keeps its number as far as the fields reach:
    // field 5 becomes 3 in a table of four fields.
    if (!next || !next->OpenIndex(std::min(key_, next->FieldCount() - 1))) {
      MessageUntilEsc(15, 12, 66, 14, Msg(1961));
      return;
    }
    key_ = std::min(key_, next->FieldCount() - 1);
    // The assignment destroys the previous table, so nothing may refer to it any more.
    t_ = std::move(next);
    win_.title = t_->Name();
    CrtWinDrawTitle(win_);
    first_ = sel_ = 0;
    colsLeft_ = 0;
  }

  // A case that breaks leads to a redraw of the view; one that returns leaves the screen
  // untouched. Actions their flag does not allow have no effect on the table.
  void Key(int16_t key) {
    const bool any = Count() > 0;
    switch (key) {
      case 8: if ((flags_ & kBrEdit) && any) Edit(); break;
      case 9: case 271: case kKeyHome: case kKeyEnd: case kKeyLeft: case kKeyRight:
        if (!(flags_ & kBrHorizontal)) return;
        Horizontal(key);
        break;
      case kKeyUp: case kKeyDown: case kKeyPgUp: case kKeyPgDn: case 388: case 374:
        if (!(flags_ & kBrVertical)) return;
        Vertical(key);
        break;
      case 32:
        if (any) {
          TBrowseRecord rec;
          if (t_->ReadRecord(SelectedRecord(), rec)) RecordWindow(*t_, rec, Msg(1963));
        }
        break;
      case '=': if (flags_ & kBrSwitchTable) SwitchTable(); break;
      case '?': if ((flags_ & kBrSearch) && any) Search(); break;
      case 'I': case 'i': if (flags_ & kBrIndexField) ChooseIndex(); break;
      case 'S': case 's':
        if (!(flags_ & kBrSupervisorKey)) return;
        t_->SetNoCheck(!t_->NoCheck());
        Caption();
        Show(0);
        break;
      case kKeyIns: if (flags_ & kBrInsert) Insert(); break;
      case kKeyDel: if ((flags_ & kBrDelete) && any) Delete(); break;
      case 422: CrtScreenCopy(); return;
      default: return;
    }
    Draw();
  }

  std::unique_ptr<IBrowseTable> t_;
  // The field of the open index, counted from 0; also the field the editor tests for duplicates.
  int key_;
  uint16_t flags_;
  TCrtWinRec win_;
  // The entry on the first row of the view, from 0. The selected entry is first_ + sel_, so code
  // that changes either must keep the sum below Count().
  int32_t first_ = 0;
  int16_t sel_ = 0;
  int16_t viewWidth_ = 78, viewRows_ = 20;
  int colsLeft_ = 0;
  // Stays without values; it stands in for a record that cannot be read.
  TBrowseRecord empty_;
};

int FieldByName(const IBrowseTable& t, std::string_view name) {
  for (int f = 0; f < t.FieldCount(); ++f)
    if (plat::OemSameText(t.FieldName(f), name)) return f;
  return -1;
}

}  // namespace

// An opener already in the list is not added twice.
void AddBrowseTableOpener(TBrowseTableOpener opener) {
  if (std::find(Openers().begin(), Openers().end(), opener) == Openers().end()) Openers().push_back(opener);
}
void ClearBrowseTableOpeners() { Openers().clear(); }

// The openers are asked in the order they were added; the first that returns a table wins.
std::unique_ptr<IBrowseTable> OpenBrowseTable(const std::string& name) {
  for (TBrowseTableOpener o : Openers())
    if (auto t = o(name)) return t;
  return nullptr;
}

// One state for the whole program: BrowseTable sets it at each call from its mask, and the record
// editor reads it and changes it while a record is edited.
TCadastreMode& CadastreMode() {
  static TCadastreMode m;
  return m;
}

int BrowseColumnWidth(const IBrowseTable& t, int field) {
  int w = 0;
  switch (t.FieldType(field)) {
    case 1: w = t.FieldSize(field); break;
    case 2: w = 10; break;
    case 3: w = 8; break;
    case 5: case 6: case 8: w = 16; break;
    default: w = 0;
  }
  // Never narrower than the field's name, so the heading is not cut: a text field of size 5 named
  // "Kataster" takes 8 columns.
  return std::max<int>(w, int(t.FieldName(field).size()));
}

// Leading blanks and zero bytes go, trailing ones stay. Number types are cut, not rounded: "
// 12.3456" gives "12.34", while "7.5" stays. BrowseTable and Lookup compare keys in this form, so
// numbers that differ only from the third decimal on count as equal.
std::string BrowseShownText(const IBrowseTable& t, int field, const std::string& raw) {
  size_t b = 0;
  while (b < raw.size() && (raw[b] == ' ' || raw[b] == '\0')) ++b;
  std::string s = raw.substr(b);
  if (IsNumberType(t.FieldType(field))) {
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos && s.size() > dot + 3) s.resize(dot + 3);
  }
  return s;
}

// ---- The record editor ------------------------------------------------------------------

namespace {

struct TEditor {
  IBrowseTable& t;
  // The caller's own record: fields change in it as they are edited, even when Esc ends the
  // editor. Insert and Edit therefore pass a local copy and drop it unless F10 came back.
  TBrowseRecord& rec;
  TCrtWinRec win;
  // scrolled is the field on the first row. current has to stay within scrolled .. scrolled + rows
  // - 1, or DrawRow paints nothing for it.
  int widest = 0, rows = 0, current = 0, scrolled = 0;
  int kataster = -1;

  bool ReadOnly(int f) const {
    const TCadastreMode& m = CadastreMode();
    if (!m.on) return false;
    // Fields beyond the end of the mask can be edited.
    return size_t(f) < m.readOnly.size() && m.readOnly[size_t(f)];
  }
  // In cadastre mode the second field is read-only exactly while the field "Kataster" shows "J";
  // this replaces whatever the mask said for it. The value can change with each edit, so the rule
  // must run again after every EditField.
  void KatasterRule() {
    TCadastreMode& m = CadastreMode();
    if (!m.on || kataster < 0 || t.FieldCount() < 2) return;
    if (m.readOnly.size() < 2) m.readOnly.resize(2, 0);
    m.readOnly[1] = BrowseShownText(t, kataster, rec[size_t(kataster)]) == "J";
  }
  void DrawRow(int f) {
    const int16_t r = int16_t(f - scrolled + 1);
    if (r < 1 || r > rows) return;
    // The row is blanked first, since a shorter text would leave the end of the old one standing.
    CrtWinFillRect(win, 1, r, int16_t(CrtWinWidth(win) - 2), r, ' ');
    CrtWinWrite(win, 1, r, ShortStr<26>(t.FieldName(f).substr(0, 26)));
    CrtWinWrite(win, 28, r, ShortStr<80>(BrowseShownText(t, f, rec[size_t(f)]).substr(0, size_t(widest))));
  }
  void DrawAll() {
    for (int f = scrolled; f < scrolled + rows && f < t.FieldCount(); ++f) DrawRow(f);
  }

  // Edits the current field; 0 for a read-only field.
  int16_t EditField() {
    DrawRow(current);
    ShortStr<255> text(BrowseShownText(t, current, rec[size_t(current)]));
    if (ReadOnly(current)) return 0;
    const int type = t.FieldType(current);
    // A text never grows beyond what its field holds.
    const int width = type == 1 && t.FieldSize(current) > 0 ? t.FieldSize(current) : BrowseColumnWidth(t, current);
    ShortStr<255> allowed;
    AllowedFor(type, allowed);
    const int16_t row = int16_t(current - scrolled + 1);
    int16_t key;
    for (;;) {
      TCrtEditField f;
      // The visible part is at most widest columns, while the length limit is the full width: a
      // text field of 100 characters is edited in a shorter stretch of the row.
      CrtFieldInit(f, win, 28, int16_t(28 + std::min(widest, width)), row, text, allowed, 1, 1,
                   int16_t(std::max(1, width)));
      key = CrtEditField(f);
      // KatasterRule recognises only the capital "J", so a single small letter in this field is
      // raised here.
      if (CadastreMode().on && current == 13 && scrolled == 0) {
        if (text.str() == "j") text = "J";
        if (text.str() == "n") text = "N";
      }
      if (type == 3 || IsNumberType(type)) {
        std::string s = text.str();
        // Commas are dropped as thousands marks: "1,234.5" becomes "1234.5".
        s.erase(std::remove(s.begin(), s.end(), ','), s.end());
        text = s;
        char* end = nullptr;
        const std::string trimmed(plat::TrimTextRightOf(s, " "));
        // Esc skips the test, so a wrong number cannot hold the user in the field. An empty field
        // is accepted.
        if (key != 27 && !trimmed.empty()) {
          plat::NumStrtod(trimmed.c_str(), &end);  // the table's point, whatever the locale
          // The number has to reach to the end of the text: "12.5" passes, "1.2.3" stops at the
          // second point. The field is then edited again with the rejected text still in it.
          if (!end || *end) {
            MessageUntilEsc(28, 12, 52, 14, Msg(1945));
            continue;
          }
        }
      }
      break;
    }
    rec[size_t(current)] = text.str();
    return key;
  }
};

}  // namespace

int16_t BrowseEditRecord(IBrowseTable& t, int keyField, TBrowseRecord& rec, int32_t self, int16_t titleMsg) {
  // Gives every field a value, if only an empty one, so that the editor can index the record by
  // any field number.
  rec.resize(size_t(t.FieldCount()));
  TEditor e{t, rec, {}};
  for (int f = 0; f < t.FieldCount(); ++f) e.widest = std::max(e.widest, BrowseColumnWidth(t, f));
  e.widest = std::min(e.widest, 48);
  e.rows = std::min(t.FieldCount(), 18);
  e.kataster = FieldByName(t, "Kataster");
  const int w = e.widest, n = e.rows;
  CrtWinInit(e.win, int16_t((52 - w) / 2 - 1), int16_t((23 - n) / 2), int16_t((108 + w) / 2 + 1),
             int16_t((25 + n) / 2), ShortStr<80>(Msg(titleMsg)), 0, false, 0);
  CrtWinOpen(e.win, true);
  // Needed before the first field is edited, or the second field would be open on a record that
  // already has "J".
  e.KatasterRule();
  e.DrawAll();
  CrtStatusLine(ShortStr<255>(Msg(1941) + Msg(1943) + Msg(1942)));
  int16_t result = 27;
  int16_t last = 9;  // the direction of the last move
  // guard counts the read-only fields passed in a row; an edited field sets it back to 0.
  for (int guard = 0;; ++guard) {
    int16_t key = e.EditField();
    e.KatasterRule();
    if (key == 0) {
      // A read-only field: passed over in the direction of the last move,
      // or back when there is no field that way.
      const bool down = last == 9 || last == 13 || last == kKeyDown;
      const bool can = down ? e.current + 1 < t.FieldCount() : e.current > 0;
      // Goes on in the same direction when possible and turns round at either end: down with a
      // next field gives 9, down on the last field gives 271, up on the first gives 9.
      key = can == down ? 9 : 271;
      if (guard > 2 * t.FieldCount()) {
        key = CrtReadKey();  // every field read-only: the keys still end the editor
        if (key == 0) key = 27;
        if (key != 27 && key != kKeyF10) continue;
      }
    } else {
      guard = 0;
    }
    if (key == 9 || key == 13 || key == kKeyDown) {
      last = key;
      if (e.current + 1 < t.FieldCount()) {
        ++e.current;
        // One step past the last row scrolls by one line, and only the row that came in is drawn.
        // scrolled must change before DrawRow, which works out the screen row from it.
        if (e.current - e.scrolled >= e.rows) {
          CrtWinScroll(e.win, 0, -1);
          ++e.scrolled;
          e.DrawRow(e.current);
        }
      }
    } else if (key == 271 || key == kKeyUp) {
      last = key;
      if (e.current > 0) {
        --e.current;
        if (e.current < e.scrolled) {
          CrtWinScroll(e.win, 0, 1);
          --e.scrolled;
          e.DrawRow(e.current);
        }
      }
    } else if (key == 27) {
      result = 27;
      break;
    } else if (key == kKeyF10) {
      const std::string k = keyField >= 0 && keyField < int(rec.size()) ? BrowseShownText(t, keyField, rec[size_t(keyField)]) : "";
      // Tested only on F10, and an empty key is not tested at all. A key already in use brings the
      // message, and editing goes on in the same field with all entries kept.
      if (!k.empty() && t.KeyExists(k, self)) {
        MessageUntilEsc(15, 12, 66, 14, Msg(1944));
        continue;
      }
      result = 324;
      break;
    }
  }
  CrtWinClose(e.win);
  return result;
}

// ---- The call -------------------------------------------------------------------------------

int16_t BrowseTable(PCStr tableName, PCStr keyField, uint16_t flags, PCStr startField, int32_t& recNo,
                    int16_t& row, PStr value, int valueCap, bool fresh, bool& cancelled, int16_t& endKey,
                    PCStr readOnlyMask) {
  // Stays true on every error return: 1 when the table or its index cannot be opened, 3 for an
  // unknown field name, 4 when the start record is not found.
  cancelled = true;
  std::unique_ptr<IBrowseTable> t = OpenBrowseTable(StrStd(tableName));
  if (!t) return 1;
  TCadastreMode& cad = CadastreMode();
  // The mask is a length-prefixed string with one character per field: "0100" makes the second
  // field read-only. An empty mask switches the mode off, which also clears what an earlier call
  // left.
  cad.on = readOnlyMask[0] != 0;
  cad.readOnly.assign(readOnlyMask[0], 0);
  for (int i = 0; i < readOnlyMask[0]; ++i) cad.readOnly[size_t(i)] = readOnlyMask[i + 1] == '1';
  int key = 0;
  if (keyField[0]) {
    key = FieldByName(*t, StrView(keyField));
    if (key < 0) return 3;
  }
  if (!t->OpenIndex(key)) return 1;
  TCrtWinRec w;
  CrtWinInit(w, 1, 2, 80, 24, ShortStr<80>(t->Name()), 0, false, 0);
  int start = -1;
  if (startField[0]) {
    start = FieldByName(*t, StrView(startField));
    if (start < 0) return 3;
    // With a start field the window is just wide enough for that field and the frame, centred on
    // the screen: size 10 gives columns 46 to 57, size 11 gives 45 to 57.
    const int size = t->FieldSize(start), g = (size - 1) / 2;
    CrtWinInit(w, int16_t(50 - g), 4, int16_t(51 - g + size), 22, ShortStr<80>(t->Name()), 0, false, 0);
  }
  // The start record: by number, or by the key field's value.
  int32_t startPos = -1;
  const std::string want = StrStd(value);
  // A record number takes precedence; the value is looked at only when recNo is 0. With neither,
  // the browser starts at the first entry.
  if (recNo != 0 || !want.empty()) {
    for (int32_t p = 0; p < t->EntryCount() && startPos < 0; ++p) {
      const int32_t r = t->EntryRecord(p);
      if (recNo != 0) {
        if (r == recNo) startPos = p;
      } else {
        TBrowseRecord rec;
        // Both sides go through BrowseShownText, so leading blanks and decimals after the second
        // do not prevent a match.
        if (t->ReadRecord(r, rec) && BrowseShownText(*t, key, rec[size_t(key)]) ==
                                         BrowseShownText(*t, key, want))
          startPos = p;
      }
    }
    if (startPos < 0) return 4;
  }
  // t is empty from here on; the table is reached through b.Table(), which may by the end be
  // another one chosen in the browser.
  TBrowser b(std::move(t), key, flags);
  b.SetWindow(w);
  if (start >= 0) b.StartAtField(start);
  const int viewRows = CrtWinHeight(w) - 3;
  if (startPos >= 0) {
    // row counts from 0 within the view, both here and when handed back, so a caller can return to
    // the same picture. Values outside the view are limited to it.
    b.Show(startPos, std::clamp<int>(row, 0, viewRows - 1));
  }
  endKey = b.Run(fresh);
  cancelled = endKey != 13;
  row = b.SelectedRow();
  const int32_t sel = b.SelectedRecord();
  // Done after any end key, not just Enter; cancelled tells the caller whether the record was
  // chosen.
  if (sel) {
    recNo = sel;
    TBrowseRecord rec;
    if (b.Table().ReadRecord(sel, rec)) StrFromView(value, valueCap, BrowseShownText(b.Table(), key, rec[size_t(key)]));
  }
  return 0;
}

// ---- The lookups of the macro language ---------------------------------------------------

namespace {

int16_t Lookup(PCStr table, PCStr keyField, PStr text, int cap, PCStr fieldName, PCStr keyValue, int32_t& recNo,
               bool add) {
  std::unique_ptr<IBrowseTable> t = OpenBrowseTable(StrStd(table));
  if (!t) return 1;
  const int key = keyField[0] ? FieldByName(*t, StrView(keyField)) : 0;
  const int field = FieldByName(*t, StrView(fieldName));
  if (key < 0 || field < 0) return 3;
  if (!t->OpenIndex(key)) return 1;
  // Only the first 16 characters count. The same shortened text becomes the key of a record added
  // below.
  const std::string want = StrStd(keyValue).substr(0, 16);
  int32_t found = 0;
  for (int32_t p = 0; p < t->EntryCount() && !found; ++p) {
    const int32_t r = t->EntryRecord(p);
    TBrowseRecord rec;
    if (!r || !t->ReadRecord(r, rec)) continue;
    // A record number, when given, decides alone. Otherwise the first entry with an equal key is
    // taken, and an empty key value matches nothing.
    if (recNo != 0 ? r == recNo : (!want.empty() && BrowseShownText(*t, key, rec[size_t(key)]) == want)) found = r;
  }
  // A record is added only for a search by value; a record number that is not found gives 4 in
  // both lookups.
  if (!found && add && recNo == 0 && !want.empty()) {
    TBrowseRecord rec(size_t(t->FieldCount()));
    // Numeric fields of the new record start at "0", the others empty; the key is put in
    // afterwards, so it replaces a "0" in a numeric key field.
    for (int f = 0; f < t->FieldCount(); ++f)
      if (t->FieldType(f) == 3 || IsNumberType(t->FieldType(f))) rec[size_t(f)] = "0";
    rec[size_t(key)] = want;
    found = t->AddRecord(rec);
  }
  if (!found) return 4;
  TBrowseRecord rec;
  if (!t->ReadRecord(found, rec)) return 4;
  std::string v = rec[size_t(field)];
  // Text fields are passed on as stored, with their leading blanks; other types in the shown form.
  if (t->FieldType(field) != 1) v = BrowseShownText(*t, field, v);
  StrFromView(text, cap, v);
  // Changed only on success, so after an error the caller still has its own number.
  recNo = found;
  return 0;
}

}  // namespace

int16_t PdxLookupField(PCStr table, PCStr keyField, PStr text, int cap, PCStr fieldName, PCStr keyValue,
                       int32_t& recNo) {
  return Lookup(table, keyField, text, cap, fieldName, keyValue, recNo, false);
}

int16_t PdxLookupOrAdd(PCStr table, PCStr keyField, PStr text, int cap, PCStr fieldName, PCStr keyValue,
                       int32_t& recNo) {
  return Lookup(table, keyField, text, cap, fieldName, keyValue, recNo, true);
}

bool PdxFieldInfo(PCStr table, int16_t fieldNo, int16_t& type, int16_t& size, PStr name, int cap,
                  int16_t& count) {
  std::unique_ptr<IBrowseTable> t = OpenBrowseTable(StrStd(table));
  if (!t) return false;
  count = int16_t(t->FieldCount());
  // Fields count from 1 here. count is already set at this point, so a call with field number 0
  // returns false but still tells how many fields there are.
  if (fieldNo < 1 || fieldNo > t->FieldCount()) return false;
  type = int16_t(t->FieldType(fieldNo - 1));
  size = int16_t(t->FieldSize(fieldNo - 1));
  StrFromView(name, cap, t->FieldName(fieldNo - 1));
  return true;
}
