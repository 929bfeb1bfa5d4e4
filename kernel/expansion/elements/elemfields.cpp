// Element data fields by element kind (elemfields.h).
#include "kernel/expansion/elements/elemfields.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "kernel/base/editlengths.h"
#include "kernel/base/expr.h"
#include "kernel/base/measures.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/elements/elemlinks.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/plinemeasure.h"

namespace {

using Fields = std::initializer_list<int>;

// Fills the data fields of a definition record from a wall, opening, junction or polyline.
// ElemDataFill picks the function by kind, and by Typ for polylines; that function sets the layout
// kinds, caption, row labels, texts, editable flags and links. The texts are copied to OldText
// once they are complete, so a fresh record has no changed fields. The ForSeveral functions then
// adapt a record that is already filled, loosening some flags and refreshing its links from the
// drawing. Field and row numbers count from 1, while the layout and label arrays start at 0.
bool In(int n, Fields set) {
  for (int x : set)
    if (x == n) return true;
  return false;
}

// Gives 0 for other kinds of entity, because wopen.Kind has a meaning only in an opening.
int16_t OpeningKind(const TEntRec& e) { return e.kind == VXEntWallOpen ? e.wopen.Kind : 0; }

// How a measure shows in a field.
enum class TShow { Length, Area, Volume };

void MeasureText(const TEntRec& e, int16_t code, TShow show, PStr out, int cap) {
  StrFromView(out, cap, "");
  float v = 0;
  // A code that does not apply leaves the text empty. A measure that applies but is 0, such as one
  // whose wall cannot be read, is still shown as a zero value.
  if (!WallMeasure(code, e, v)) return;
  ShortStr<255> t;
  switch (show) {
    case TShow::Length:
      SignedLenToEditStr(t, v);
      break;
    case TShow::Area:
      AreaToStr(t, v);
      break;
    case TShow::Volume:
      VolumeToStr(t, v);
      break;
  }
  StrFromView(out, cap, t.view());
}

void OwnerWallText(const TLglAddr& owner, int32_t cadid, bool ownCadid, PStr out, int cap) {
  TEntRec w;
  // With ownCadid the number is that of the entity itself, otherwise the wall's index. An opening
  // with index 7 in a wall with index 12 shows 7 behind the wall's layer name, and a junction of
  // that wall shows 12.
  if (!IsNil(owner) && EntGet(w, owner))
    LayerText(w.layer, ownCadid ? cadid : w.index, out, cap);
  else if (ownCadid)
    LayerText(kNilAddr, cadid, out, cap);
  else
    StrFromView(out, cap, "");  // a junction without its wall has no number to show
}

void WallFieldText(const TEntRec& e, int n, PStr out, int cap) {
  // Maps field numbers to measure codes: field 8 shows code 3, field 10 code 4 and so on. Other
  // fields stay empty, as ElemFieldText has cleared out beforehand.
  switch (n) {
    case 2: return EntLink1Description(e, out, cap);
    case 3: return EntLink1Text(e, false, out, cap);
    case 8: return MeasureText(e, 3, TShow::Length, out, cap);
    case 10: return MeasureText(e, 4, TShow::Length, out, cap);
    case 12: return MeasureText(e, 5, TShow::Length, out, cap);
    case 18: return MeasureText(e, 8, TShow::Length, out, cap);
    case 23: return MeasureText(e, 10, TShow::Volume, out, cap);
    case 26: return MeasureText(e, 11, TShow::Length, out, cap);
    case 29: return LayerText(e.layer, e.index, out, cap);
    case 32: return EntLink3Text(e, true, out, cap);
    case 33: return EntLink3Text(e, false, out, cap);
    default: return;
  }
}

void OpeningFieldText(const TEntRec& e, int n, PStr out, int cap) {
  const int16_t k = e.wopen.Kind;
  // Kinds 1 to 3 have a second link and show the wall thickness; for the other kinds fields 5, 6
  // and 26 stay empty.
  const bool linked = k >= 1 && k <= 3;
  switch (n) {
    case 2: return linked ? EntLink1Description(e, out, cap) : EntLink1Text(e, true, out, cap);
    case 3: return EntLink1Text(e, false, out, cap);
    // void() gives the other branch of ?: the same type, so the unused case does nothing and
    // leaves the cleared text.
    case 5: return linked ? EntLink2Text(e, true, out, cap) : void();
    case 6: return linked ? EntLink2Text(e, false, out, cap) : void();
    case 8: return k >= 1 && k <= 6 ? MeasureText(e, 3, TShow::Length, out, cap) : void();
    // Kind 3 shows its base in field 14 instead, through code 6, so one of the two fields stays
    // empty.
    case 10: return k != 3 ? MeasureText(e, 4, TShow::Length, out, cap) : void();
    case 12:
      // For kinds 1 and 2 the height stays blank when the link fixes the size, although field 18
      // still shows the width.
      if ((k == 1 || k == 2) && EntLinkFixesSize(e)) return;
      return MeasureText(e, 5, TShow::Length, out, cap);
    case 14: return k == 3 ? MeasureText(e, 6, TShow::Length, out, cap) : void();
    case 16: return MeasureText(e, 7, TShow::Length, out, cap);
    case 18: return MeasureText(e, 8, TShow::Length, out, cap);
    case 20: return MeasureText(e, 9, TShow::Area, out, cap);
    case 23: return MeasureText(e, 10, TShow::Volume, out, cap);
    case 26: return linked ? MeasureText(e, 11, TShow::Length, out, cap) : void();
    case 29: return OwnerWallText(e.wopen.wall, e.index, true, out, cap);
    case 32: return EntLink3Text(e, true, out, cap);
    case 33: return EntLink3Text(e, false, out, cap);
    default: return;
  }
}

void JunctionFieldText(const TEntRec& e, int n, PStr out, int cap) {
  switch (n) {
    case 10: return MeasureText(e, 4, TShow::Length, out, cap);
    case 12: return MeasureText(e, 5, TShow::Length, out, cap);
    case 18: return MeasureText(e, 8, TShow::Length, out, cap);
    case 20: return MeasureText(e, 9, TShow::Area, out, cap);
    case 29: {
      ShortStr<12> num;
      LongIntToStr(e.junc.Index, num);
      // LyrNm is taken as exactly 8 characters, padding included, so the number starts in column
      // 9.
      StrFromView(out, cap, std::string(e.junc.LyrNm, 8) + num.str());
      return;
    }
    case 32: return OwnerWallText(e.junc.wall, 0, false, out, cap);
    default: return;
  }
}

// Row labels by row 1..17 (0: 2704).
int16_t WallRow(int r) {
  // Entry 0 is there only so that the row number can be the index, and rows beyond the listed ones
  // are 0. r must lie in 1 to 17, which ElemRowLabelMsg has tested.
  static const int16_t rows[kElemRows + 1] = {0, 2709, 0, 0, 0, 2705, 2699, 4672, 0, 0, 2706, 0, 2702, 2707, 2708, 6558};
  return rows[r];
}
int16_t JunctionRow(int r) {
  static const int16_t rows[kElemRows + 1] = {0, 2717, 0, 0, 0, 0, 2699, 4672, 0, 0, 2706, 2701, 0, 0, 2746, 2747};
  return rows[r];
}
int16_t OpeningRow(int16_t k, int r) {
  // An opening of an unknown kind keeps only the label of row 15.
  if (k < 1 || k > 6) return r == 15 ? 6558 : 0;
  const bool linked = k <= 3;
  switch (r) {
    // The six kinds have consecutive messages, so kind 4 gives 2713.
    case 1: return int16_t(2710 + k - 1);
    case 3: return linked ? 2696 : 0;
    case 5: return linked ? 2697 : 4674;
    case 6: return k != 3 ? 2698 : 0;
    case 7: return 4672;
    case 8: return k == 3 ? 4673 : 0;
    case 9: return 4671;
    case 10: return 2700;
    case 11: return 2701;
    case 12: return 2702;
    case 13: return linked ? 2703 : 0;
    case 14: return 2708;
    case 15: return 6558;
    default: return 0;
  }
}

// The editable fields: always, criteria only (mode 0), and those that the
// catalogue fixes (mode 0, or not fixed).
struct TEditRule {
  // A Fields value only refers to the elements of a braced list and does not own them. Use such a
  // rule in the call that builds it and do not store it.
  Fields always, criteria, unlessFixed;
};

bool Editable(const TEditRule& r, const TEntRec& e, uint8_t mode, int n) {
  // The lists are tried in order and the first one that holds n decides.
  if (In(n, r.always)) return true;
  if (In(n, r.criteria)) return mode == 0;
  // With mode 0 the link is not consulted at all. In mode 1, field 26 of a wall can be edited only
  // while EntLinkFixesSize gives false.
  if (In(n, r.unlessFixed)) return mode == 0 || !EntLinkFixesSize(e);
  return false;
}

// Every field: empty texts, not editable, input kind 0.
void ClearValues(TElemDefRec& def) {
  for (TElemDefEntry& f : def.Fields) {
    // OldText and Changed are left as they are; Settle sets both once the new texts are in.
    f.Text = "";
    f.Editable = 0;
    f.InputKind = 0;
  }
}

void Settle(TElemDefRec& def) {
  for (TElemDefEntry& f : def.Fields) {
    // Must follow the last text that is filled in. A text set directly after it would differ from
    // OldText with Changed still 0.
    f.OldText = f.Text.view();
    f.Changed = 0;
  }
}

void FillLinks(TElemDefRec& def, const TEntRec& ent) {
  for (int n = 1; n <= kElemLinks; ++n) LinkRecordFill(ent, n, ElemLink(def, n));
}

// Fields 2, 3, 32 and 33 of polylines: link 1 and 3 keys and tables.
void PlineLinkTexts(TElemDefRec& def, const TEntRec& ent) {
  EntLink1Text(ent, true, ElemField(def, 2).Text);
  // The input kinds are set here, so ClearValues has to run before this and not after it.
  ElemField(def, 2).InputKind = 1;
  EntLink1Text(ent, false, ElemField(def, 3).Text);
  EntLink3Text(ent, true, ElemField(def, 32).Text);
  ElemField(def, 32).InputKind = ElemInputKind(ent, 32);
  EntLink3Text(ent, false, ElemField(def, 33).Text);
}

void PlineLayerField(TElemDefRec& def, const TEntRec& ent) {
  TLyrRec l;
  // The layer is tested first because LayerText would show the bare number without it. Here the
  // field stays empty instead.
  if (!IsNil(ent.layer) && GetLyr(ent.layer, l)) LayerText(ent.layer, ent.index, ElemField(def, 29).Text);
}

void SetEditable(TElemDefRec& def, Fields fields, bool on = true) {
  // Touches the listed fields only, so several calls add up. With on false the listed fields are
  // locked again.
  for (int n : fields) ElemField(def, n).Editable = on ? 1 : 0;
}

void Captioned(TElemDefRec& def, const TEntRec& ent) { ElemCaption(ent, def.Caption); }

void RowLabels(TElemDefRec& def, int16_t all) {
  for (int16_t& r : def.RowLabels) r = all;
}

// A room label n (2 or 3) into its template field and two display fields.
void RoomLabel(TElemDefRec& def, const TEntRec& ent, int16_t label, int field, int show1, int show2) {
  TAtrRec atr;
  // Without such a label the three fields keep the empty texts from ClearValues.
  if (!AtrFindNumbered(ent, label, atr)) return;
  ShortStr<255> cleared, expanded, shown;
  TagValueClear(atr.s.str, cleared);
  // The template field gets the label with its tags still in it; the expanded form goes to the two
  // display fields.
  StrFromView(ElemField(def, field).Text, 80, cleared.view());
  if (ExpandDisAreaTag(cleared, expanded) == 0) BraceGroupStrip(expanded, shown);
  const std::string_view v = shown.view();
  // Two display fields share the result, 25 characters each: 40 characters split into 25 and 15,
  // and what lies beyond 50 is not shown.
  StrFromView(ElemField(def, show1).Text, 80, v.substr(0, 25));
  StrFromView(ElemField(def, show2).Text, 80, v.size() > 25 ? v.substr(25, 25) : std::string_view());
}

void RefreshLinks(TElemDefRec& def, Fields links) {
  // The field that shows each link's key: link 1 in field 2, link 2 in field 5 and link 3 in field
  // 32. Entry 0 is unused.
  static const int kField[kElemLinks + 1] = {0, 2, 5, 32};
  for (int n : links) {
    // The link record is brought up to date first, because the layout kind is then derived from
    // it.
    LinkRecordFromDrawing(ElemLink(def, n));
    LayoutKindFromLink(def, ElemLink(def, n), kField[n]);
  }
}

}  // namespace

