// Element data field actions (elemactions.h).
#include "shell/elemactions.h"

#include <cmath>
#include <string>
#include <string_view>

#include "kernel/base/editlengths.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dataquery.h"
#include "kernel/expansion/elements/elemlinks.h"

namespace {

constexpr int32_t kBrowseOptions = 1023;
constexpr int16_t kCloseEnter = 13;
constexpr const char* kDbfKind = "DBF";

std::string Msg(int16_t n) {
  ShortStr<255> t;
  GetMsgText16(n, t, t.cap);
  return t.str();
}

void SetText(TElemData& rec, int entry, std::string_view text) {
  const ShortStr<80> t(text);
  ElemFieldSetText(rec, entry, t);
}

void SetLength(TElemData& rec, int entry, float v) {
  ShortStr<80> t;
  SignedLenToEditStr(t, v, t.cap);
  ElemFieldSetText(rec, entry, t);
}

void SetEditable(TElemData& rec, std::initializer_list<int> entries, bool on) {
  for (int n : entries) ElemField(rec, n).Editable = on ? 1 : 0;
}

// 1 or -1, or 0 when the magnitude is at most one unit.
int Sign(float v) { return std::fabs(v) <= 1.0f ? 0 : (v > 0 ? 1 : -1); }

int16_t FieldKind(const TElemData& rec, int entry) { return ElemField(rec, entry).InputKind; }

bool ExpressionAction(TElemData& rec, int entry, int16_t action) {
  const int16_t kind = FieldKind(rec, entry);
  const bool area = kind == 2 || kind == 4;
  const int source = area ? 12 : 18, show1 = area ? 14 : 20, show2 = area ? 16 : 23;
  std::string shown;
  switch (action) {
    case kActClear:
      SetText(rec, source, "");
      shown = Msg(kMsgValueCleared);
      break;
    case kActTemplate:
      SetText(rec, source, Msg(area ? kMsgTemplateArea : kMsgTemplatePerimeter));
      return true;
    case kActLeave: {
      const TElemDefEntry& s = ElemField(rec, source);
      if (s.Text.empty()) return false;
      ShortStr<255> cleared, expanded, stripped;
      TagValueClear(s.Text, cleared);
      if (ExpandDisAreaTag(cleared, expanded) != 0) {
        shown = Msg(kMsgExprFailed);
      } else if (kind == 2 || kind == 3) {
        BraceGroupStrip(expanded, stripped);
        shown = stripped.str();
      }
      break;
    }
    default:
      return false;
  }
  const std::string_view v = shown;
  SetText(rec, show1, v.substr(0, 25));
  SetText(rec, show2, v.size() > 25 ? v.substr(25, 25) : std::string_view());
  return true;
}

bool SumAction(TElemData& rec, int entry) {
  if (entry != 10 && entry != 12) return false;
  float a = 0, b = 0;
  if (!FieldToLen(rec, 10, a) || !FieldToLen(rec, 12, b)) return false;
  SetLength(rec, 14, a + b);
  return true;
}

bool OffsetAction(TElemData& rec, int entry) {
  float l8 = 0;
  if (!FieldToLen(rec, 8, l8)) {
    SetText(rec, 8, "");
    return true;
  }
  float base = 0, o8 = 0, o26 = 0;
  if (ItemToLen(rec, 8, o8) && Sign(o8) == Sign(l8) && ItemToLen(rec, 26, o26)) base = o8 - Sign(o8) * o26 / 2;
  float lk = 0;
  if (!FieldToLen(rec, entry, lk)) return false;
  SetLength(rec, 8, Sign(l8) * lk / 2 + base);
  return true;
}

}  // namespace

TElemCatalogue& ElemCatalogue() {
  static TElemCatalogue catalogue;
  return catalogue;
}

bool ElemCatalogueAvailable() { return ElemCatalogue().choose || ElemCatalogue().browse; }

int ElemEntryLink(int entry) { return entry == 5 ? 2 : entry == 32 ? 3 : 1; }

bool ElemDataKeyAction(TElemData& rec, int entry, int16_t action) {
  if (FieldKind(rec, entry) != 1) return false;
  switch (action) {
    case kActChoose: return ElemDataLinkChoose(rec, entry) == kLinkChosen;
    case kActClear:
    case kActDelete: ElemDataLinkClear(rec, entry); return true;
    default: return false;
  }
}

