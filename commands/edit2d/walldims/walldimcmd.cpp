// The wall dimension command (1123): its menus and the settings they change,
// its steps and its life; the working steps (walls collected, dimensions
// made and recomputed, texts moved) are in walldimwork.cpp. New wall
// dimensions go to the "DIM" layer of the current zone; while the command
// runs the current text settings are the dimension ones.
//
// Steps: 1 main menu; 11, 12 direction; 21..31 texts; 41..45 marks; 51..53
// extension lines; 60, 61 the dimension line of a new or an existing
// dimension; 70, 71 the same on arc walls; 81 options; 99 a global key;
// 101..103 unit text; 111..120 name texts; 131..135 rows; 141..144 editing
// texts; 150 the zone question; 0 finished.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/expansion/dimsettings.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/walldims/walldims.h"
#include "commands/edit2d/walldims/walldimstate.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"

namespace {

// Runs the wall dimension command as a machine of steps: Show asks for whatever the current step
// needs, Handle takes the answer and picks the next step, and Enter and Leave set up and undo the
// surroundings. The path of control is held in s.step, and the answers arrive in records of the
// same state, so Ask and Handle must agree on which record belongs to which step. Settings live in
// two places: the wall dimension blocks in s.set, which Handle reads again before most menu steps
// and which must therefore be stored after a change, and the general dimension settings, which are
// fetched as a copy and put back. Whatever Enter and the text placing step borrow from the
// dimension settings is returned by Leave.
TWallDimTextStyleForm g_textStyleForm = nullptr;


using namespace wdim;

// The steps before which the blocks are read again (a global key may have
// changed them).
constexpr int16_t kReloadSteps[] = {1, 11, 21, 41, 51, 60, 61, 70, 71, 81, 101, 111, 131, 141, 142, 150};

// ---- Menus -----------------------------------------------------------------------------

void Title(int16_t msg) { SetMenuTitleMsg(msg); }
// Slots 1 to 10 come back as kF1 to kF10 and slots 11 to 19 as kS1 to kS9, so slot 12 of the main
// menu is the kS2 case of KeyMain. A menu and its key function must be changed together.
void Key(int16_t slot, int16_t msg) { SetFunctionKeyMsg(slot, msg, true); }
void Toggle(int16_t slot, int16_t msg, bool on) { SetToggleKeyMsg(slot, msg, on, true); }

// Two decimals, so 1.5 gives "1.50"; snprintf cuts a very long number at 31 characters.
std::string Num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", double(v));
  return b;
}

std::string Dis(float v) {
  Str255 t;
  MsgAddDisScaled(t.b, 255, v);
  return t.str();
}

// Size and offset are lengths and are written by Dis; slant and aspect are plain numbers and are
// written by Num.
void ShowTextInfo() {
  const TDimSettings d = DimSettingsGet();
  EditInfoText(EditMsg(219) + Dis(d.DimTextSize) + EditMsg(220) + std::to_string(d.DimTextWeight) + EditMsg(848) +
               Num(d.DimTextSlant) + EditMsg(847) + Num(d.DimTextAspect) + EditMsg(1320) + Dis(d.DimTextOffset));
}

void ShowMarkInfo() {
  const TDimSettings d = DimSettingsGet();
  std::string t = EditMsg(219) + Num(d.DimMarkSize);
  // The ratio belongs to mark kind 0 and the weight to kind 1, the same split that decides what
  // key 6 offers in MenuMark.
  if (d.DimMarkKind == 0) t += EditMsg(847) + Num(d.DimArrowRatio);
  if (d.DimMarkKind == 1) t += EditMsg(220) + std::to_string(d.DimTickWeight);
  EditInfoText(t);
}

// Kind and key are cleared before the call so that no key of the last question is left over.
// Handle reads kind 0 as a picked point and kind 2 as a key.
int16_t AskPoint(TWallDimState& s, int16_t prompt) {
  SetExitKey();
  EditPrompt(prompt);
  s.pt.resultKind = 0;
  s.pt.keyCode = 0;
  int16_t result = kResultDone;
  CallGetPoint(0, s.pt, result);
  return result;
}