void LayerText(const TLglAddr& layer, int32_t cadid, PStr out, int cap) {
  std::string s;
  TLyrRec l;
  // The name is taken with all 8 characters, so the number always begins in the same column. With
  // a nil or unreadable layer the number stands alone.
  if (!IsNil(layer) && GetLyr(layer, l)) s.assign(l.name, 8);
  ShortStr<12> num;
  LongIntToStr(cadid, num);
  StrFromView(out, cap, s + num.str());
}

void ElemFieldText(const TEntRec& ent, int n, PStr out, int cap) {
  // Cleared before the choice, which lets the functions per kind return without writing for fields
  // that do not apply.
  StrFromView(out, cap, "");
  switch (ent.kind) {
    case VXEntWall:
      return WallFieldText(ent, n, out, cap);
    case VXEntWallOpen:
      return OpeningFieldText(ent, n, out, cap);
    case VXEntWallJunc:
      return JunctionFieldText(ent, n, out, cap);
    default:
      return;
  }
}

int16_t ElemRowLabelMsg(const TEntRec& ent, int row) {
  if (row < 1 || row > kElemRows) return kMsgElemRowEmpty;
  int16_t m = 0;
  if (ent.kind == VXEntWall)
    m = WallRow(row);
  else if (ent.kind == VXEntWallOpen)
    m = OpeningRow(ent.wopen.Kind, row);
  else if (ent.kind == VXEntWallJunc)
    m = JunctionRow(row);
  // The row tables use 0 for a row without a label; this turns it into the message for an empty
  // row.
  return m != 0 ? m : kMsgElemRowEmpty;
}

