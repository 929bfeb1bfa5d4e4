// The symbol commands driven by modes over a temporary drawing; answers of
// point input and command 411 are played into the pending records.
#include <algorithm>

#include "shell/cmdloop.h"
#include "commands/database/symcmds.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/tests/linebody.h"
#include "kernel/database/tests/sympage_fixture.h"

namespace {

// The handlers are called directly as functions, so a test passes the mode, state record and
// argument itself. When a handler returns a sub-command code instead of kResultDone, the test
// fills the record at CmdLoop().pending and calls the handler again in step mode.
class SymCmdTest : public SymLineBodyTest {
 protected:
  // A zeroed state record of the size the handler reports in mode 3.
  std::vector<uint8_t> State(TCmdHandler h) {
    // Cleared first, so that a size left by another handler cannot pass the check below. Tests
    // that need no state call this just to check the size query.
    KernelGlobals->CmdStateSize = 0;
    EXPECT_EQ(h(kModeQuery, nullptr, nullptr), kResultDone);
    EXPECT_GT(KernelGlobals->CmdStateSize, 0);
    return std::vector<uint8_t>(size_t(KernelGlobals->CmdStateSize), 0);
  }
  template <typename R>
  R& Pending() {
    // The cast is unchecked: R must be the record type of the sub-command the handler has just
    // returned, such as TPointArgRec after 3.
    return *static_cast<R*>(CmdLoop().pending);
  }
  // Plays a point (or a key) into the pending point input record.
  void Answer(const TVec3& p) {
    auto& r = Pending<TPointArgRec>();
    r.resultKind = 0;
    r.point = p;
  }
  void AnswerKey(int16_t key) {
    auto& r = Pending<TPointArgRec>();
    // Kind 2 marks a key and kind 0 a point; the handler is still to be stepped after either
    // answer.
    r.resultKind = 2;
    r.keyCode = key;
  }
  std::vector<int16_t> KindsOnLayer() {
    std::vector<int16_t> kinds;
    TEntScan s;
    ScanInit(s);
    TEntRec e;
    // The entity is read before the scan moves on, because ScanNext works from the record just
    // read. Kinds come back in scan order, which the library test compares.
    for (TLglAddr a = ScanFirst(s); !IsNil(a) && EntGet(e, a); a = ScanNext(e, s)) kinds.push_back(e.kind);
    return kinds;
  }
  // With no message yet this gives an empty text, so a comparison fails instead of back() being
  // called on an empty list.
  std::string Info() { return info_.info.empty() ? std::string() : info_.info.back(); }

};

TEST_F(SymCmdTest, CreateCopiesOrMovesTheEntitiesOfTheScan) {
  TEntRec a = Line(10, 0, 10, 20);
  ASSERT_TRUE(EntEndGroup(a));
  TEntRec b = Line(30, 0, 30, 20);
  ASSERT_TRUE(EntEndGroup(b));
  // Both records are read again from their own addresses, so that the set is built from what the
  // drawing holds now.
  ASSERT_TRUE(EntGet(a, a.own) && EntGet(b, b.own));
  ASSERT_TRUE(SelSetAdd(3, a));
  ASSERT_TRUE(SelSetAdd(3, b));
  TEntScan set3;
  ScanInit(set3);
  ScanSetSelection(set3, 3);
  State(CmdSymCreate);

  struct Case {
    const char* name;
    uint8_t move;
    size_t left;  // entities left on the layer
  } cases[] = {{"COPY", 0, 2}, {"MOVED", 1, 0}};
  for (const Case& c : cases) {
    TSymRec sym;
    int16_t r = -1;
    TSymCreateArgRec rec{};
    // The first option is the move switch; the other four stay off.
    const uint8_t opts[5] = {c.move, 0, 0, 0, 0};
    // This call only fills the record and sets r to 409; the handler is run by hand below. With
    // the base point at x 10, the lines at x 10 and 30 land in the symbol at 0 and 20, which are
    // the extents checked.
    CallCmd409(&sym, &set3, TVec3{10, 0, 0}, r, rec, opts, ShortStr<63>(c.name));
    EXPECT_EQ(r, 409);
    const int steps = UndoStepCount();
    EXPECT_EQ(CmdSymCreate(kModeEnter, nullptr, &rec), kResultDone);
    EXPECT_EQ(rec.ok, 1) << c.name;
    EXPECT_EQ(sym.entCount, 2);
    EXPECT_FLOAT_EQ(sym.min.x, 0);
    EXPECT_FLOAT_EQ(sym.max.x, 20);
    EXPECT_EQ(KindsOnLayer().size(), c.left);
    // The move flag doubles as the expected number of new steps: 0 for the copy, 1 for the move of
    // both lines. That single step is why one undo further down brings both back.
    EXPECT_EQ(UndoStepCount(), steps + c.move);  // copying changes nothing to undo
  }
  EXPECT_EQ(SelSetCount(3), 0);  // moved entities left their sets
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(KindsOnLayer().size(), 2u);  // the move is undone whole

  // One entity moved and undone comes back as it was.
  TEntRec c = Line(50, 0, 50, 5);
  ASSERT_TRUE(SelSetAdd(5, c));
  TEntScan set5;
  ScanInit(set5);
  ScanSetSelection(set5, 5);
  // Three entities here: the two restored lines and the new one. The move leaves two and the undo
  // makes it three again.
  const size_t before = KindsOnLayer().size();
  TSymRec one;
  TSymCreateArgRec rec1{};
  int16_t r1 = 0;
  const uint8_t move[5] = {1, 0, 0, 0, 0};
  CallCmd409(&one, &set5, TVec3{0, 0, 0}, r1, rec1, move, ShortStr<63>("ONE"));
  CmdSymCreate(kModeEnter, nullptr, &rec1);
  EXPECT_EQ(rec1.ok, 1);
  EXPECT_EQ(KindsOnLayer().size(), before - 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(KindsOnLayer().size(), before);

  // A body that would use the definition itself is refused.
  TSymRec moved;
  // The definition is still found although the move that made it has been undone, so it can be
  // placed and then redefined from its own instance.
  ASSERT_TRUE(SymFindFromLong(ShortStr<63>("MOVED"), moved));
  TEntRec inst;
  ASSERT_TRUE(SymPlaceInstance(moved, TVec3{0, 0, 0}, inst));
  ASSERT_TRUE(SelSetAdd(4, inst));
  TEntScan set4;
  ScanInit(set4);
  ScanSetSelection(set4, 4);
  TSymCreateArgRec rec{};
  int16_t r = 0;
  const uint8_t opts[5] = {1, 0, 0, 0, 0};
  CallCmd409(&moved, &set4, TVec3{0, 0, 0}, r, rec, opts, ShortStr<63>("MOVED"));
  CmdSymCreate(kModeEnter, nullptr, &rec);
  EXPECT_EQ(rec.ok, 0);
  // A refusal must come before anything is taken away: a move was asked for, yet the instance is
  // still in its set.
  EXPECT_EQ(SelSetCount(4), 1);
}

TEST_F(SymCmdTest, WriteAndReadThroughTheSymbolFile) {
  TSymRec desk = Def("DESK", 8, 4, 2);
  TSymWriteArgRec w{};
  int16_t r = 0;
  CallCmd410(&desk, ShortStr<63>("DESK"), w, r);
  EXPECT_EQ(r, 410);
  CmdSymWriteFile(kModeEnter, nullptr, &w);
  EXPECT_EQ(w.result, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "sym" / "DESK.SM6"));
  // The record is filled anew for a name whose subfolder does not exist; the write then reports -3
  // in the record.
  CallCmd410(&desk, ShortStr<63>("NOFOLDER/DESK"), w, r);
  CmdSymWriteFile(kModeEnter, nullptr, &w);
  EXPECT_EQ(w.result, -3);
  // The definition is removed so that the reads below have to bring it back from the file.
  ASSERT_TRUE(SymDelete(desk));

  std::ofstream(dir_ / "sym" / "JUNK.SM6", std::ios::binary) << std::string(4096, 'j');
  struct Case {
    const char* name;
    int16_t result;
  } cases[] = {{"DESK", 0}, {"desk", 0}, {"NONE", kSymReadMissing}, {"JUNK", kSymReadBad}};
  for (const Case& c : cases) {
    TSymRec sym;
    TSymReadArgRec rd{};
    CallCmd411(&sym, ShortStr<63>(c.name), nullptr, r, rd);
    EXPECT_EQ(r, 411);
    CmdSymReadFile(kModeEnter, nullptr, &rd);
    EXPECT_EQ(rd.result, c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(sym.entCount, 1);
      EXPECT_FLOAT_EQ(sym.max.x, 8);
    }
  }
  TSymRec found;
  ASSERT_TRUE(SymFindFromLong(ShortStr<63>("DESK"), found));
  TEntRec e;
  ASSERT_TRUE(EntGet(e, found.firstEnt));
  EXPECT_EQ(e.color, 2);

  // With the colour-mapping switch the table maps what is read.
  std::ofstream(dir_ / "sym" / "COLOURS.TAB", std::ios::binary) << "0\r\n1\r\n5\r\n";
  SymColourMapSwitch() = 1;
  TSymRec sym;
  TSymReadArgRec rd{};
  CallCmd411(&sym, ShortStr<63>("DESK"), nullptr, r, rd);
  CmdSymReadFile(kModeEnter, nullptr, &rd);
  // Switched off before the checks, since a failing ASSERT leaves the test at once and would leave
  // the mapping on for later tests.
  SymColourMapSwitch() = 0;
  EXPECT_EQ(rd.result, 0);
  ASSERT_TRUE(EntGet(e, sym.firstEnt));
  // The table's lines count from zero: colour 2 takes the third line, which holds 5.
  EXPECT_EQ(e.color, 5);
}

TEST_F(SymCmdTest, CellDrawRefusesACellOutsideTheGrid) {
  TSymRec desk = Def("DESK", 8, 4);
  State(CmdSymCellDraw);
  struct Case {
    // The grid has six cells, numbered 0 to 5, so both ends are accepted and the numbers just
    // outside them are refused.
    int16_t cell, result;
  } cases[] = {{0, 0}, {5, 0}, {6, -1}, {-1, -1}};
  for (const Case& c : cases) {
    TSymCellArgRec rec{};
    int16_t r = 0;
    CallCmdSymCellDraw(&desk, c.cell, 1, r, rec);
    EXPECT_EQ(r, 414);
    EXPECT_EQ(CmdSymCellDraw(kModeEnter, nullptr, &rec), kResultDone);
    EXPECT_EQ(rec.result, c.result) << c.cell;
  }
  Str255 label;
  // The accepted draw of cell 5 has stored the symbol's name under that cell's number.
  LongNameGet(5, label, 80);
  EXPECT_EQ(label.str(), "DESK");
}

TEST_F(SymCmdTest, PickTakesACellSymbolReadingItsFileOrEndsWithAKey) {
  TSymRec desk = Def("DESK", 8, 4);
  TSymRec lamp = Def("LAMP", 2, 2);
  ASSERT_EQ(SymWriteFile(Str255((dir_ / "sym" / "LAMP.SM6").string()), lamp), 0);
  // LAMP now exists only as a file, DESK only in the drawing, and MISSING in neither, which gives
  // the pick its three different paths.
  ASSERT_TRUE(SymDelete(lamp));
  WritePage({"DESK", "x|lamp", "MISSING"});
  ASSERT_TRUE(SymPageDisplay());
  std::vector<uint8_t> st = State(CmdSymChoose);

  TSymRec got;
  // Starts away from zero, so that the zero found after the pick shows the handler wrote it.
  TVec3 handle{1, 1, 1};
  TSymPickArgRec arg{};
  int16_t r = 0;
  CallCmd403(&got, 1, &handle, r, arg);
  EXPECT_EQ(r, 403);
  // Cell 0: the drawing holds DESK.
  EXPECT_EQ(CmdSymChoose(kModeEnter, st.data(), &arg), 3);
  // Cells run along the rows from the top: at height 590, x 10 is cell 0 and x 60 cell 1; height
  // 390 falls in the second row, cell 2, and height 10 in the third, cell 4.
  Answer(At(10, 590));
  EXPECT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), kResultDone);
  EXPECT_EQ(arg.result, 0);
  EXPECT_EQ(StrStd(got.name), "DESK");
  EXPECT_FLOAT_EQ(handle.x, 0);

  // Cell 1 places LAMP, read from its file through command 411.
  std::fill(st.begin(), st.end(), 0);
  EXPECT_EQ(CmdSymChoose(kModeEnter, st.data(), &arg), 3);
  Answer(At(60, 590));
  ASSERT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), 411);
  // The test stands in for the command loop here: it runs the read on the pending record, and the
  // next step takes the result from there.
  CmdSymReadFile(kModeEnter, nullptr, CmdLoop().pending);
  EXPECT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), kResultDone);
  EXPECT_EQ(StrStd(got.name), "LAMP");
  EXPECT_EQ(got.entCount, 1);

  // Cell 2's file is missing: info 1843 and the pick is asked again; a
  // point in the drawing picks an instance; a key ends.
  std::fill(st.begin(), st.end(), 0);
  EXPECT_EQ(CmdSymChoose(kModeEnter, st.data(), &arg), 3);
  ASSERT_FALSE(info_.prompt.empty());
  EXPECT_NE(info_.prompt.back(), "Symbol");
  // A caller's prompt says which symbol it wants, also when asked again.
  CallCmd403(&got, 1, &handle, r, arg, 3445);
  // The run entered above is dropped without a step, so its state is cleared before the command is
  // entered again with the caller's prompt.
  std::fill(st.begin(), st.end(), 0);
  EXPECT_EQ(CmdSymChoose(kModeEnter, st.data(), &arg), 3);
  EXPECT_EQ(info_.prompt.back(), "Symbol");
  Answer(At(10, 390));
  ASSERT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), 411);
  CmdSymReadFile(kModeEnter, nullptr, CmdLoop().pending);
  EXPECT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), 3);
  EXPECT_EQ(Info(), "NO FILE");
  EXPECT_EQ(info_.prompt.back(), "Symbol");
  Answer(At(10, 10));  // cell 4 has no entry
  // An empty cell asks again straight away, with no file read in between.
  EXPECT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), 3);
  AnswerKey(kKeyExit);
  EXPECT_EQ(CmdSymChoose(kModeStep, st.data(), &arg), kResultDone);
  // Result 2 means the pick ended with a key, which is handed back in the record; 0 meant a symbol
  // was taken.
  EXPECT_EQ(arg.result, 2);
  EXPECT_EQ(arg.key, kKeyExit);
  (void)desk;
}

