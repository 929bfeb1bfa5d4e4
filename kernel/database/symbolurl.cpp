// A symbol definition's address in its "SYMBOL_URL" attributes.
#include "kernel/database/symbolurl.h"

#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/symbols.h"

namespace {
constexpr int kUrlPiece = 80;
constexpr int kMaxPieces = 36 * 36 * 36 * 36;
}  // namespace

std::string SymbolUrlPieceName(int n) {
  if (n < 100) return "SYMBOL_URL" + std::to_string(n);
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string d;
  for (int v = n; v > 0; v /= 36) d.insert(d.begin(), kDigits[v % 36]);
  while (d.size() < 4) d.insert(d.begin(), '0');
  return "SYMBOL_U" + d;
}

bool SymbolUrlStore(TSymRec& sym, const std::string& text) {
  // The pieces of an earlier import go first: a redefined symbol keeps its
  // attributes, and a shorter address must not end in the old one's tail.
  for (int n = 0; n < kMaxPieces; ++n) {
    TAtrRec a;
    if (!AtrFindFrom(sym.file, sym.firstAtr, ShortStr<12>(SymbolUrlPieceName(n)), a)) break;
    if (!AtrDelete(a, sym.firstAtr, sym.lastAtr)) return false;
  }
  bool ok = true;
  for (size_t at = 0, n = 0; at < text.size() && ok && n < size_t(kMaxPieces); at += kUrlPiece, ++n) {
    TAtrRec a;
    AtrInit(a, 2);
    a.file = sym.file;
    StrFromView(a.name, 12, SymbolUrlPieceName(int(n)));
    StrFromView(a.s.str, kUrlPiece, text.substr(at, kUrlPiece));
    ok = AtrAddTo(sym.file, a, sym.firstAtr, sym.lastAtr);
  }
  return SymUpdate(sym) && ok;
}

bool SymbolUrlRead(const TSymRec& sym, std::string& text) {
  text.clear();
  for (int n = 0; n < kMaxPieces; ++n) {
    TAtrRec a;
    if (!AtrFindFrom(sym.file, sym.firstAtr, ShortStr<12>(SymbolUrlPieceName(n)), a) || a.kind != 2) break;
    text += std::string(StrView(a.s.str));
  }
  return !text.empty();
}