void ElemCaption(const TEntRec& ent, PStr out, int cap) {
  StrFromView(out, cap, "");
  switch (ent.kind) {
    case VXEntWallJunc: {
      const int16_t k = ent.junc.Kind;
      // Kinds 1 to 5 have consecutive messages from 2741 on, and kind 6 has one apart from them.
      if (k >= 1 && k <= 5) GetMsgText16(int16_t(2741 + k - 1), out, cap);
      if (k == 6) GetMsgText16(4961, out, cap);
      return;
    }
    case VXEntWall:
    case VXEntWallOpen: {
      ShortStr<255> label;
      GetMsgText16(ElemRowLabelMsg(ent, 1), label, label.cap);
      std::string word;
      // The caption is one word out of the label of row 1. Characters count from 1, so the first
      // five are skipped, and the word ends at a blank, at character code 179 or after 13
      // characters: a label "1234 Word x" gives "Word".
      for (int i = 6; i <= label.len() && word.size() < 13; ++i) {
        const unsigned char c = label[i];
        if (c == ' ' || c == 179) break;
        word.push_back(char(c));
      }
      if (ent.kind == VXEntWall) {
        ShortStr<80> shape;
        // Walls add a second text to the word, depending on whether the wall is an arc.
        GetMsgText16(ent.wall.Bound.IsArc ? 2734 : 2735, shape, shape.cap);
        word += shape.str();
      }
      StrFromView(out, cap, word);
      return;
    }
    case VXEntPln:
      if (ent.pln.Typ >= 1 && ent.pln.Typ <= 3) GetMsgText16(int16_t(4676 + ent.pln.Typ - 1), out, cap);
      return;
    default:
      return;
  }
}