// The keys of the place-by-hand switch, the option switch and the text
// settings carry labels 2878, 2879 and 2883: the numbers 2838, 2839 and
// 2841 are the DXF export's messages.
int16_t MenuMain(TWallDimState& s) {
  const TWallDimBlock1& b1 = s.set.b1;
  const TWallDimBlock3& b3 = s.set.b3;
  Title(6131);
  ClearFunctionKeys();
  // One switch shown as two opposite toggles: exactly one of slots 4 and 5 is lit.
  Toggle(4, 2832, On(b1.parallel));
  Toggle(5, 2833, !On(b1.parallel));
  Toggle(7, 2834, On(b3.row[0]));
  Toggle(8, 2835, On(b3.row[1]));
  Toggle(9, 2836, On(b3.row[2]));
  Toggle(10, 2837, On(b3.secondForm));
  Toggle(12, 2878, On(b1.byHand));
  Toggle(13, 2879, On(b3.optionSwitch));
  // The options key is offered just while the option switch is on, and KeyMain makes the same test
  // before it opens that menu.
  if (On(b3.optionSwitch)) Key(14, 2840);
  Key(15, 2883);
  Key(16, 2842);
  Key(17, 2843);
  Key(18, 6176);
  Key(19, 6521);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuDir(TWallDimState& s) {
  Title(6132);
  ClearFunctionKeys();
  Toggle(1, 2847, s.set.b1.dirKind == 0);
  Toggle(2, 2848, s.set.b1.dirKind == 1);
  Key(3, 2849);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuOptions(TWallDimState& s) {
  Title(6133);
  ClearFunctionKeys();
  // Slot i + 1 shows bit i + 1, so options = 10 (bits 1 and 3) lights slots 1 and 3. Bit 0 is left
  // out of this menu.
  for (int i = 0; i < 3; ++i) Toggle(int16_t(1 + i), int16_t(6070 + i), (s.set.b1.options >> (i + 1)) & 1);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuText(TWallDimState& s) {
  Title(6134);
  ShowTextInfo();
  ClearFunctionKeys();
  Key(6, 2857);
  Key(7, 2860);
  Key(9, 6151);
  Key(12, 2858);
  Key(15, 6820);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuUnit(TWallDimState& s) {
  Title(6136);
  ClearFunctionKeys();
  const bool on = On(s.set.b1.unitSwitch);
  Toggle(1, 2855, on);
  // With the switch off these keys are not offered, and KeyUnit then refuses them too, which sends
  // them on to the global keys.
  if (on) {
    Key(3, 2856);
    Key(12, 2859);
  }
  return AskPoint(s, kPromptMenu);
}

int16_t MenuNames(TWallDimState& s) {
  Title(6137);
  ClearFunctionKeys();
  const bool on = On(s.set.b3.nameSwitch);
  Toggle(1, 6140, on);
  if (on) {
    // Slots 3 to 10 stand for names 1 to 8; KeyNames turns the key back into a step by the same
    // offset.
    for (int i = 0; i < 8; ++i) Key(int16_t(3 + i), int16_t(6141 + i));
    Key(12, 6149);
  }
  return AskPoint(s, kPromptMenu);
}

int16_t MenuMark(TWallDimState& s) {
  const int16_t kind = DimSettingsGet().DimMarkKind;
  Title(6135);
  ShowMarkInfo();
  ClearFunctionKeys();
  Toggle(1, 2866, kind == 0);
  Toggle(2, 2867, kind == 1);
  Toggle(3, 2868, kind == 2);
  // The variant is held apart from the kind, so this toggle can be lit together with any one of
  // the three above.
  Toggle(4, 6150, s.set.b1.markVariant == 4);
  Key(5, 2870);
  if (kind == 0) Key(6, 2871);
  if (kind == 1) Key(6, 2872);
  Key(10, 2869);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuExt(TWallDimState& s) {
  TWallDimBlock1& b1 = s.set.b1;
  // A stored 1 is shown as kind 0. Handle may read the 1 back from the drawing before the key is
  // taken, which does no harm because KeyExt compares with 2 alone.
  if (b1.extKind == 1) b1.extKind = 0;
  Title(6139);
  ClearFunctionKeys();
  Toggle(2, 2846, b1.extKind != 2);
  Toggle(3, 2865, b1.extKind == 2);
  if (b1.extKind == 2) {
    Toggle(4, 2874, On(b1.extSwitch));
    Toggle(5, 2875, !On(b1.extSwitch));
  }
  Key(6, 2876);
  if (b1.extKind == 2) Key(7, 2877);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuRows(TWallDimState& s) {
  const uint8_t* o = s.set.b3.rowOption;
  Title(6176);
  ClearFunctionKeys();
  Key(1, 6177);
  Key(2, 6178);
  Key(3, 6179);
  Toggle(5, 6180, On(o[0]));
  Toggle(6, 6181, On(o[1]));
  Toggle(7, 6182, On(o[2]));
  // Options 3 and 4 are choices between two forms and take two opposite toggles each, while
  // options 0 to 2 are plain switches with one slot each.
  Toggle(9, 6278, On(o[3]));
  Toggle(10, 6279, !On(o[3]));
  Toggle(11, 6280, On(o[4]));
  Toggle(12, 6281, !On(o[4]));
  Key(14, 2844);
  return AskPoint(s, kPromptMenu);
}

int16_t MenuEdit(TWallDimState& s) {
  Title(6521);
  ClearFunctionKeys();
  Key(1, 2845);
  return AskPoint(s, 6580);
}

// ---- The dimension settings behind the inputs ----------------------------------------------

// Which dimension setting a value input edits.
float* DimFloat(TDimSettings& d, int16_t step) {
  // The pointer leads into the caller's copy, so a value written through it counts only after
  // DimSettingsPut. Null means the step edits no float, and the caller goes on to the other kinds
  // of value.
  switch (step) {
    case kStTextOffset: return &d.DimTextOffset;
    case kStMarkSize: return &d.DimMarkSize;
    case kStArrowRatio: return &d.DimArrowRatio;
    case kStExtBeyond: return &d.DimExtBeyond;
    case kStExtOffset: return &d.DimExtOffset;
    case kStOvershoot: return &d.DimLineOvershoot;
    default: return nullptr;
  }
}

// The unit and name colours are missing here because they are kept in block 1, not in the
// dimension settings; TakeInput and AskInput treat them separately.
int16_t* DimInt(TDimSettings& d, int16_t step) {
  switch (step) {
    case kStTextColour: return &d.DimTextColour;
    case kStTickWeight: return &d.DimTickWeight;
    case kStMarkColour: return &d.DimMarkColour;
    default: return nullptr;
  }
}

// The text of a text input: the unit text and the name texts.
uint8_t* TextField(TWallDimState& s, int16_t step, int& cap) {
  // cap is the number of characters without the length byte, so the field itself is cap + 1 bytes:
  // a name text has cap 7 in 8 bytes. On null cap is left as it was.
  if (step == kStUnitText) return cap = 8, s.set.b3.unitText;
  if (step >= kStName1 && step < kStName8) return cap = 7, s.set.b2.names[step - kStName1];
  if (step == kStName8) return cap = 11, s.set.b2.lastName;
  return nullptr;
}

// The value an input edited goes back where it belongs.
void TakeInput(TWallDimState& s, int16_t step) {
  TDimSettings d = DimSettingsGet();
  // Mark size and arrow ratio lose their sign here: an entered -2.5 is stored as 2.5. The other
  // floats are taken as entered.
  if (float* f = DimFloat(d, step)) {
    *f = (step == kStMarkSize || step == kStArrowRatio) ? std::fabs(s.valueF) : s.valueF;
    DimSettingsPut(d);
  } else if (int16_t* i = DimInt(d, step)) {
    *i = s.valueI;
    DimSettingsPut(d);
  } else if (step == kStUnitColour) {
    s.set.b1.unitColour = s.valueI;
  } else if (step == kStNameColour) {
    s.set.b1.nameColour = s.valueI;
  } else if (step >= kStDist1 && step <= kStDist3) {
    s.set.b3.dist[step - kStDist1] = s.valueF;
  } else if (step == kStDirAngle) {
    s.set.b1.fixedAngle = s.valueF;
  } else {
    int cap = 0;
    if (uint8_t* t = TextField(s, step, cap)) {
      // The whole field with its length byte is cleared first, so no characters of a longer former
      // text stay behind the new one in the stored block.
      std::memset(t, 0, size_t(cap) + 1);
      StrFromView(t, cap, StrView(s.buf).substr(0, size_t(cap)));
    }
  }
  // Needed because the next menu step reads the blocks again; a change left in s.set alone would
  // be lost there.
  Store(s);
}

// The step an input returns to.
int16_t MenuOfInput(int16_t step) {
  // The range tests rely on the numbering of the steps, so a new step must be numbered inside the
  // group of its menu. An input not covered here would return to the main menu.
  if (step == kStDirAngle) return kStDir;
  if (step == kStTextOffset || step == kStTextColour || step == kStTextStyle) return kStText;
  if (step >= kStMarkSize && step <= kStMarkColour) return kStMark;
  if (step == kStExtBeyond || step == kStExtOffset) return kStExt;
  if (step == kStUnitText || step == kStUnitColour) return kStUnit;
  if (step >= kStName1 && step <= kStNameColour) return kStNames;
  if (step >= kStDist1 && step <= kStOvershoot) return kStRows;
  return kStMain;
}

// Ask and Handle test this before their switches, so the steps named here need no case there. A
// new input step must be added here, in AskInput, in TakeInput and in MenuOfInput.
bool IsInputStep(int16_t step) {
  return step == kStDirAngle || step == kStTextOffset || step == kStTextColour ||
         (step >= kStMarkSize && step <= kStMarkColour) || step == kStExtBeyond || step == kStExtOffset ||
         step == kStUnitText || step == kStUnitColour || (step >= kStName1 && step <= kStNameColour) ||
         (step >= kStDist1 && step <= kStOvershoot);
}

// The present value is copied into valueF, valueI or buf and offered as the preset; the question
// writes its answer to the same place, where TakeInput picks it up. The local copy of the
// dimension settings is just read.
int16_t AskInput(TWallDimState& s) {
  const int16_t step = s.step;
  int16_t result = kResultDone;
  TDimSettings d = DimSettingsGet();
  ClearFunctionKeys();
  SetExitKey();
  if (float* f = DimFloat(d, step)) {
    s.valueF = *f;
    switch (step) {
      case kStTextOffset: CallGetLengthKeys(6152, &s.valueF, 1, s.length, result); break;
      case kStMarkSize: CallGetRealKeys(6456, 0, &s.valueF, 1, s.real, result); break;
      case kStArrowRatio: CallGetRealKeys(6457, 0, &s.valueF, 1, s.real, result); break;
      case kStExtBeyond: CallGetLengthKeys(6461, &s.valueF, 1, s.length, result); break;
      case kStExtOffset: CallGetLengthKeys(6462, &s.valueF, 1, s.length, result); break;
      // Of the steps DimFloat knows, the overshoot of the dimension line is the one left for this
      // case.
      default: CallGetLengthKeys(6460, &s.valueF, 1, s.length, result); break;
    }
    return result;
  }
  if (step == kStTickWeight) {
    s.valueI = d.DimTickWeight;
    CallGetIntegerKeys(6458, &s.valueI, 2, 1, s.integer, result);
    return result;
  }
  if (step == kStTextColour || step == kStMarkColour || step == kStUnitColour || step == kStNameColour) {
    if (step == kStTextColour) {
      s.valueI = d.DimTextColour;
      // A colour outside 1 to 15 cannot be offered as it is, so the pen colour of the drawing
      // stands in: with 0 stored and pen colour 3, the question starts at 3, and accepting it
      // stores 3.
      if (s.valueI < 1 || s.valueI > 15) s.valueI = Dwg()->pen.color;
    } else if (step == kStMarkColour) {
      s.valueI = d.DimMarkColour;
    } else {
      s.valueI = step == kStUnitColour ? s.set.b1.unitColour : s.set.b1.nameColour;
    }
    CallGetColor(2947, &s.valueI, s.colour, result);
    return result;
  }
  if (step >= kStDist1 && step <= kStDist3) {
    s.valueF = s.set.b3.dist[step - kStDist1];
    CallGetLengthKeys(6459, &s.valueF, 1, s.length, result);
    return result;
  }
  if (step == kStDirAngle) {
    s.valueF = s.set.b1.fixedAngle;
    CallGetAngleKeys(6450, &s.valueF, 0, s.angle, result);
    return result;
  }
  int cap = 0;
  if (const uint8_t* t = TextField(s, step, cap)) {
    // The buffer is shared by the unit text and all the name texts, so it is emptied before the
    // next text goes in.
    std::memset(s.buf, 0, sizeof s.buf);
    StrFromView(s.buf, cap, StrView(t).substr(0, size_t(cap)));
    EditPrompt(6455);
    CallGetString(s.buf, int16_t(cap), s.str, result);
    return result;
  }
  return kResultDone;
}

// ---- Keys of the menus ------------------------------------------------------------------

// A key no menu takes goes to the global keys and comes back to its menu.
void Escape(TWallDimState& s, int16_t key) {
  // The step must be saved before it is overwritten below; Handle goes back to it once the global
  // key is done.
  s.escReturn = s.step;
  s.escKey = key;
  s.step = kStEscape;
}

// Each menu's keys: true when the menu takes the key (and has acted on it).
bool KeyMain(TWallDimState& s, int16_t key) {
  TWallDimBlock1& b1 = s.set.b1;
  TWallDimBlock3& b3 = s.set.b3;
  switch (key) {
    case kF4: Set(b1.parallel, true); break;
    case kF5:
      // Leaving the parallel direction also turns placing by hand on, then asks for the direction
      // to use instead.
      Set(b1.parallel, false);
      Set(b1.byHand, true);
      s.step = kStDir;
      break;
    case kF7: WallDimFlipRow(s.set, 0); break;
    case kF8: WallDimFlipRow(s.set, 1); break;
    case kF9: WallDimFlipRow(s.set, 2); break;
    case kF10: Flip(b3.secondForm); break;
    case kS2:
      Flip(b1.byHand);
      // The counterpart of kF5: without placing by hand the dimension is parallel again. After kF5
      // (parallel off, by hand on), kS2 gives by hand off and parallel on, so these keys never
      // lead to both being off.
      if (!On(b1.byHand)) Set(b1.parallel, true);
      break;
    case kS3: Flip(b3.optionSwitch); break;
    case kS4:
      // With the switch off the key still counts as taken and does nothing; it is not passed to
      // the global keys.
      if (On(b3.optionSwitch)) s.step = kStOptions;
      break;
    case kS5: s.step = kStText; break;
    case kS6: s.step = kStMark; break;
    case kS7: s.step = kStExt; break;
    case kS8: s.step = kStRows; break;
    case kS9: s.step = kStEdit; break;
    default: return false;
  }
  return true;
}

bool KeyDir(TWallDimState& s, int16_t key) {
  switch (key) {
    case kF1: s.set.b1.dirKind = 0; break;
    case kF2: s.set.b1.dirKind = 1; break;
    case kF3:
      // The kind changes before the angle is asked, and MenuKey stores it, so the fixed direction
      // is already chosen while the angle question is open.
      s.set.b1.dirKind = 2;
      s.step = kStDirAngle;
      break;
    default: return false;
  }
  return true;
}

bool KeyOptions(TWallDimState& s, int16_t key) {
  if (key >= kF1 && key <= kF3) {
    // Flips one bit and leaves the others: kF2 flips bit 2, so options 2 becomes 6 and then 2
    // again.
    s.set.b1.options = int16_t(s.set.b1.options ^ (1 << (key - kF1 + 1)));
  } else {
    return false;
  }
  return true;
}

bool KeyText(TWallDimState& s, int16_t key) {
  switch (key) {
    case kF6: s.step = kStUnit; break;
    case kF7: s.step = kStNames; break;
    case kF9: s.step = kStTextOffset; break;
    case kS2: s.step = kStTextColour; break;
    case kS5:
      // The form is optional and may be null. Its result is not needed here, as the form stores
      // the style itself.
      if (g_textStyleForm) g_textStyleForm();
      else EditInfo(6997);
      break;
    default: return false;
  }
  return true;
}

bool KeyUnit(TWallDimState& s, int16_t key) {
  const bool on = On(s.set.b1.unitSwitch);
  if (key == kF1) {
    Flip(s.set.b1.unitSwitch);
  } else if (key == kF3 && on) {
    s.step = kStUnitText;
  } else if (key == kS2 && on) {
    s.step = kStUnitColour;
  } else {
    return false;
  }
  return true;
}

bool KeyNames(TWallDimState& s, int16_t key) {
  const bool on = On(s.set.b3.nameSwitch);
  if (key == kF1) {
    Flip(s.set.b3.nameSwitch);
  } else if (key >= kF3 && key <= kF10 && on) {
    // kF5 gives the third name step, for which TextField finds names[2]; kF10 gives the eighth,
    // which is lastName.
    s.step = int16_t(kStName1 + (key - kF3));
  } else if (key == kS2 && on) {
    s.step = kStNameColour;
  } else {
    return false;
  }
  return true;
}

bool KeyMark(TWallDimState& s, int16_t key) {
  TDimSettings d = DimSettingsGet();
  if (key >= kF1 && key <= kF3) {
    // The mark kind is a general dimension setting and is put back at once; the variant below
    // belongs to block 1 and is stored by MenuKey.
    d.DimMarkKind = int16_t(key - kF1);
    DimSettingsPut(d);
  } else if (key == kF4) {
    s.set.b1.markVariant = s.set.b1.markVariant == 4 ? 0 : 4;
  } else if (key == kF5) {
    s.step = kStMarkSize;
  } else if (key == kF6 && d.DimMarkKind == 0) {
    s.step = kStArrowRatio;
  } else if (key == kF6 && d.DimMarkKind == 1) {
    s.step = kStTickWeight;
  } else if (key == kF10) {
    s.step = kStMarkColour;
  } else if (key != kF6) {
    // kF6 with mark kind 2 does not get here: it counts as taken, though there is nothing to edit
    // for that kind.
    return false;
  }
  return true;
}

bool KeyExt(TWallDimState& s, int16_t key) {
  TWallDimBlock1& b1 = s.set.b1;
  // Keys 4, 5 and 7 have a meaning with kind 2 alone, as in MenuExt; with kind 0 they fall through
  // to the global keys.
  const bool two = b1.extKind == 2;
  if (key == kF2) {
    b1.extKind = 0;
  } else if (key == kF3) {
    b1.extKind = 2;
  } else if ((key == kF4 || key == kF5) && two) {
    Set(b1.extSwitch, key == kF4);
  } else if (key == kF6) {
    s.step = kStExtBeyond;
  } else if (key == kF7 && two) {
    s.step = kStExtOffset;
  } else {
    return false;
  }
  return true;
}

bool KeyRows(TWallDimState& s, int16_t key) {
  uint8_t* o = s.set.b3.rowOption;
  switch (key) {
    case kF1:
    case kF2:
    // kF1 to kF3 lead to three consecutive steps, and TakeInput uses the same offset as the index
    // 0 to 2 into dist.
    case kF3: s.step = int16_t(kStDist1 + (key - kF1)); break;
    case kF5:
    case kF6:
    case kF7: Flip(o[key - kF5]); break;
    case kF9: Set(o[3], true); break;
    case kF10: Set(o[3], false); break;
    case kS1: Set(o[4], true); break;
    case kS2: Set(o[4], false); break;
    case kS4: s.step = kStOvershoot; break;
    default: return false;
  }
  return true;
}

// A menu key: the exit key goes back to the menu before, a key the menu does
// not take goes to the global keys; the settings a key changed are stored.
void MenuKey(TWallDimState& s, int16_t key, bool (*take)(TWallDimState&, int16_t), int16_t back) {
  if (key == kKeyExit) {
    s.step = back;
  } else if (!take(s, key)) {
    Escape(s, key);
    // A refused key has changed no setting, so nothing is stored.
    return;
  }
  Store(s);
}

// ---- Steps -------------------------------------------------------------------------------

bool Reloads(int16_t step) {
  for (int16_t r : kReloadSteps)
    if (r == step) return true;
  return false;
}

void StepPlace(TWallDimState& s) {
  // Ask lent DimTextSize to the text being placed, so it is given back before any branch runs.
  // With a setting of 2.5 and a text of height 5, the setting is 5 during the question and 2.5
  // again from here on. A placeTextSize of 0 means nothing is lent.
  TDimSettings d = DimSettingsGet();
  if (s.placeTextSize != 0) {
    d.DimTextSize = s.placeTextSize;
    DimSettingsPut(d);
    s.placeTextSize = 0;
  }
  DragClear();
  const TDimTextPointArgRec& r = s.textPoint;
  if (r.resultKind == 0) {
    const TVec3 at = r.point;  // a copy: the answer record is packed
    TextPlace(s, at);
    s.step = kStEdit;
    return;
  }
  // An answer that is neither point nor key leaves the step alone, so the place is asked again.
  if (r.resultKind != 2) return;
  TEntRec dim{};
  switch (r.key) {
    case kF2: s.step = kStTurn; break;
    case kF5:
      if (!EditedDim(s, dim)) {
        // The dimension could not be read again, so the move is given up; with moving cleared,
        // Leave will not try to cancel it.
        s.moving = 0;
        s.step = kStEdit;
        break;
      }
      TextRestore(s, dim);
      // Goes round the texts, numbered from 1: with three texts, index 1 leads to 2 and index 3
      // leads back to 1. The inner test keeps the divisor at 1 when the count is 0.
      if (!TextChoose(s, dim, int16_t(s.edit.index % (s.edit.count > 0 ? s.edit.count : 1) + 1))) {
        s.moving = 0;
        EditDraw(dim, 1);
        s.step = kStEdit;
      }
      break;
    case kF7:
      TextAutomatic(s);
      s.step = kStEdit;
      break;
    case kKeyExit:
      TextCancel(s);
      s.step = kStEdit;
      break;
    default: break;
  }
}

void Handle(TWallDimState& s) {
  // Input steps are not in the list: they change one field of the blocks as loaded earlier, and
  // TakeInput then stores the blocks.
  if (Reloads(s.step)) WallDimSettingsLoad(s.set);
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  if (IsInputStep(s.step)) {
    TakeInput(s, s.step);
    s.step = MenuOfInput(s.step);
    return;
  }
  switch (s.step) {
    case kStMain:
      if (point) {
        const TVec3 at = s.pt.point;  // a copy: the answer record is packed
        PointMain(s, at);
      } else if (s.pt.resultKind == 2) {
        MenuKey(s, key, KeyMain, kStDone);
      }
      break;
    // A picked point means nothing in the submenus; the step stays and the same menu is asked
    // again.
    case kStDir: if (!point) MenuKey(s, key, KeyDir, kStMain); break;
    case kStOptions: if (!point) MenuKey(s, key, KeyOptions, kStMain); break;
    case kStText: if (!point) MenuKey(s, key, KeyText, kStMain); break;
    case kStUnit: if (!point) MenuKey(s, key, KeyUnit, kStText); break;
    case kStNames: if (!point) MenuKey(s, key, KeyNames, kStText); break;
    case kStMark: if (!point) MenuKey(s, key, KeyMark, kStMain); break;
    case kStExt: if (!point) MenuKey(s, key, KeyExt, kStMain); break;
    case kStRows: if (!point) MenuKey(s, key, KeyRows, kStMain); break;
    case kStLineNew:
    case kStLineOld: {
      // Ends what WallDimDragBegin started in Ask, whatever the answer was, before the key or the
      // point is acted on.
      WallDimDragEnd(s);
      const TDimLinePointArgRec& r = s.linePt;
      if (r.resultKind == 2) {
        HighlightClearAll(true, true);
        s.collecting = 0;
        WallDimDragKey(s, r.key);
      } else if (r.resultKind == 0) {
        const TVec3 at = r.point;  // a copy: the answer record is packed
        if (s.step == kStLineNew) {
          // While a new line is being placed a point takes the same way as a pick in the main
          // menu, so PointMain has to tell the two apart by the state.
          PointMain(s, at);
        } else {
          WallDimDirLine(s, at);
          WallDimRecompute(s, s.ent);
          s.step = s.collectReturn;
        }
      }
      break;
    }
    case kStArcNew:
    case kStArcOld:
      DragClear();
      if (s.pt.resultKind == 2) {
        WallDimDragKey(s, key);
      } else if (point) {
        // The point is handed over through the state, so both fields must be set before the
        // dimension is made or recomputed.
        s.lineSet = 1;
        s.linePoint = s.pt.point;
        if (s.step == kStArcNew)
          WallDimCreate(s);
        else
          WallDimRecompute(s, s.ent);
        s.step = s.collectReturn;
      }
      break;
    case kStEscape: s.step = s.escReturn; break;
    case kStEdit:
      if (point) {
        TEntRec dim{};
        const TVec3 at = s.pt.point;
        if (WallDimPickAt(at, dim)) {
          // A fresh record, so that no position, angle or index of the text edited before carries
          // over.
          s.edit = TTextEdit{};
          s.edit.dim = dim.own;
          s.edit.pick = s.pt.point;
          // When no text can be chosen the step stays, and the user can pick another dimension.
          if (TextChoose(s, dim, 1)) s.step = kStPlace;
        }
      } else if (key == kF1) {
        s.step = kStExplode;
      } else if (key == kKeyExit) {
        s.step = kStMain;
      } else if (s.pt.resultKind == 2) {
        Escape(s, key);
      }
      break;
    case kStExplode:
      // After a selection is dissolved the step does not change, so further selections can follow
      // until the exit key.
      if (s.sel.resultKind == 0)
        WallDimExplodeAll(s.scan, DwgCurLayer());
      else if (s.sel.key == kKeyExit)
        s.step = kStEdit;
      break;
    case kStPlace: StepPlace(s); break;
    case kStTurn:
      DragClear();
      if (point) {
        const TVec3& c = s.edit.pos;
        // The direction from the text's position to the picked point, in radians: a point 10 to
        // the right and 10 above gives about 0.785. With a key instead of a point the angle stays
        // as it was.
        s.edit.angle = float(std::atan2(double(s.pt.point.y) - c.y, double(s.pt.point.x) - c.x));
      }
      s.step = kStPlace;
      break;
    case kStZone:
      // Any answer other than 0 ends the command. If the zone cannot be made current, the step
      // stays and the question comes again.
      if (s.zone.answer != 0) {
        s.step = kStDone;
      } else if (ZoneLyrSetCurrentCON(s.zone.zone.b)) {
        ZoneLyrsShowOnlyCurrent(true);
        Str255 dim;
        ZoneGroupDIM(dim.b);
        ZoneLyrSetCurrent(dim.b);
        s.step = s.zoneReturn;
      }
      break;
    default: s.step = kStDone; break;
  }
}

int16_t Ask(TWallDimState& s) {
  int16_t result = kResultDone;
  if (IsInputStep(s.step)) return AskInput(s);
  switch (s.step) {
    case kStMain: return MenuMain(s);
    case kStDir: return MenuDir(s);
    case kStOptions: return MenuOptions(s);
    case kStText: return MenuText(s);
    case kStUnit: return MenuUnit(s);
    case kStNames: return MenuNames(s);
    case kStMark: return MenuMark(s);
    case kStExt: return MenuExt(s);
    case kStRows: return MenuRows(s);
    case kStLineNew:
    case kStLineOld:
      ClearFunctionKeys();
      SetExitKey();
      // Handle calls WallDimDragEnd for both of these steps, so the two calls must stay paired.
      WallDimDragBegin(s);
      EditPrompt(s.step == kStLineNew ? 6073 : 6074);
      s.linePt = TDimLinePointArgRec{};
      CallCmd316(s.line1, s.line2, s.linePt, result);
      return result;
    case kStArcNew:
    case kStArcOld:
      ClearFunctionKeys();
      DragCircleCentre(s.line1, false, false, 8);
      return AskPoint(s, 6074);
    case kStEscape:
      CallGlobalEscape(s.escKey, s.esc, result);
      return result;
    case kStEdit: return MenuEdit(s);
    case kStExplode:
      ClearFunctionKeys();
      SetExitKey();
      // The scan is kept in the state, so it is reset before each question; otherwise conditions
      // of the last selection could remain.
      ScanInitDefault(s.scan);
      s.sel = TSelectMsgArgRec{};
      CallSelectEntities(6520, &s.scan, s.fence, result, s.sel);
      return result;
    case kStPlace: {
      ClearFunctionKeys();
      Key(2, 6578);
      if (s.edit.count > 1) Key(5, 6579);
      Key(7, 6584);
      SetExitKey();
      EditPrompt(6582);
      // The text's present position serves both as the reference point for input and as the base
      // of the dragged picture.
      KernelGlobals->RefPoint = s.edit.pos;
      KernelGlobals->RefPointValid = 1;
      DragState().DragBase = s.edit.pos;
      TDimSettings d = DimSettingsGet();
      s.placeTextSize = d.DimTextSize;
      // CallCmd315 is given the width and angle but no height, so the height travels through the
      // dimension text size. The old size is kept in placeTextSize for StepPlace or Leave to put
      // back.
      d.DimTextSize = s.edit.height;
      DimSettingsPut(d);
      s.textPoint = TDimTextPointArgRec{};
      CallCmd315(s.edit.width, s.edit.angle, s.textPoint, result);
      return result;
    }
    case kStTurn: {
      ClearFunctionKeys();
      const TVec3& c = s.edit.pos;
      // The dragged rectangle has the text's width and height, starting from its position.
      DragRectRotated(c, c, TVec3{c.x + s.edit.width, c.y + s.edit.height, c.z}, Dwg()->pen.color);
      return AskPoint(s, 6581);
    }
    case kStZone:
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(3105);
      s.zone = TZoneArgRec{};
      s.zone.flag = 1;
      ZoneGroupDIM(s.zone.group.b);
      CallZoneCmd(s.zone, result);
      return result;
    default: return kResultDone;
  }
}

void Enter(TWallDimState& s) {
  s.placeTextSize = 0;
  s.moving = 0;
  s.step = kStMain;
  s.scale = 1;
  if (ZoneLyrSetCurrentCON(ShortStr<1>().b)) {
    Str255 dim;
    ZoneGroupDIM(dim.b);
    ZoneLyrSetCurrent(dim.b);
  } else {
    s.zoneReturn = kStMain;
    s.step = kStZone;
  }
  TDimSettings d = DimSettingsGet();
  // Also catches 0 and negative values. It must come before DimTextValuesTake, which is given the
  // corrected copy.
  if (d.DimTextAspect < 1e-6f) {
    d.DimTextAspect = 1.0f;
    DimSettingsPut(d);
  }
  s.kept = DimTextValuesTake(d);
  WallDimSettingsLoad(s.set);
  s.set.b1.textMode = 0;
  s.set.b1.extOptions = 96;
  Store(s);  // the steps read the blocks again
  s.lineSet = 0;
  s.collecting = 0;
}

// Runs once at the end, from Show at the final step or when the command is broken off. The lent
// text size goes back first, then an unfinished text move is cancelled, and the text values kept
// by Enter are returned last.
void Leave(TWallDimState& s) {
  if (s.placeTextSize != 0) {
    TDimSettings d = DimSettingsGet();
    d.DimTextSize = s.placeTextSize;
    DimSettingsPut(d);
    s.placeTextSize = 0;
  }
  if (s.moving) TextCancel(s);
  HighlightClearAll(true, true);
  DragClear();
  Store(s);
  DimTextValuesGiveBack(s.kept);
  s.step = kStDone;
}

int16_t Show(TWallDimState& s) {
  // Steps that need no input go on at once.
  for (int guard = 0; guard < 8; ++guard) {
    if (s.step == kStDone) {
      Leave(s);
      return kResultDone;
    }
    if (s.step == kStTextStyle) {
      // This step has no question of its own and turns into the text menu.
      s.step = kStText;
      continue;
    }
    break;
  }
  return Ask(s);
}

}  // namespace

// The last function is the condition for running at all: the steps use the drawing and the kernel
// globals without testing them.
int16_t CmdWallDim(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TWallDimState> kSteps{Enter, Handle, Show,
                                                   [](TWallDimState& s) {
                                                     // After a normal end Leave has already run and left
                                                     // the step at kStDone; without this test it would
                                                     // run twice.
                                                     if (s.step != kStDone) Leave(s);
                                                   },
                                                   [] { return Dwg() && CurDwgFile() && KernelGlobals; }};
  return RunCmdSteps(kSteps, mode, state);
}

void RegisterWallDimCommand() { RegisterCommand(kCmdWallDim, OnHeap<CmdWallDim>); }

// Passing null takes the form away again, and the text menu's style key goes back to showing
// message 6997.
void SetWallDimTextStyleForm(TWallDimTextStyleForm form) { g_textStyleForm = form; }