TEST_F(SymCmdTest, LibraryPlacesInstancesOfThePickedCell) {
  Def("DESK", 8, 4);
  WritePage({"DESK"});
  std::vector<uint8_t> st = State(CmdSymLibrary);
  // Without the page shown: info 399.
  EXPECT_EQ(CmdSymLibrary(kModeEnter, st.data(), nullptr), kResultDone);
  EXPECT_EQ(Info(), "NO PAGE");
  ASSERT_TRUE(SymPageDisplay());

  EXPECT_EQ(CmdSymLibrary(kModeEnter, st.data(), nullptr), 3);
  Answer(TVec3{100, 100, 0});  // in the drawing: not on the page
  EXPECT_EQ(CmdSymLibrary(kModeStep, st.data(), nullptr), 3);
  EXPECT_EQ(Info(), "NOT ON PAGE");
  Answer(At(10, 590));
  // Picking a cell and placing an instance both wait on point input, so the returned 3 cannot tell
  // them apart; the messages and the entities do.
  EXPECT_EQ(CmdSymLibrary(kModeStep, st.data(), nullptr), 3);
  // The same point was refused before a cell was picked; now it places an instance.
  Answer(TVec3{100, 100, 0});
  EXPECT_EQ(CmdSymLibrary(kModeStep, st.data(), nullptr), 3);
  Answer(TVec3{150, 50, 0});
  EXPECT_EQ(CmdSymLibrary(kModeStep, st.data(), nullptr), 3);
  EXPECT_EQ(KindsOnLayer(), std::vector<int16_t>({VXEntSym, VXEntSym}));
  TEntScan s;
  ScanInit(s);
  TEntRec e;
  ASSERT_TRUE(EntGet(e, ScanFirst(s)));
  EXPECT_EQ(StrStd(e.sym.symname), "DESK");
  EXPECT_FLOAT_EQ(e.sym.modmat.m[12], 100);
  ASSERT_TRUE(UndoStepGlobal());
  // Each placement is an undo step of its own, so one undo removes the second instance and keeps
  // the first.
  EXPECT_EQ(KindsOnLayer().size(), 1u);
  AnswerKey(kKeyExit);  // back to picking
  EXPECT_EQ(CmdSymLibrary(kModeStep, st.data(), nullptr), 3);
  AnswerKey(kKeyExit);
  EXPECT_EQ(CmdSymLibrary(kModeStep, st.data(), nullptr), kResultDone);
}

TEST_F(SymCmdTest, HidingThePageClearsTheFlagOrReportsNoPage) {
  State(CmdSymPageHide);
  EXPECT_EQ(CmdSymPageHide(kModeEnter, nullptr, nullptr), kResultDone);
  EXPECT_EQ(Info(), "NO PAGE");
  // A page without entries is enough, as showing it sets the grid and the flag.
  WritePage({});
  EXPECT_EQ(CmdSymPageShow(kModeEnter, nullptr, nullptr), kResultDone);
  EXPECT_EQ(KernelGlobals->SymPageShown, 1);
  EXPECT_EQ(KernelGlobals->SymPageCols, 2);
  EXPECT_EQ(CmdSymPageHide(kModeEnter, nullptr, nullptr), kResultDone);
  EXPECT_EQ(KernelGlobals->SymPageShown, 0);
}

}  // namespace