bool ElemFieldEditable(const TEntRec& ent, uint8_t mode, int n) {
  const int16_t k = OpeningKind(ent);
  const bool element = ent.kind == VXEntWall || (ent.kind == VXEntWallOpen && k >= 1 && k <= 6);
  // Field 32 is settled before the kinds are told apart, so it appears in none of the lists below.
  // Junctions and unknown kinds of opening get false for it.
  if (n == 32) return element && mode == 1 && DrawingHasLink3();
  switch (ent.kind) {
    case VXEntWall:
      return Editable({{2, 8, 10, 12}, {1, 7, 9, 11, 17, 18, 25}, {26}}, ent, mode, n);
    case VXEntWallOpen:
      // Kinds 1 and 2 edit their base in field 10, kind 3 in field 14, which matches where
      // OpeningFieldText shows it. Fields 12 and 18 depend on the link, except for kinds 4 to 6.
      if (k == 1 || k == 2) return Editable({{2, 5, 8, 10, 16}, {1, 4, 7, 9, 11, 15, 17}, {12, 18}}, ent, mode, n);
      if (k == 3) return Editable({{2, 5, 8, 14, 16}, {1, 4, 7, 11, 13, 15, 17}, {12, 18}}, ent, mode, n);
      if (k >= 4 && k <= 6) return Editable({{2, 8, 10, 12, 16, 18}, {1, 7, 9, 11, 15, 17}, {}}, ent, mode, n);
      return false;
    case VXEntWallJunc:
      return Editable({{}, {1}, {}}, ent, mode, n);
    default:
      return false;
  }
}

