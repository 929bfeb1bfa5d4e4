// Typed lengths and the length input sub-commands.
#include "kernel/base/lengthinput.h"

#include <cmath>
#include <vector>

#include "kernel/base/expr.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/tests/measures_env.h"

namespace {

// Turns millimetres into internal units. An inch is 32 units, so Mm(25.4) gives 32.
float Mm(double mm) { return float(mm / double(kMmPerUnit)); }

// Lets a test play the user: a command hands its editor record to the recording host, Type or
// Press fills that record in, and the next call of the command reads it.
class LengthInput : public MeasuresEnv {
 protected:
  void SetUp() override {
    MeasuresEnv::SetUp();
    ASSERT_TRUE(ExprValuesInit());
  }
  void TearDown() override {
    // Releases in the reverse order of SetUp, while the kernel state still exists.
    ExprValuesFree();
    MeasuresEnv::TearDown();
  }
  // StrToDis takes no format and reads it from UnitFormat in the kernel state. The setting stays
  // in force after the call, as it does with Dis.
  bool Read(int16_t format, const std::string& text, double& v) {
    G().UnitFormat = format;
    Str255 t(text);
    return StrToDis(t, v);
  }
  std::string Dis(int16_t format, double v) {
    G().UnitFormat = format;
    Str255 t;
    DisToStr(t, v);
    return t.str();
  }
  // The line editor as the user leaves it: a text and Enter, or a key.
  void Type(const std::string& text) {
    // The record exists only after a command has called the editor, so start the command before
    // using Type or Press.
    ASSERT_NE(host.edit, nullptr);
    StrFromView(host.edit->text, 132, text);
    host.edit->endedByKey = 0;
    host.edit->key = 13;
  }
  // Leaves the text alone, so Type followed by Press stands for a typed text ended by that key.
  void Press(int16_t key) {
    ASSERT_NE(host.edit, nullptr);
    host.edit->endedByKey = 1;
    host.edit->key = key;
  }
  std::string EditText() { return host.edit ? StrStd(host.edit->text) : ""; }
  // Carries a command's state from its start call to the later ones. 688 bytes is the largest size
  // the three commands report, see StateSizes.
  alignas(16) unsigned char state[688] = {};
};

struct ReadCase {
  int16_t format;
  const char* text;
  double units;
  bool valid;
};

TEST_F(LengthInput, StrToDisReadsEveryFormat) {
  const double mm = 1 / double(kMmPerUnit);
  // Formats 0 and 1 count feet, then inches: 5.3.1/2 is 5*384 + 3*32 + 16 = 2032 units. In format
  // 9 the second group is a decimal fraction of a metre, so 1.2.3 is 1000 + 200 + 3 mm, not 1023.
  const ReadCase cases[] = {
      {0, "5.3.1/2", 2032, true},   {0, "5 3 1/2", 2032, true},  {0, "3/8", 3 * 384 + 8 * 32, true},
      {0, "5.3.1", 2032 - 16 + 1, true},  // a missing denominator counts as 32
      {1, "5.3.50", 2032, true},    {2, "5.292", 5 * 384 + 0.292 * 384, true},
      {3, "1.5", 1500 * mm, true},  {3, "1.613", 1613 * mm, true},
      {4, "63.1/2", 2032, true},    {4, "63", 63 * 32, true},    {5, "63.5", 2032, true},
      {6, "161.29", 1612.9 * mm, true}, {7, "1612.9", 1612.9 * mm, true},
      {8, "2.54", 25.4 * mm, true}, {10, "1613", 1613 * mm, true},
      {9, "1.23.4", 1234 * mm, true}, {9, "1.2.3", 1203 * mm, true}, {9, "1.5", 1500 * mm, true},
      {9, "0.23.4", 234 * mm, true}, {9, "1.234", 1000 * mm + 234 * mm, true},
      {3, "-1.5", -1500 * mm, true}, {3, "INCH", 32, true},
      {3, "1+5", 15 * mm / 10 * 1000 / 1000 * 100, false},  // "+" is no number character
      {3, "1.5x", 1500 * mm, false}, {3, "1.2.3.4.5", 1200 * mm, false},
      {3, "99999999999", 214748355 * 10 * mm * 1000 / 1000, false},
  };
  for (const ReadCase& c : cases) {
    double v = 0;
    bool ok = Read(c.format, c.text, v);
    EXPECT_EQ(ok, c.valid) << "format " << c.format << ": " << c.text;
    // The units column of an invalid row is not compared; only the refusal counts there.
    if (c.valid) {
      EXPECT_NEAR(v, c.units, 1e-3) << "format " << c.format << ": " << c.text;
    }
  }
  // The system decimal separator ends a number too.
  SetLocaleDecimalSeparator(',');
  double v = 0;
  EXPECT_TRUE(Read(3, "1,5", v));
  EXPECT_NEAR(v, 1500 * mm, 1e-3);
  // An empty text is read and leaves the value.
  v = 77;
  EXPECT_TRUE(Read(3, "", v));
  EXPECT_EQ(v, 77);
}

TEST_F(LengthInput, DisToStrWritesWhatStrToDisReads) {
  struct {
    int16_t format;
    double units;
    const char* text;
  } cases[] = {
      {0, 2032, "5.3.1/2"}, {0, 100, "0.3.1/8"}, {1, 2032, "5.3.50"}, {1, 1920, "5.0"},
      {2, 2032, "5.292"},   {3, 2032, "1.613"},  {4, 2032, "63.1/2"}, {5, 2032, "63.5"},
      {6, 2032, "161.29"},  {7, 2032, "1612.90"}, {8, 2032, "161.29"}, {9, 2032, "1.61.3"},
      {10, 2032, "1612.90"}, {3, -2032, "-1.613"}, {3, 32, "INCH"},  {0, -32, "-0.1"}, {3, -32, "-0.025"},
      {9, Mm(999.96), "1.00.0"}, {9, Mm(999.5), "1.00.0"},  // carries into the metres
      {11, 2032, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dis(c.format, c.units), c.text) << "format " << c.format;
    // Format 11 has no text form, so there is nothing to read back.
    if (c.format <= 10) {
      double v = 0;
      Str255 t(c.text);
      EXPECT_TRUE(StrToDis(t, v));
      // StrToDis uses the format that Dis has just set. The tolerance covers one millimetre, about
      // 1.26 units, since the text is rounded: 1.61.3 reads back as 2032.13 units.
      EXPECT_NEAR(v, c.units, 1.3) << "format " << c.format << ": " << c.text;
    }
  }
  EXPECT_EQ(Dis(0, 3e9), MsgText(6531));
  // 3e6 mm, about 3.78 million units, is already too large for format 7.
  EXPECT_EQ(Dis(7, 3e6 / double(kMmPerUnit)), MsgText(6531));
  // Without this check the two comparisons above would also pass if both sides were empty.
  EXPECT_FALSE(MsgText(6531).empty());
}

TEST_F(LengthInput, DisplayUnitFactor) {
  const double k = double(kMmPerUnit);
  // Units in one foot, inch, metre, centimetre or millimetre. Format 8 has the factor of a metre
  // here, although StrToDis reads its typed numbers as centimetres.
  const double expect[] = {384, 384, 384, 1000 / k, 32, 32, 10 / k, 1 / k, 1000 / k, 1000 / k, 1 / k};
  for (int16_t f = 0; f <= 10; ++f) {
    G().UnitFormat = f;
    EXPECT_DOUBLE_EQ(DisplayUnitFactor(), expect[f]) << "format " << f;
  }
  G().UnitFormat = 12;
  EXPECT_EQ(DisplayUnitFactor(), 1);
}

TEST_F(LengthInput, StateSizes) {
  // Operation 3 takes neither state nor arguments. It puts the size of the command's state in
  // CmdStateSize and returns 0.
  EXPECT_EQ(GetLengthCmd(3, nullptr, nullptr), 0);
  EXPECT_EQ(G().CmdStateSize, 408);
  EXPECT_EQ(GetLengthKeysCmd(3, nullptr, nullptr), 0);
  EXPECT_EQ(G().CmdStateSize, 288);
  EXPECT_EQ(GetLengthOrPointCmd(3, nullptr, nullptr), 0);
  EXPECT_EQ(G().CmdStateSize, 688);
}

// Operation 0 starts the command and operation 2 continues it after the editor has ended. The
// result is the number of the pushed sub-command, here the host's 8 for the editor, or 0 once the
// command is finished.
TEST_F(LengthInput, TypedLengthCommand) {
  G().UnitFormat = 3;
  float target = Mm(1500);
  TGetLengthArgs a;
  a.target = &target;
  a.maxLen = 10;
  EXPECT_EQ(GetLengthCmd(0, state, &a), 8);
  EXPECT_EQ(EditText(), "1.50");
  // The editor accepts 78 characters although maxLen is 10, so the length is checked after the
  // entry: the 13 characters typed below are refused.
  EXPECT_EQ(host.edit->maxLen, 78);
  // An expression is computed and shown for confirmation.
  Type("=2*1.5");
  EXPECT_EQ(GetLengthCmd(2, state, &a), 8);
  // In format 3 the result counts as metres, so 2*1.5 is shown as 3.00.
  EXPECT_EQ(EditText(), "3.00");
  EXPECT_FLOAT_EQ(target, Mm(1500)) << "not taken before it is confirmed";
  // An expression with an error stays with its mark.
  Type("=1/0");
  EXPECT_EQ(GetLengthCmd(2, state, &a), 8);
  EXPECT_EQ(EditText(), "=1/0$");
  // Too long.
  host.infos.clear();
  Type("1.00000000000");
  EXPECT_EQ(GetLengthCmd(2, state, &a), 8);
  EXPECT_EQ(host.infos.back(), MsgText(2169));
  // Not a length: the old value is shown again.
  Type("1.5x");
  EXPECT_EQ(GetLengthCmd(2, state, &a), 8);
  EXPECT_EQ(EditText(), "1.50");
  // A length ends the command.
  Type("3.00");
  EXPECT_EQ(GetLengthCmd(2, state, &a), 0);
  EXPECT_NEAR(target, Mm(3000), 1e-3);
  EXPECT_EQ(a.endedByKey, 0);
  // Ended by a key: the text is taken when it reads, and the key reported.
  target = 0;
  EXPECT_EQ(GetLengthCmd(0, state, &a), 8);
  Type("2");
  // Replaces the Enter set by Type but keeps the text "2", which is then stored as 2 m.
  Press(kKeyF1);
  EXPECT_EQ(GetLengthCmd(2, state, &a), 0);
  EXPECT_NEAR(target, Mm(2000), 1e-3);
  EXPECT_EQ(a.endedByKey, 1);
  EXPECT_EQ(a.endKey, kKeyF1);
  // In the imperial formats expressions are plain (invalid) text.
  G().UnitFormat = 0;
  target = 384;
  EXPECT_EQ(GetLengthCmd(0, state, &a), 8);
  EXPECT_EQ(EditText(), "1.0");
  Type("=2*3");
  EXPECT_EQ(GetLengthCmd(2, state, &a), 8);
  EXPECT_EQ(EditText(), "1.0");
}

// Five presets of 100 to 500 mm, chosen with F1 to F5.
class PresetKeys : public LengthInput {
 protected:
  void SetUp() override {
    LengthInput::SetUp();
    G().UnitFormat = 3;
    G().PresetLengthCount = 5;
    for (int i = 0; i < 5; ++i) G().PresetLengths[i] = Mm(100 * (i + 1));
  }
  // Steps command 13 with the sub-command 12 ended by key (0: Enter).
  int16_t Step13(int16_t key) {
    // The sub-command does not run; its outcome is written into the record the host kept, so a
    // start call must come first.
    host.sub->endedByKey = key != 0;
    host.sub->endKey = key;
    return GetLengthKeysCmd(2, state, &args);
  }
  float target = 0;
  TGetLengthKeysArgs args;
};

TEST_F(PresetKeys, ComposedWithFunctionKeys) {
  target = Mm(1000);
  args.target = &target;
  args.promptMsg = 866;
  args.absolute = 1;
  EXPECT_EQ(GetLengthKeysCmd(0, state, &args), 12);
  EXPECT_EQ(host.infos.back(), MsgText(866));
  EXPECT_EQ(host.prompts.back(), MsgText(866));
  // A label fills exactly 8 characters, padded with blanks.
  EXPECT_EQ(host.labels[1], "0.10 m  ");
  EXPECT_EQ(host.labels[5], "0.50 m  ");
  EXPECT_EQ(host.labels[6], "");
  EXPECT_EQ(host.exitKeys, 1);
  ASSERT_NE(host.sub, nullptr);
  // The sub-command edits a working value, not the caller's target. That is why key 6 can bring
  // back 1000 mm below after presets have changed it.
  EXPECT_FLOAT_EQ(*host.sub->target, Mm(1000));
  // The first preset replaces the value, later ones add to it.
  EXPECT_EQ(Step13(kKeyF1 + 1), 12);                     // F2: 0.2 m
  EXPECT_EQ(Step13(kKeyF1 + 2), 12);                     // F3: + 0.3 m
  // 200 + 300 mm; the starting 1000 mm is gone.
  EXPECT_NEAR(*host.sub->target, Mm(500), 1e-3);
  // The sign stays switched until the key is pressed again: it turns the next preset into 500 -
  // 100 = 400 mm and still holds after keys 6 and 19.
  EXPECT_EQ(Step13(kKeyShiftF1 + 7), 12);                // key 18: the sign
  EXPECT_TRUE(host.toggleOn[18]);
  EXPECT_EQ(Step13(kKeyF1), 12);                         // - 0.1 m
  EXPECT_NEAR(*host.sub->target, Mm(400), 1e-3);
  EXPECT_EQ(Step13(kKeyF1 + 5), 12);                     // key 6 > count: back to the target
  EXPECT_NEAR(*host.sub->target, Mm(1000), 1e-3);
  EXPECT_EQ(Step13(kKeyShiftF1 + 8), 12);                // key 19: zero
  EXPECT_EQ(*host.sub->target, 0);
  EXPECT_EQ(Step13(kKeyF1 + 4), 12);                     // 0 + (-0.5)
  EXPECT_EQ(Step13(kKeyShiftF10), 0);                    // key 20 ends
  // The working value is -500 mm at this point; args.absolute drops the sign when it is stored.
  EXPECT_NEAR(target, Mm(500), 1e-3) << "the absolute value is stored";
  EXPECT_EQ(args.endKey, kKeyShiftF10);
}

TEST_F(PresetKeys, EnterAndStopKeysEnd) {
  target = Mm(1000);
  args.target = &target;
  EXPECT_EQ(GetLengthKeysCmd(0, state, &args), 12);
  *host.sub->target = Mm(1200);  // sub-command 12 read a length
  EXPECT_EQ(Step13(0), 0);
  EXPECT_NEAR(target, Mm(1200), 1e-3);
  // Enter is reported as key 13 although the sub-command's record holds endKey 0.
  EXPECT_EQ(args.endKey, 13);
  EXPECT_EQ(GetLengthKeysCmd(0, state, &args), 12);
  EXPECT_EQ(Step13(402), 0);
  EXPECT_EQ(args.endKey, 402);
  // With the function-key-off flag no menu is built and presets do nothing.
  G().FnKeysOff = 1;
  // The earlier starts have already cleared the keys, so the count begins again here.
  host.clears = 0;
  target = Mm(1000);
  EXPECT_EQ(GetLengthKeysCmd(0, state, &args), 12);
  EXPECT_EQ(host.clears, 0);
  EXPECT_EQ(Step13(kKeyF1), 12);
  EXPECT_NEAR(*host.sub->target, Mm(1000), 1e-3);
}

// Works like the preset command but calls the editor itself, so each change of the value shows in
// the edit text. 1104 is the host's number for the editor that also takes a point.
TEST_F(PresetKeys, LengthOrPoint) {
  target = Mm(1000);
  args.target = &target;
  args.maxLen = 10;
  EXPECT_EQ(GetLengthOrPointCmd(0, state, &args), 1104);
  EXPECT_EQ(EditText(), "1.00");
  Press(kKeyF1 + 2);  // preset 3
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 1104);
  EXPECT_EQ(EditText(), "0.30");
  Press(kKeyShiftF1 + 8);  // zero: the edit line shows it
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 1104);
  EXPECT_EQ(EditText(), "0.00");
  Type("1.5x");  // not a length: back to the target
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 1104);
  // The presets changed only the working value, so the target still gives 1.00.
  EXPECT_EQ(EditText(), "1.00");
  Type("1.00000000000");  // too long: the target again
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 1104);
  EXPECT_EQ(host.infos.back(), MsgText(2169));
  EXPECT_EQ(EditText(), "1.00");
  Type("=V3=0.25*2");
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 1104);
  EXPECT_EQ(EditText(), "0.50");
  // The assignment keeps the number as calculated, 0.5, not converted to internal units.
  EXPECT_EQ(ExprGetValue(3), 0.5f);
  Type("0.50");
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 0);
  EXPECT_NEAR(target, Mm(500), 1e-3);
  EXPECT_EQ(args.pointFlag, 0);
  // A click answers with its point.
  EXPECT_EQ(GetLengthOrPointCmd(0, state, &args), 1104);
  // A click arrives as an entry ended by key 0 with pointFlag set.
  Press(0);
  host.edit->pointFlag = 1;
  host.edit->x = 1, host.edit->y = 2, host.edit->z = 3;
  EXPECT_EQ(GetLengthOrPointCmd(2, state, &args), 0);
  EXPECT_EQ(args.pointFlag, 1);
  EXPECT_EQ(args.y, 2);
  EXPECT_NEAR(target, Mm(500), 1e-3) << "a click leaves the length";
}

TEST_F(LengthInput, WithoutHostNothingIsPushed) {
  SetLengthInputHost(nullptr);
  float target = 0;
  TGetLengthArgs a;
  a.target = &target;
  // With no host to push the editor, the command finishes at once with 0.
  EXPECT_EQ(GetLengthCmd(0, state, &a), 0);
  // Has no result to compare; the call only has to return without a host.
  FnKeyLengthLabels();
}

}  // namespace