bool ElemDataFieldAction(TElemData& rec, int entry, int16_t action) {
  switch (FieldKind(rec, entry)) {
    case 1: return ElemDataKeyAction(rec, entry, action);
    case 2:
    case 3:
    case 4:
    case 5: return ExpressionAction(rec, entry, action);
    case 6: return action == kActLeave && SumAction(rec, entry);
    case 7: return action == kActLeave && OffsetAction(rec, entry);
    default: return false;
  }
}

int16_t ElemDataLinkChoose(TElemData& rec, int entry) {
  const int n = ElemEntryLink(entry);
  TElemLinkRec& link = ElemLink(rec, n);
  if (link.SourceKind != kQuerySourceDbf) return kLinkUnchanged;
  ShortStr<255> path;
  GetCfgPath("PATHDBASE", path);
  StrAppend(path, path.cap, link.TableName);

  TElemCatalogue& cat = ElemCatalogue();
  ShortStr<80> key(link.Key.view());
  const int16_t offered = cat.choose ? cat.choose(link.LinkName, key, key.cap) : int16_t(kLinkNoCatalogue);
  if (offered == 1) {
    link.Key = key.view();
    ShortStr<80> text;
    LookupTableField(link.Key, KindNameIndex(link.LinkName), text, text.cap);
    ElemFieldSetText(rec, entry, text);
    ElemDataLinkRecompute(rec, n);
    return kLinkChosen;
  }
  if (offered != kLinkNoCatalogue) return kLinkUnchanged;
  if (!cat.browse) return kLinkNoCatalogue;
  ShortStr<255> fileName;
  int16_t closeKey = 0;
  if (cat.browse(path, key, key.cap, kBrowseOptions, fileName, fileName.cap, closeKey) != 0 ||
      closeKey != kCloseEnter)
    return kLinkUnchanged;
  // The chosen table's name without its folder and extension.
  ShortStr<255> name;
  ExtractFileNameStr(fileName.view(), name);
  std::string_view base = name.view();
  if (const size_t dot = base.rfind('.'); dot != std::string_view::npos) base = base.substr(0, dot);
  link.TableName = base;
  link.SecondName = kDbfKind;
  link.Key = key.view();
  link.Removed = 0;
  ElemFieldSetText(rec, entry, key);
  ShortStr<80> table;
  LinkQualifiedName(link.TableName, link.SecondName, table, table.cap);
  ElemFieldSetText(rec, entry + 1, table);
  ElemDataLinkRecompute(rec, n);
  return kLinkChosen;
}

void ElemDataLinkClear(TElemData& rec, int entry) {
  TElemLinkRec& link = ElemLink(rec, ElemEntryLink(entry));
  SetText(rec, entry, rec.Mode == 1 ? Msg(kMsgValueCleared) : std::string());
  SetText(rec, entry + 1, "");
  link.Removed = 1;
  if (!link.Drives) return;
  switch (link.DriveKind) {
    case 1: SetEditable(rec, {26}, true); break;
    case 2:
    case 3: SetEditable(rec, {12, 18}, true); break;
    case 4: SetEditable(rec, {12}, true); break;
    default: break;
  }
}

void ElemDataLinkRecompute(TElemData& rec, int link) {
  const int16_t kind = ElemLink(rec, link).DriveKind;
  const bool fixed = kind >= 1 && kind <= 4 && LinkQuery5907Marker(rec);
  float v = 0, w = 0, h = 0;
  switch (kind) {
    case 1:
      if (!fixed) {
        SetEditable(rec, {26}, true);
        break;
      }
      SetEditable(rec, {26}, false);
      if (LinkQuery2398(rec, v)) {
        float old = 0;
        const bool differs = FieldToLen(rec, 26, old) && std::fabs(old - v) > 1.0f;
        SetLength(rec, 26, v);
        if (differs) ElemDataFieldAction(rec, 26, kActLeave);
      }
      break;
    case 2:
    case 3:
      if (!fixed) {
        SetEditable(rec, {12, 18}, true);
        break;
      }
      if (LinkQuery5910And5911(rec, w, h)) {
        if (kind == 2) SetLength(rec, 12, h);
        else SetText(rec, 12, "");
        SetLength(rec, 18, w);
        SetEditable(rec, {12, 18}, false);
      }
      break;
    case 4:
      if (!fixed) {
        SetEditable(rec, {12}, true);
        break;
      }
      if (LinkQuery5911(rec, v)) {
        SetLength(rec, 12, v);
        SetEditable(rec, {12}, false);
        SumAction(rec, 12);
      }
      break;
    case 5:
      if (LinkQuery6394(rec, v)) SetLength(rec, 8, v);
      break;
    default:
      break;
  }
}