int16_t ElemInputKind(const TEntRec& ent, int n) {
  // Covers fields 26 and 32 only. The value for fields 2 and 5 is set by WallDataFill itself.
  if (n == 26 && ent.kind == VXEntWall) return 7;
  if (n == 32) {
    ShortStr<8> link3;
    Link3Name(link3);
    return LinkFieldKind(link3, ent) != 0 ? 1 : 0;
  }
  return 0;
}

void WallLayoutFill(TElemDefRec& def, const TEntRec& ent) {
  const bool junction = ent.kind == VXEntWallJunc;
  ShortStr<8> link1, link2, link3;
  Link1Name(ent, link1);
  Link2Name(ent, link2);
  Link3Name(link3);
  for (int n = 1; n <= kElemFields; ++n) {
    // Starts at 0 for each field, so one that no branch names, such as 21 or 29, becomes plain
    // text. Since all 33 are written, nothing remains of the entity shown before.
    int16_t k = 0;
    if (In(n, {1, 4}))
      k = 5;
    else if (n == 2)
      k = LinkFieldKind(link1, ent);
    else if (In(n, {3, 6}))
      k = 3;
    else if (n == 5)
      k = LinkFieldKind(link2, ent);
    else if (In(n, {7, 9, 11, 13, 15, 17, 19, 22, 25, 28}))
      k = 4;
    else if (In(n, {8, 10, 12, 14, 16, 18, 20, 23, 26}))
      k = 1;
    else if (n == 31)
      k = junction ? 4 : 5;
    else if (n == 32)
      k = junction ? 0 : LinkFieldKind(link3, ent);
    else if (n == 33)
      k = junction ? 0 : 3;
    ElemLayoutSet(def, n, k);
  }
}

void WallDataFill(TElemDefRec& def, const TEntRec& ent) {
  WallLayoutFill(def, ent);
  Captioned(def, ent);
  // Row r is stored at index r - 1, as everywhere in RowLabels.
  for (int r = 1; r <= kElemRows; ++r) def.RowLabels[r - 1] = ElemRowLabelMsg(ent, r);
  for (int n = 1; n <= kElemFields; ++n) {
    TElemDefEntry& f = ElemField(def, n);
    ElemFieldText(ent, n, f.Text, 80);
    f.OldText = f.Text.view();
    f.Changed = 0;
    f.Editable = ElemFieldEditable(ent, def.Mode, n) ? 1 : 0;
    f.InputKind = 0;
  }
  // Comes after the loop, which sets InputKind to 0 for every field.
  ElemField(def, 2).InputKind = ElemField(def, 5).InputKind = 1;
  ElemField(def, 26).InputKind = ElemInputKind(ent, 26);
  ElemField(def, 32).InputKind = ElemInputKind(ent, 32);
  FillLinks(def, ent);
}

void RoomLayoutFill(TElemDefRec& def, const TEntRec& ent) {
  ShortStr<8> link1, link3;
  Link1Name(ent, link1);
  Link3Name(link3);
  for (int n : {1, 31}) ElemLayoutSet(def, n, 5);
  for (int n : {4, 12, 18}) ElemLayoutSet(def, n, 6);
  ElemLayoutSet(def, 2, LinkFieldKind(link1, ent));
  ElemLayoutSet(def, 32, LinkFieldKind(link3, ent));
  for (int n : {3, 5, 14, 16, 20}) ElemLayoutSet(def, n, 0);
  for (int n = 23; n <= kElemFields; ++n)
    if (n != 31 && n != 32) ElemLayoutSet(def, n, 0);
}

