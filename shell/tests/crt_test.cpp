// The console's cell grid, colours, stacks, frames, windows and input fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/tests/crt_fixture.h"
#include "platform/sys/files.h"

namespace {

// Stands in for the form behind the console: it counts change notices and keeps the last values it
// was given. The tests put it on their own stack and hand its address to the console, so each of
// them ends with SetView(nullptr) before the object goes out of scope.
struct FakeView : ICrtView {
  int notices = 0;
  bool shown = false, focus = false;
  std::string caption;
  int font = 0;
  void CellsChanged() override { ++notices; }
  void ShowForm(bool takeFocus) override { shown = true, focus = takeFocus; }
  // The focus flag keeps its last value here, so after a hide it tells about the last show, not
  // the present state.
  void HideForm() override { shown = false; }
  bool FormVisible() const override { return shown; }
  void SetCaption(const std::string& t) override { caption = t; }
  void SetFontSize(int p) override { font = p; }
};

// Positions outside the 80 by 25 grid go to the nearest edge, each axis on its own: (81, 5) writes
// cell (80, 5) and (3, 0) writes (3, 1). The cursor ends on the cell written, not one past it.
TEST_F(CrtTest, CellsClampToTheScreen) {
  struct Case {
    int col, row, wantCol, wantRow;
  } cases[] = {{0, 5, 1, 5}, {-7, 5, 1, 5}, {81, 5, 80, 5}, {3, 26, 3, 25}, {3, 0, 3, 1}, {200, 200, 80, 25}};
  for (const Case& c : cases) {
    CrtPutChar(int16_t(c.col), int16_t(c.row), 'X');
    unsigned char ch = 0;
    CrtGetChar(int16_t(c.wantCol), int16_t(c.wantRow), ch);
    EXPECT_EQ(ch, 'X') << c.col << "," << c.row;
    EXPECT_EQ(crt_.CursorCol(), c.wantCol);
    EXPECT_EQ(crt_.CursorRow(), c.wantRow);
  }
}

// The low four bits pick the foreground and bits 4 to 6 the background. 0x4F is background 4, dark
// red, under foreground 15, white. Foregrounds 7 and 8 come out as the darker and the lighter
// grey, so 0x78 shows text in the colour of its background.
TEST_F(CrtTest, AttributeColours) {
  struct Case {
    uint8_t attr;
    uint32_t fg, bg;
  } cases[] = {
      {0x9E, 0xFFFF00, 0x000000},  // bit 7: black background; yellow foreground
      {0x37, 0x808080, 0x008080},  // background 3, foreground 7 the darker grey
      {0x78, 0xC0C0C0, 0xC0C0C0},  // foreground 8 and background 7: the lighter grey
      {0x4F, 0xFFFFFF, 0x800000},
  };
  for (const Case& c : cases) {
    uint32_t fg = 0, bg = 0;
    CrtAttrColours(c.attr, fg, bg);
    EXPECT_EQ(fg, c.fg) << int(c.attr);
    EXPECT_EQ(bg, c.bg) << int(c.attr);
  }
  // The three setters work on one shared attribute and each keeps what the others set: 1 * 16 + 3
  // + 8 = 27 = 0x1B.
  CrtSetForeground(3);
  CrtSetBackground(1);
  CrtSetIntensity(1);
  EXPECT_EQ(KernelGlobals->CrtAttr, 0x1B);  // intensity turns 3 into 11
  // 20 * 16 + 3 + 8 = 331, and the low byte is 75 = 0x4B, so the value wraps into background 4 and
  // is not refused. The intensity set before still counts.
  CrtSetBackground(20);                       // out of range: wraps by the formula
  EXPECT_EQ(KernelGlobals->CrtAttr, uint8_t((20 * 16 + 3 + 8) & 0xFF));
}

// Each highlight call that turns on leaves an entry on the colour stack, and each one that turns
// off takes an entry back. Two of each bring back the starting attribute and depth 0, even though
// the second On switched to scheme 0.
TEST_F(CrtTest, SchemesAndHighlight) {
  CrtSetColorScheme(1);
  EXPECT_EQ(KernelGlobals->CrtAttr, Attr(1, 2, 0));
  CrtSetColorScheme(0);
  CrtHighlightOn();
  EXPECT_EQ(KernelGlobals->CrtAttr, Attr(6, 1, 1));
  CrtHighlightOn();  // already scheme 2: scheme 0
  EXPECT_EQ(KernelGlobals->CrtAttr, Attr(7, 1, 0));
  CrtHighlightOff();
  CrtHighlightOff();
  EXPECT_EQ(KernelGlobals->CrtAttr, Attr(7, 1, 0));
  EXPECT_EQ(KernelGlobals->CrtColorDepth, 0);
}

TEST_F(CrtTest, MarkedTextHighlightsBetweenMarkers) {
  CrtSetColorScheme(0);
  // The row is filled with dots first so that a cell the writer skips can be told from one it
  // blanks.
  CrtFillRect(1, 5, 80, 5, '.');
  CrtWriteMarked(1, 5, ShortStr<20>("ab|cd|e"));
  // A marker takes up a column but leaves the cell as it was: "ab" in 1 and 2, the old dot in 3,
  // "cd" in 4 and 5, the old dot in 6, "e" in 7. Text after a marker is therefore shifted by one
  // column for each marker before it.
  EXPECT_EQ(Row(5, 1, 8), "ab.cd.e.");
  uint8_t a = 0;
  CrtGetAttr(1, 5, a);
  EXPECT_EQ(a, Attr(7, 1, 0));
  CrtGetAttr(4, 5, a);
  EXPECT_EQ(a, Attr(6, 1, 1));
  CrtGetAttr(7, 5, a);
  EXPECT_EQ(a, Attr(7, 1, 0));
  EXPECT_EQ(KernelGlobals->CrtColorDepth, 0);
  // The first marker saves the colours and the second restores them, so a text with one marker
  // ends with the highlight still on and its entry still on the stack.
  CrtWriteMarked(1, 6, ShortStr<20>("x|y"));  // an odd marker leaves one entry
  EXPECT_EQ(KernelGlobals->CrtColorDepth, 1);
}

TEST_F(CrtTest, CzechTextPassesThroughCells) {
  // In the OEM code each of these letters is one byte, so a letter fills one cell and text.size()
  // is also the number of columns, 38 here.
  const std::string text = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  CrtWriteMarked(3, 7, ShortStr<80>(text));
  ShortStr<80> back;
  CrtReadRow(3, 7, back, 80);
  // The read goes on past the text into the rest of the row, so the comparison takes just the
  // first text.size() characters.
  EXPECT_EQ(back.str().substr(0, text.size()), text);
  std::u16string shown;
  // The loop variable is unsigned because the accented letters have codes above 127, which would
  // be negative where plain char is signed.
  for (unsigned char c : text) shown += CrtGlyph(c);
  EXPECT_EQ(plat::Utf16ToUtf8(shown), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  // Codes below 32 have pictures too: 30 is a triangle, not a control character.
  EXPECT_EQ(CrtGlyph(30), u'\u25B2');
  EXPECT_EQ(CrtGlyph(218), u'\u250C');
  EXPECT_EQ(CrtGlyph(178), u'\u2593');
}

TEST_F(CrtTest, ScreenStackSavesAndRestores) {
  for (int i = 0; i < 5; ++i) {
    // Each level gets its own letter, 'a' to 'e' from the bottom up, so the restores below can
    // tell which level they received.
    CrtPutChar(1, 1, char('a' + i));
    CrtSaveScreen();
  }
  EXPECT_EQ(KernelGlobals->CrtScreenDepth, 5);
  // The last screen saved comes back first, 'e' and then down to 'a'. The 'Z' written before each
  // restore makes sure the letter read afterwards came from the stack.
  for (int i = 4; i >= 0; --i) {
    CrtPutChar(1, 1, 'Z');
    CrtRestoreScreen();
    unsigned char ch = 0;
    CrtGetChar(1, 1, ch);
    EXPECT_EQ(ch, 'a' + i);
  }
  // A restore from the empty stack must throw before it touches the cells, so this 'q' has to
  // survive it.
  CrtPutChar(1, 1, 'q');
  try {
    CrtRestoreScreen();
    FAIL() << "no exception";
  } catch (const ECrtStackEmpty& e) {
    EXPECT_STREQ(e.what(), "error in TScreenStack.Pop: stack is empty");
  }
  unsigned char ch = 0;
  CrtGetChar(1, 1, ch);
  EXPECT_EQ(ch, 'q');
  // The colour stack and the drop of a saved screen report an empty stack with the same exception
  // type.
  EXPECT_THROW(CrtPopColors(), ECrtStackEmpty);
  EXPECT_THROW(CrtDropScreen(), ECrtStackEmpty);
}

// A frame is given by its corner cells, both included: columns 2 to 6 and rows 3 to 5 make it five
// wide and three high. The last argument picks double lines. Row() takes the row first, then the
// column and the length, the other way round from the drawing calls.
TEST_F(CrtTest, FramesUseTheBoxCharacters) {
  CrtDrawFrame(2, 3, 6, 5, false);
  EXPECT_EQ(Row(3, 2, 5), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Row(4, 2, 5), "\xB3   \xB3");
  EXPECT_EQ(Row(5, 2, 5), "\xC0\xC4\xC4\xC4\xD9");
  // Two rows are the top and bottom edges with no side row between them.
  CrtDrawFrame(10, 3, 12, 4, true);
  EXPECT_EQ(Row(3, 10, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(Row(4, 10, 3), "\xC8\xCD\xBC");
}

TEST_F(CrtTest, WindowsDimOpenAndCloseBalanced) {
  CrtSetColorScheme(0);
  // The intensity is set before the fill so that the cells carry bit 3 (0x08). Dimming shows as
  // the loss of that bit, and without it the checks on rows 1 and 25 would fail.
  CrtSetIntensity(1);
  CrtFillRect(1, 1, 80, 25, 'x');
  TCrtWinRec w;
  CrtWinInit(w, 10, 5, 30, 9, ShortStr<10>("Okno"), 1, false, 0);
  // The row is kept before the window opens, to compare with what closing brings back.
  const auto before = crt_.RowText(7);
  CrtWinOpen(w, true);
  uint8_t a = 0;
  CrtGetAttr(1, 1, a);
  EXPECT_TRUE(a & 0x08);  // row 1 not dimmed
  CrtGetAttr(1, 25, a);
  EXPECT_TRUE(a & 0x08);
  // Row 12 lies below the window, which ends in row 9, so this cell is dimmed as background and
  // not as part of the window.
  CrtGetAttr(1, 12, a);
  EXPECT_FALSE(a & 0x08);
  EXPECT_EQ(Row(7, 11, 19), std::string(19, ' '));  // inside cleared
  EXPECT_EQ(Row(5, 18, 4), "Okno");                  // title centred: (10 + 30 - 4) / 2
  // Window positions count from the first cell inside the frame: column 1, row 1 of a window at
  // (10, 5) is screen cell (11, 6).
  CrtWinWrite(w, 1, 1, ShortStr<5>("abc"));
  EXPECT_EQ(Row(6, 11, 3), "abc");
  CrtWinClose(w);
  EXPECT_EQ(crt_.RowText(7), before);
  // Opening saves the screen and the colours, so a close must take both back. An entry left behind
  // would be restored later by an outer window in place of its own.
  EXPECT_EQ(KernelGlobals->CrtScreenDepth, 0);
  EXPECT_EQ(KernelGlobals->CrtColorDepth, 0);
}

TEST_F(CrtTest, ScrollAndBlockCopies) {
  TCrtWinRec w;
  CrtWinInit(w, 1, 1, 10, 6, ShortStr<1>(""), 0, false, 0);
  // The window covers (1, 1) to (10, 6), so its inside is columns 2 to 9 and rows 2 to 5. Each row
  // is filled with its own number to show where it moves.
  for (int r = 2; r <= 5; ++r) CrtFillRect(2, int16_t(r), 9, int16_t(r), char('0' + r));
  // A negative row shift moves the text up: row 2 receives the threes and row 4 the fives.
  CrtWinScroll(w, 0, -1);
  EXPECT_EQ(Row(2, 2, 8), "33333333");
  EXPECT_EQ(Row(4, 2, 8), "55555555");
  EXPECT_EQ(Row(5, 2, 8), "55555555");  // the uncovered row keeps its old text
  CrtFillRect(1, 20, 80, 20, '.');
  CrtFillRect(1, 10, 4, 10, 'k');
  // The copy takes a target position, while the move below takes a shift. Four cells starting at
  // column 78 would reach column 81, and the three that fit land in 78 to 80.
  CrtCopyBlock(1, 10, 4, 10, 78, 20);  // partly off the screen
  EXPECT_EQ(Row(20, 76, 5), "..kkk");
  CrtFillRect(1, 12, 6, 12, '-');
  CrtPutChar(1, 12, 'a');
  CrtPutChar(2, 12, 'b');
  // The pair "ab" goes one column right. Copying cell by cell from the left would read the 'a'
  // just written to column 2 and give "aaa-".
  CrtMoveBlock(1, 12, 2, 12, 1, 0);  // overlapping: read before written
  EXPECT_EQ(Row(12, 1, 4), "aab-");
}

TEST_F(CrtTest, ChangedCellsAreCollectedForOneRepaint) {
  FakeView v;
  crt_.SetView(&v);
  // Takes away whatever is already collected, since a notice comes with the first change after a
  // take and the count below starts from there.
  crt_.TakeChanged();
  for (int i = 1; i <= 10; ++i) CrtPutChar(int16_t(i), 3, 'x');
  // Ten changes give one notice. The view is told again after the collected cells have been taken,
  // as the next write shows.
  EXPECT_EQ(v.notices, 1);
  const auto changed = crt_.TakeChanged();
  EXPECT_GE(changed.size(), 10u);
  EXPECT_LE(changed.size(), 12u);  // the cells and the cursor's old cell
  CrtPutChar(1, 1, 'y');
  EXPECT_EQ(v.notices, 2);
  crt_.SetView(nullptr);
}

// The flash is worked out when a cell is shown: ShownAttr differs from the stored attribute at the
// cursor in every second phase. The mask 0x8F keeps bit 7 and the foreground, and the background
// bits become 4 for the normal cursor and 2 for the insert cursor.
TEST_F(CrtTest, BlinkFlashesTheCursorBackground) {
  FakeView v;
  crt_.SetView(&v);
  CrtSetColorScheme(0);
  CrtPutChar(5, 5, 'c');
  const int idx = TCrt32::Index(5, 5);
  crt_.TakeChanged();
  CrtCursorOff();
  // Switching the cursor off may itself change a cell, so the list is emptied again before the
  // blink step that must add nothing.
  crt_.TakeChanged();
  crt_.BlinkStep();
  EXPECT_TRUE(crt_.TakeChanged().empty());  // shape 0: nothing changes
  EXPECT_EQ(crt_.ShownAttr(idx), Attr(7, 1, 0));
  CrtCursorOn();
  if (crt_.BlinkPhase()) crt_.BlinkStep();  // start from the plain phase
  EXPECT_EQ(crt_.ShownAttr(idx), Attr(7, 1, 0));
  crt_.BlinkStep();
  EXPECT_EQ(crt_.ShownAttr(idx), uint8_t((Attr(7, 1, 0) & 0x8F) | 0x40));
  crt_.BlinkStep();
  EXPECT_EQ(crt_.ShownAttr(idx), Attr(7, 1, 0));
  CrtCursorInsert();
  // The step before this one ended in the plain phase, so this one reaches the flash. One step
  // more or less between them would make the next check see the plain attribute.
  crt_.BlinkStep();
  EXPECT_EQ(crt_.ShownAttr(idx), uint8_t((Attr(7, 1, 0) & 0x8F) | 0x20));
  EXPECT_EQ(crt_.GetAttr(5, 5), Attr(7, 1, 0));  // the stored attribute stays
  crt_.SetView(nullptr);
}

TEST_F(CrtTest, ShowHideAndCaption) {
  FakeView v;
  crt_.SetView(&v);
  KernelGlobals->Monitors = 2;
  CrtShow(false);
  EXPECT_TRUE(v.shown);
  EXPECT_FALSE(v.focus);
  KernelGlobals->Monitors = 1;
  // The form is already visible here, yet the request for the focus still reaches the view.
  CrtShow(true);
  EXPECT_TRUE(v.focus);
  // The caption is filled up to 80 characters whatever the length of its text.
  EXPECT_EQ(v.caption.size(), 80u);
  CrtSetCaption(ShortStr<20>(" SUPERVISOR"));
  EXPECT_EQ(v.caption.substr(0, 11), " SUPERVISOR");
  CrtHide();
  EXPECT_FALSE(v.shown);
  crt_.SetFontSize(12);
  EXPECT_EQ(v.font, 12);
  crt_.SetView(nullptr);
}

// The nesting is a count: two starts and one end leave the mark active, and the second end
// switches it off and blanks its cell at column 79, row 25.
TEST_F(CrtTest, BusySpinnerNests) {
  BusyMarkNest(true);
  BusyMarkNest(true);
  BusyMarkNest(false);
  EXPECT_TRUE(BusyMarkActive());
  // A due time in the past makes the next spin draw at once instead of waiting for its interval.
  KernelGlobals->CrtSpinDue = -1;
  CrtPutChar(79, 25, 'x');
  BusyMarkSpin();
  unsigned char ch = 0;
  CrtGetChar(79, 25, ch);
  EXPECT_EQ(ch, 196);
  BusyMarkSpin();  // not due yet
  CrtGetChar(79, 25, ch);
  EXPECT_EQ(ch, 196);
  // The index would have moved on if the second spin had drawn, so it proves that the call did
  // nothing before its time.
  EXPECT_EQ(KernelGlobals->CrtSpinIndex, 2);
  BusyMarkNest(false);
  CrtGetChar(79, 25, ch);
  EXPECT_EQ(ch, ' ');
  EXPECT_FALSE(BusyMarkActive());
}

// ---- Input fields ----

struct FieldCase {
  const char* name;
  const char* start;
  bool insert;
  std::vector<int16_t> keys;  // without the ending key
  const char* want;
  int16_t maxLen = 10;
};

// In overwrite mode a character typed as the very first key replaces the whole text, so 'x' turns
// "Hello" into "x". After a cursor key the old text stays and characters overwrite one by one, so
// right, home, 'J' gives "Jello". Insert mode keeps the old text from the start.
TEST_F(CrtTest, FieldEditingTable) {
  const FieldCase cases[] = {
      {"overwrite replaces at first key", "Hello", false, {'x'}, "x"},
      {"right then home keeps the word", "Hello", false, {333, 327, 'J'}, "Jello"},
      {"insert at the maximum drops the last", "abcde", true, {'X'}, "Xabcd", 5},
      {"insert in the middle", "abc", true, {333, 'Z'}, "aZbc"},
      {"backspace at the end", "abc", false, {335, 8}, "ab"},
      {"delete at the cursor", "abc", false, {339}, "bc"},
      {"shift+F1 is ignored", "ab", false, {340}, "ab"},
      {"a key not allowed is ignored", "ab", false, {'#'}, "ab"},
      {"overwrite appends after the end", "ab", false, {335, 'c'}, "abc"},
      {"ins toggles the mode", "ab", false, {338, 'q'}, "qab"},
  };
  ShortStr<80> allowed("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  for (const FieldCase& c : cases) {
    // The insert mode is global and outlives a field, and one case toggles it, so each case sets
    // its own.
    KernelGlobals->CrtInsertMode = c.insert;
    TCrtWinRec w;
    CrtWinInit(w, 1, 1, 40, 3, ShortStr<1>(""), 0, false, 0);
    ShortStr<80> text(c.start);
    TCrtEditField f;
    CrtFieldInit(f, w, 2, 12, 1, text, allowed, 1, 1, c.maxLen);
    // The keys are queued before the edit starts. The edit reads them until an ending key, which
    // it returns, so 13 has to come last.
    for (int16_t k : c.keys) KeyBufPut(k);
    KeyBufPut(13);
    EXPECT_EQ(CrtEditField(f), 13) << c.name;
    // The field works directly on the caller's string, which must therefore live as long as the
    // field is edited.
    EXPECT_EQ(text.str(), c.want) << c.name;
    EXPECT_EQ(crt_.CursorShape(), 0) << c.name;
    // Keys left over from a case that ended early must not be read by the next one.
    KeyBufClear();
  }
}

// Each ending key comes back unchanged and the typed text stays in the caller's string, even after
// 27. A caller that wants Esc to undo the edit has to keep the old text itself.
TEST_F(CrtTest, FieldEndingKeysAndCzechTyping) {
  const std::string letters = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  Str255 allowed;
  // The allowed letters are joined from two messages, with the space added by hand. A character
  // missing from the set would be ignored and the sentence would come out shorter.
  GetMsgText(2362, allowed, 255);
  MsgAdd(allowed, 255, 2363);
  MsgAddStr(allowed, 255, " ");
  for (int16_t end : {9, 13, 27, 271, 315, 324, 328, 336}) {
    TCrtWinRec w;
    CrtWinInit(w, 1, 1, 60, 3, ShortStr<1>(""), 0, false, 0);
    ShortStr<80> text;
    TCrtEditField f;
    CrtFieldInit(f, w, 1, 50, 1, text, allowed, 1, 1, 60);
    Type(letters);
    KeyBufPut(end);
    EXPECT_EQ(CrtEditField(f), end);
    EXPECT_EQ(text.str(), letters);
    EXPECT_EQ(Row(2, 2, 38), letters);  // shown inside the window: column 1 + 1
  }
  // An empty allowed set reads one key and gives it.
  TCrtWinRec w;
  ShortStr<5> text, none;
  TCrtEditField f;
  CrtFieldInit(f, w, 1, 5, 1, text, none, 1, 1, 5);
  // The key is handed back rather than typed, although no character is allowed, so such a field
  // serves as a wait for a key.
  KeyBufPut('k');
  EXPECT_EQ(CrtEditField(f), 'k');
  // No key left at all: the edit ends as Esc.
  EXPECT_EQ(CrtEditField(f), 27);
}

// The key is translated as it is read; the ordinary key after it passes unchanged.
TEST_F(CrtTest, TheStationsBreakKeyIsTheConsolesEsc) {
  Keys({kCrtStationEsc, 'a'});
  EXPECT_EQ(CrtReadKey(), 27);
  EXPECT_EQ(CrtReadKey(), 'a');
}

TEST_F(CrtTest, LongFieldScrollsInItsArea) {
  TCrtWinRec w;
  CrtWinInit(w, 1, 1, 40, 3, ShortStr<1>(""), 0, false, 0);
  ShortStr<80> text, allowed("abcdefghijklmnopqrstuvwxyz");
  TCrtEditField f;
  CrtFieldInit(f, w, 1, 6, 1, text, allowed, 1, 1, 20);
  Type("abcdefghij");
  KeyBufPut(13);
  CrtEditField(f);
  EXPECT_EQ(text.str(), "abcdefghij");
  // The scroll is the number of the first character shown, counted from 1. With ten letters typed
  // it is 7, so "ghij" is visible and a blank cell follows for the cursor.
  EXPECT_EQ(f.scroll, 7);
  EXPECT_EQ(Row(2, 2, 5), "ghij ");
}

TEST_F(CrtTest, ScreenCopyDumpsTheRows) {
  KernelGlobals->CrtHardcopyMode = 0;
  CrtScreenCopy();  // nothing
  const std::string file = dir_.dir() + "/dump.txt";
  CrtWriteMarked(1, 1, ShortStr<10>("Hlava"));
  ASSERT_TRUE(CrtDumpToFile(file));
  std::string data;
  ASSERT_TRUE(plat::ReadWholeFile(file, &data));
  // With no line ends a cell's offset is (row - 1) * 80 + column - 1. Offset 80 is therefore the
  // first cell of row 2, and any separator would shift it.
  EXPECT_EQ(data.size(), 2000u);  // 25 rows of 80, no line ends
  EXPECT_EQ(data.substr(0, 5), "Hlava");
  EXPECT_EQ(data.substr(80, 5), "     ");
}

// Key 422 by the hardcopy mode: the picture through the screen print hook
// as the base name and ".BMP", the console text as the base name and
// ".txt", both in the current folder; the base name is 8 characters.
TEST_F(CrtTest, ScreenCopyByTheHardcopyMode) {
  // Static, so that the hook, a lambda without captures, can reach it.
  static std::vector<std::string> printed;
  CrtSetScreenPrint([](const std::string& name) { printed.push_back(name); });
  const std::string old = plat::GetCurrentDirectory(), here = dir_.dir() + "/copies";
  std::filesystem::create_directory(here);
  // The copies go to the current folder, so the test moves to an empty one of its own where it can
  // count files, and moves back at the end.
  ASSERT_TRUE(plat::SetCurrentDirectory(here));
  // The mode is a sum of two bits: 1 asks for the picture, 2 for the text, and 3 for both.
  struct Case {
    int16_t mode;
    size_t pictures, texts;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  for (const Case& c : cases) {
    printed.clear();
    // The folder is emptied for each mode so that the files counted belong to this call alone.
    for (const auto& f : std::filesystem::directory_iterator(here)) std::filesystem::remove(f.path());
    KernelGlobals->CrtHardcopyMode = c.mode;
    CrtScreenCopy();
    EXPECT_EQ(printed.size(), c.pictures) << c.mode;
    std::vector<std::string> texts;
    // The hook only notes the picture's name and writes nothing, so the files found here are the
    // text copies.
    for (const auto& f : std::filesystem::directory_iterator(here)) texts.push_back(f.path().filename());
    ASSERT_EQ(texts.size(), c.texts) << c.mode;
    for (const std::string& n : printed) {
      ASSERT_EQ(n.size(), 12u);
      EXPECT_EQ(n.substr(8), ".BMP");
      // The first character that is neither a digit nor an underscore is the dot at index 8, so
      // the whole base name is made of those.
      EXPECT_EQ(n.find_first_not_of("0123456789_"), 8u) << n;
    }
    if (!texts.empty()) {
      EXPECT_EQ(texts[0].size(), 12u);
      EXPECT_EQ(texts[0].substr(8), ".txt");
      if (!printed.empty()) {
        // With both copies on, the base name is made once and shared, so the picture and the text
        // can be matched.
        EXPECT_EQ(texts[0].substr(0, 8), printed[0].substr(0, 8));
      }
    }
  }
  KernelGlobals->CrtHardcopyMode = 0;
  CrtSetScreenPrint(nullptr);
  plat::SetCurrentDirectory(old);
}

}  // namespace