void RoomLabelFields(TElemDefRec& def, const TEntRec& ent) {
  float area = 0, length = 0;
  // The two system values have to be set before RoomLabel is called, so that the label templates
  // are expanded with the measures of this polyline.
  if (PlineArea(ent, area, true)) ExprSetSysValue(6, area);
  if (PlineLength(ent, length, true)) ExprSetSysValue(7, length);
  // Kinds 2 and 3 tell the two template fields apart; RoomDataForSeveral later turns them into 4
  // and 5.
  ElemField(def, 12).InputKind = 2;
  RoomLabel(def, ent, 2, 12, 14, 16);
  ElemField(def, 18).InputKind = 3;
  RoomLabel(def, ent, 3, 18, 20, 23);
}

void RoomDataFill(TElemDefRec& def, const TEntRec& ent) {
  RoomLayoutFill(def, ent);
  Captioned(def, ent);
  // Sets all rows to one message first, and the lines below replace single rows. Index 13 is row
  // 14, the one beside the layer field.
  RowLabels(def, 4712);
  const bool layered = !IsNil(ent.layer);
  def.RowLabels[0] = layered ? 4713 : 6199;
  if (layered) def.RowLabels[13] = 2708;
  def.RowLabels[6] = 4715;
  def.RowLabels[9] = 4716;
  def.RowLabels[14] = 6559;
  // The order matters from here on: clear, fill the texts, settle, then unlock fields. Clearing
  // later would wipe the input kinds and the editable flags.
  ClearValues(def);
  PlineLinkTexts(def, ent);
  RoomLabelFields(def, ent);
  PlineLayerField(def, ent);
  Settle(def);
  FillLinks(def, ent);
  if (def.Mode == 1) {
    SetEditable(def, {12, 18});
    SetEditable(def, {32}, DrawingHasLink3());
  } else {
    SetEditable(def, {1});
  }
  // The key of link 1 can be edited in both modes.
  SetEditable(def, {2});
}

void PlineLayoutFill(TElemDefRec& def, const TEntRec& ent) {
  // The table is shared and may still hold the kinds of another entity, so all fields go back to
  // plain text before the special ones are set.
  for (int n = 1; n <= kElemFields; ++n) ElemLayoutSet(def, n, 0);
  for (int n : {1, 9, 11, 13, 31}) ElemLayoutSet(def, n, 5);
  for (int n : {10, 12, 14}) ElemLayoutSet(def, n, 1);
  ShortStr<8> link1, link3;
  Link1Name(ent, link1);
  Link3Name(link3);
  ElemLayoutSet(def, 2, LinkFieldKind(link1, ent));
  ElemLayoutSet(def, 32, LinkFieldKind(link3, ent));
}

void PlineMeasureText(const TEntRec& ent, int16_t code, PStr out, int cap) {
  StrFromView(out, cap, "");
  float v = 0;
  // A code that does not apply leaves the text empty, as in MeasureText.
  if (!PlineMeasure(code, ent, v)) return;
  ShortStr<255> t;
  SignedLenToEditStr(t, v);
  StrFromView(out, cap, t.view());
}

namespace {

// Polylines of Typ 2 and 3: layout, caption, values, links; the row labels
// and editable flags are the caller's.
void PlineFill(TElemDefRec& def, const TEntRec& ent, bool heightsEditable) {
  PlineLayoutFill(def, ent);
  Captioned(def, ent);
  RowLabels(def, kMsgElemRowEmpty);
  ClearValues(def);
  PlineLinkTexts(def, ent);
  // Fields 10, 12 and 14 show base, height and top: a base of 32 and a top of 128 appear as the
  // lengths 32, 96 and 128.
  PlineMeasureText(ent, 4, ElemField(def, 10).Text);
  PlineMeasureText(ent, 89, ElemField(def, 12).Text);
  PlineMeasureText(ent, 88, ElemField(def, 14).Text);
  // This sets only the input kind; the editable flags follow in the calling function. It has to
  // come after ClearValues, which resets InputKind.
  if (heightsEditable) ElemField(def, 10).InputKind = ElemField(def, 12).InputKind = 6;
  PlineLayerField(def, ent);
  Settle(def);
  FillLinks(def, ent);
}

}  // namespace

void Pline2DataFill(TElemDefRec& def, const TEntRec& ent) {
  const bool layered = !IsNil(ent.layer);
  PlineFill(def, ent, layered);
  // Follows PlineFill, which sets all the row labels to the empty one.
  def.RowLabels[0] = layered ? 6193 : 6194;
  if (layered) def.RowLabels[13] = 2708;
  def.RowLabels[5] = 6195;
  def.RowLabels[6] = 6196;
  def.RowLabels[7] = 6197;
  def.RowLabels[14] = 6558;
  SetEditable(def, {2});
  // On a layer the base can be edited in either mode, and the height as long as the link does not
  // fix the size.
  if (layered) {
    SetEditable(def, {10});
    if (!EntLinkFixesSize(ent)) SetEditable(def, {12});
  }
  // Mode 1 opens the third link if the drawing has one, mode 0 the operators and the top. Without
  // a layer, mode 0 adds base and height, which were not unlocked above.
  if (def.Mode == 1)
    SetEditable(def, {32}, DrawingHasLink3());
  else if (layered)
    SetEditable(def, {1, 9, 11, 13, 14});
  else
    SetEditable(def, {1, 9, 10, 11, 12, 13, 14});
}

void Pline3DataFill(TElemDefRec& def, const TEntRec& ent) {
  // Here the heights get their input kind whether or not there is a layer.
  PlineFill(def, ent, true);
  def.RowLabels[0] = 2716;
  def.RowLabels[5] = 6195;
  def.RowLabels[6] = 4672;
  def.RowLabels[7] = 6197;
  def.RowLabels[13] = 2708;
  def.RowLabels[14] = 6558;
  // Unlike Typ 2, base and height are unlocked without asking the link.
  SetEditable(def, {2, 10, 12});
  if (def.Mode == 1)
    SetEditable(def, {32}, DrawingHasLink3());
  else
    SetEditable(def, {1, 9, 11, 13, 14});
}

bool ElemDataFill(TElemDefRec& def, const TEntRec& ent) {
  switch (ent.kind) {
    case VXEntWall:
    case VXEntWallOpen:
    case VXEntWallJunc:
      WallDataFill(def, ent);
      return true;
    case VXEntPln:
      // A polyline with another Typ gives false and leaves def as it was, so the result must be
      // tested before the record is used.
      if (ent.pln.Typ == 1) RoomDataFill(def, ent);
      else if (ent.pln.Typ == 2) Pline2DataFill(def, ent);
      else if (ent.pln.Typ == 3) Pline3DataFill(def, ent);
      else return false;
      return true;
    default:
      return false;
  }
}

void WallDataForSeveral(TElemDefRec& def) {
  def.Caption = "";
  // Expects a record already filled from one entity; only the parts that differ for several are
  // changed.
  const TElemLinkRec& l1 = ElemLink(def, 1);
  if (l1.Drives) {
    // A size supplied by link 1 was locked for the single entity and is opened here: kind 1 frees
    // the thickness in field 26, kinds 2 and 3 height and width in fields 12 and 18. The tests
    // come before RefreshLinks, which updates this same link record.
    if (l1.DriveKind == 1) SetEditable(def, {26});
    if (l1.DriveKind == 2 || l1.DriveKind == 3) SetEditable(def, {12, 18});
  }
  RefreshLinks(def, {1, 2, 3});
}

void RoomDataForSeveral(TElemDefRec& def) {
  // Replaces the kinds 2 and 3 that RoomLabelFields gave these fields for a single entity.
  ElemField(def, 12).InputKind = 4;
  ElemField(def, 18).InputKind = 5;
  RefreshLinks(def, {1, 3});
}

void Pline2DataForSeveral(TElemDefRec& def) {
  // Opens the base even when the entity the record was filled from has no layer.
  SetEditable(def, {10});
  RefreshLinks(def, {1, 3});
}

// Link 2 is left out, as the polyline layouts have no key field for it.
void Pline3DataForSeveral(TElemDefRec& def) { RefreshLinks(def, {1, 3}); }
