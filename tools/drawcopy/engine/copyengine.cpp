// The copy tool's conversion run: a drawing or symbol file rebuilt record
// by record into a new file, checked, repaired and logged.
#include "tools/drawcopy/engine/copyengine.h"


#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_set>
#include <vector>

#include "libs/vxformat/le.h"
#include "libs/vxformat/settings.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace drawcopy {

namespace {

uint32_t Key(TLglAddr a) { return (uint32_t(a.page) << 16) | a.offset; }
bool Same(TLglAddr a, TLglAddr b) { return (VXIsNil(a) && VXIsNil(b)) || VXLglAddrEqual(a, b); }
TLglAddr Nil() {
  TLglAddr a;
  VXSetNil(&a);
  return a;
}

// Why a write of the target failed, as the user reads it: fault is the
// library's error number, cause the platform's error of the write.
std::string WriteCause(int32_t fault, uint32_t cause) {
  if (fault == 34) return "cíl by přesáhl největší velikost výkresu (4096 stránek)";
  switch (cause) {
    case plat::ERROR_DISK_FULL:
    case plat::ERROR_HANDLE_DISK_FULL: return "na disku není dost místa";
    case plat::ERROR_ACCESS_DENIED:
    case plat::ERROR_WRITE_PROTECT: return "do cíle nelze zapisovat";
    case plat::ERROR_FILE_TOO_LARGE: return "cíl by přesáhl největší dovolenou velikost souboru";
    default: return "chyba zápisu (kód " + std::to_string(cause) + ")";
  }
}

// Why a file could not be opened: the drawing-file library's error of the
// open, and for a file that would not open at all the platform's error.
std::string OpenCause(const std::string& ansiPath, uint32_t platformError) {
  const int32_t error = VXGetLastError(nullptr, 0);
  if (error == 4 && plat::DirectoryExists(ansiPath)) return "je to složka, ne soubor";
  switch (error) {
    case 4:
      switch (plat::ErrnoFromError(platformError)) {
        case ENOENT: return "soubor neexistuje";
        case ENOTDIR: return "složka souboru neexistuje";
        case EACCES:
        case EPERM: return "soubor nelze číst (chybí oprávnění)";
        case EISDIR: return "je to složka, ne soubor";
        case ENAMETOOLONG: return "název souboru je příliš dlouhý";
        case EMFILE:
        case ENFILE: return "je otevřeno příliš mnoho souborů";
        default: return "soubor nelze otevřít (kód " + std::to_string(platformError) + ")";
      }
    case 2: return "je otevřeno příliš mnoho souborů";
    case 5:
    case 7:
    case 30: return "hlavičku souboru nelze přečíst (soubor je zkrácený nebo poškozený)";
    case 11:
    case 35: return "soubor není výkres tohoto programu";
    case 29: return "nedostatek paměti";
    case 33: return "aktuální fólii souboru nelze přečíst";
    case 34: return "soubor má víc než 4096 stránek";
    case 0: return "soubor nelze otevřít";
    default: return "soubor nelze otevřít (chyba knihovny výkresů " + std::to_string(error) + ")";
  }
}

// The version conflict a run ends on, in words: the target's version from
// its extension (-1: an extension that names none) against the version it
// must not be below.
std::string VersionCause(int want, int below, const char* whose) {
  if (want < 0) return "přípona cíle neurčuje verzi (musí končit číslicí 3, 5 nebo 6)";
  return "verze cíle " + std::to_string(want) + " je nižší než verze " + whose + " " + std::to_string(below);
}

std::string AddrText(TLglAddr a) {
  char at[16];
  std::snprintf(at, sizeof at, "%04X:%04X", unsigned(a.page), unsigned(a.offset));
  return at;
}

// File names are platform texts (ANSI).
std::string Upper(const std::string& s) { return plat::AnsiUpper(s); }

// A name of the drawing (its code page) as log text.
std::string LogName(const char* name, size_t size) {
  std::string s(name, strnlen(name, size));
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return plat::OemToUtf8(s);
}

// Offset of a named field in the record form of a settings block (fields in
// file order without pad bytes); -1 when the table does not name it.
int RecordOffset(const TFieldTable& t, std::string_view name) {
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    if (t.runs[i].name && std::string_view(t.runs[i].name) == name) return off;
    if (t.runs[i].type != TFieldType::Pad) off += RunBytes(t.runs[i]);
  }
  return -1;
}

// Keeps the target's value of a named field when a block is copied over.
void KeepField(const TFieldTable& t, std::string_view name, int size, const uint8_t* target, uint8_t* copy) {
  int at = RecordOffset(t, name);
  if (at >= 0) std::memcpy(copy + at, target + at, size);
}

}  // namespace

std::string LogPathFor(const std::string& source) {
  size_t slash = source.find_last_of('/');
  size_t dot = source.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return source + ".err";
  return source.substr(0, dot) + ".err";
}

namespace {
// The folder of a path (UTF-8, "/"), with its "/"; "./" for a bare name.
std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
bool FolderTakesFiles(const std::string& folder) { return plat::FolderWritable(folder); }
}  // namespace

std::string LogPathFor(const std::string& source, const std::string& target, bool* elsewhere) {
  if (elsewhere) *elsewhere = false;
  const std::string beside = LogPathFor(source);
  if (FolderTakesFiles(FolderOfPath(source))) return beside;
  // A source on a medium or in a folder the user may only read: the log
  // goes beside the target, else to the user's log folder.
  if (elsewhere) *elsewhere = true;
  const std::string name = beside.substr(beside.find_last_of('/') == std::string::npos ? 0 : beside.find_last_of('/') + 1);
  if (FolderTakesFiles(FolderOfPath(target))) return FolderOfPath(target) + name;
  const std::string logs = plat::UserLogFolder();
  return logs.empty() ? beside : logs + "/" + name;
}

int TargetVersion(const std::string& target, bool symbolFile) {
  char last = target.empty() ? 0 : target.back();
  switch (last) {
    case '3': return symbolFile ? 300 : 110;
    case '5': return 500;
    case '6': return 600;
    default: return -1;
  }
}

struct CopyEngine::State {
  State(const MessageTable& table, ProgressFn progress, ConfirmFn confirm, const RunOptions& o)
      : opt(o), log(table, std::move(progress)), fix(log, o.limits), confirm(std::move(confirm)) {}

  RunOptions opt;
  CopyLog log;
  Repair fix;
  ConfirmFn confirm;
  RunSummary sum;
  int32_t src = -1, dst = -1;
  int32_t written = -1;  // the target's file number, kept after it is closed
  int64_t srcSize = 0;
  int srcVersion = 0;
  bool symbolTarget = false;
  std::set<uint32_t> refs;
  bool useRefs = false;
  std::vector<TLglAddr> nested;

  const std::string& T(int n) const { return log.Table().Text(n); }
  // drawdir takes file names in the system's ANSI code page; the run's are UTF-8.
  static std::string A(const std::string& utf8) {
    bool lossy = false;
    std::string a = plat::Utf8ToAnsi(utf8, &lossy);
    if (lossy) throw FatalError(kFatalOpen, utf8 + ": název souboru nelze zapsat v kódové stránce systému");
    return a;
  }
  bool Broken(const char* label, TLglAddr a, int message, int cls) {
    return CheckChain(log, label, a, src, srcSize, message, cls);
  }
  bool Flag(uint8_t f) const { return (opt.flags & f) != 0; }

  // A record that could not be written to the target ends the run: the
  // target would lack it, and the aside file never replaces an older target.
  void CheckWrites() {
    uint32_t cause = 0;
    const int32_t fault = written >= 0 ? VXGetWriteFault(written, &cause) : 0;
    if (fault == 0) return;
    throw FatalError(kFatalWrite, opt.target + ": " + WriteCause(fault, cause));
  }

  // A chain that loops back on itself is damage no copy can mend: the run
  // ends, naming the chain, instead of walking it for ever.
  [[noreturn]] void Loop(const std::string& chain, TLglAddr at) {
    const std::string text = opt.source + ": " + chain + " se na adrese " + AddrText(at) + " vrací do sebe (smyčka)";
    log.LogLine(text);
    try {
      log.LogMessage(text, kClassGeneral);
    } catch (const FatalError&) {
      // the run ends with the damage, not with the log
    }
    throw FatalError(kFatalDamage, text);
  }

  // Guards one walk of a chain: a record met a second time is a loop. A walk
  // is also never longer than its file has chunks. (A header's count alone
  // does not bound it: a count below the chain's length is a fault the copy
  // logs and mends, with every entity of the chain copied.)
  class Walk {
   public:
    Walk(State& st, std::string chain, int64_t fileSize = -1)
        : st_(st), chain_(std::move(chain)), left_((fileSize < 0 ? st.srcSize : fileSize) / 32 + 1) {}
    void Step(TLglAddr a) {
      if (!seen_.insert(Key(a)).second || left_-- <= 0) st_.Loop(chain_, a);
    }

   private:
    State& st_;
    std::string chain_;
    int64_t left_;
    std::unordered_set<uint32_t> seen_;
  };
  // A record of the source that does not reach the target.
  void Dropped() { ++sum.recordsDropped; }
  void DroppedKind(int kind, int message) {
    ++sum.recordsDropped;
    if (message) log.Message(message, kClassEntity, {std::string(KindText(kind))});
  }

  // ---- attributes -----------------------------------------------------------
  // Walks an attribute chain of the source; add appends one to the target
  // and is false when it could not.
  template <typename Add>
  void WalkAttributes(TLglAddr first, const char* firstLabel, int firstMsg, int firstCls, const char* label,
                      int msg, int cls, Add add) {
    log.attributeName = "<NIL>";
    TLglAddr prev = Nil();
    bool head = true;
    Walk walk(*this, "řetěz atributů");
    for (TLglAddr a = first; !VXIsNil(a);) {
      walk.Step(a);
      CheckWrites();
      if (Broken(head ? firstLabel : label, a, head ? firstMsg : msg, head ? firstCls : cls)) {
        Dropped();
        break;
      }
      head = false;
      VXAtrRec at;
      if (!VXAtrGet(&at, a, src)) {
        Dropped();
        break;
      }
      if (!Same(at.prev, prev)) {
        log.Message(msg, cls);
        if (Flag(kStopOnBackLink)) break;
      }
      prev = a;
      a = at.next;
      log.attributeName = LogName(at.name, 12);
      at.own = at.next = at.prev = Nil();
      if (!add(at)) {
        log.LogLine(T(39));
        Dropped();
        break;
      }
    }
  }

  void SystemAttributes() {
    log.context = kContextAttributes;
    WalkAttributes(VXAtrSysFirst(src), "VXAtrSysFirst", 37, kClassGeneral, "atr_sysnext", 30, kClassAttribute,
                   [&](VXAtrRec& a) {
                     log.LogLine(T(38) + " " + LogName(a.name, 12));
                     VXAtrRec old;
                     if (VXAtrSysFind(a.name, &old, dst)) {
                       VXVx3Info info;
                       if (symbolTarget || !VXGetVx3Info(&info, dst)) return false;
                       VXAtrDelete(&old, &info.firstAtr, &info.lastAtr, dst);
                       if (!VXPutVx3Info(&info, dst)) return false;
                     }
                     return VXAtrAdd2Sys(&a, dst) != 0;
                   });
  }

  void LayerAttributes(const VXLyrRec& from, VXLyrRec& to) {
    log.context = kContextAttributes;
    WalkAttributes(VXAtrLyrFirst(&from), "VXAtrLyrFirst", 40, kClassLayer, "VXAtrAdd2Lyr", 30, kClassAttribute,
                   [&](VXAtrRec& a) {
                     VXAtrRec old;
                     if (VXAtrLyrFind(&to, a.name, &old, dst)) {
                       VXAtrDelete(&old, &to.firstAtr, &to.lastAtr, dst);
                       VXPutLyr(&to, dst);
                     }
                     return VXAtrAdd2Lyr(&to, &a, dst) != 0;
                   });
  }

  void ConversionCounter() {
    char name[13] = {0};
    std::memcpy(name, "drawcopy3.0  ", 12);
    VXAtrRec a;
    if (!VXAtrSysFind(name, &a, dst)) {
      VXAtrInit(&a, 0);
      std::memcpy(a.name, name, 13);
      a.Int = 0;
      if (!VXAtrAdd2Sys(&a, dst) || !VXAtrSysFind(name, &a, dst)) return;
    }
    a.Int += 1;
    VXAtrUpdate(&a, dst);
  }

  // ---- entities ---------------------------------------------------------------
  void CopyVertices(TLglAddr first, TLglAddr* toFirst, TLglAddr* toLast, int label) {
    Walk walk(*this, "řetěz vrcholů");
    for (TLglAddr a = first; !VXIsNil(a);) {
      walk.Step(a);
      CheckWrites();
      VXPolyvertRec v;
      if (!AddressInside(a, srcSize) || !VXPolyvertGet(&v, a, src)) {
        log.Message(22, kClassEntity);
        Dropped();
        break;
      }
      a = v.next;
      fix.FixPolyvert(label, v);
      if (!VXPolyvertAdd(&v, toFirst, toLast, dst)) {
        Dropped();
        break;
      }
    }
  }

  // Walks a sub-chain of the source; each member goes to each(record).
  template <typename Each>
  void WalkSubChain(TLglAddr first, const char* label, int message, Each each) {
    Walk walk(*this, "řetěz vnořených prvků");
    for (TLglAddr a = first; !VXIsNil(a);) {
      walk.Step(a);
      if (Broken(label, a, message, kClassEntity)) {
        Dropped();
        break;
      }
      VXEntRec e;
      if (!VXEntGet(&e, a, src)) {
        Dropped();
        break;
      }
      a = e.next;
      each(e);
    }
  }

  void CopyAttributesOf(const VXEntRec& from, VXEntRec& to) {
    WalkAttributes(from.firstAtr, "CopyEntity", 29, kClassEntity, "CopyEntity", 30, kClassAttribute,
                   [&](VXAtrRec& a) { return VXAtrAdd2Ent(&to, &a, dst) != 0; });
  }

  // The highest index the drawing's current layer has given rises to an
  // entity's larger index, so running indices given later stay unique; the
  // members of sub-chains count too.
  void LastIndex(int32_t index) {
    VXVx3Info info;
    if (!VXGetVx3Info(&info, dst) || info.curLayer.lastindex >= index) return;
    info.curLayer.lastindex = index;
    if (VXPutVx3Info(&info, dst)) log.Message(532, kClassLayer);
  }

  TLglAddr CopyEntity(const VXEntRec& e, TLglAddr* first, TLglAddr* last) {
    CheckWrites();
    VXEntRec r = e;
    if (r.kind < 1 || r.kind > 37 || r.kind == 15 || r.kind == 27 || r.kind == 29 || r.kind == 30) {
      // Kinds the target does not hold.
      DroppedKind(r.kind, 0);
      log.LogMessage(std::string(KindText(r.kind)) + " (" + T(19) + ")", kClassNote);
      return Nil();
    }
    if (!first && (r.kind == 33 || r.kind == 34 || r.kind == 36 || r.kind == 37)) {
      const int message = r.kind == 33 ? 24 : r.kind == 34 ? 25 : r.kind == 36 ? 525 : 526;
      log.Message(message, kClassEntity);
      Dropped();
      return Nil();
    }
    if (!fix.Entity(r)) {
      Dropped();
      return Nil();
    }
    if (log.context == kContextEntities && !symbolTarget) LastIndex(r.index);
    if (r.kind == 7 && r.txt.aspect <= 0.0001f) {
      r.txt.aspect = 1.0f;
      log.Message(20, kClassEntity);
    }
    if (r.kind == 10 && r.dim.dmaspt <= 0.0001f) {
      r.dim.dmaspt = 1.0f;
      log.Message(21, kClassEntity);
    }
    switch (r.kind) {
      case 14: case 23: case 28: r.ply.firstHole = r.ply.lastHole = Nil(); break;
      case 25: r.pln.firstVert = r.pln.lastVert = r.pln.firstHole = r.pln.lastHole = Nil(); break;
      case 26: r.rev.firstVert = r.rev.lastVert = Nil(); break;
      case 32: r.wall.firstChild = r.wall.lastChild = Nil(); break;
      case 35: r.wdim.firstPart = r.wdim.lastPart = r.wdim.firstInner = r.wdim.lastInner = Nil(); break;
      default: break;
    }
    r.firstAtr = r.lastAtr = Nil();
    TLglAddr at = first ? VXEntAddNoLyr(&r, first, last, dst) : VXEntAdd(&r, dst);
    if (VXIsNil(at)) {
      // An add that failed on a write the target refused (a full disk, a
      // file size limit) ends the run with that cause: the entity is no
      // missing record of the source, and the source's log says nothing of it.
      CheckWrites();
      log.LogMessage(std::string(KindText(r.kind)) + " (" + T(19) + ")", kClassNote);
      Dropped();
      return at;
    }
    r.own = at;
    ++sum.entitiesCopied;
    switch (r.kind) {
      case 14: case 23: case 28:
        WalkSubChain(e.ply.firstHole, "CopyEntity - ent_addr", 22, [&](VXEntRec& h) {
          if (h.kind != 28) return DroppedKind(h.kind, 23);
          if (!fix.Entity(h)) return Dropped();
          h.firstAtr = h.lastAtr = Nil();
          if (VXVoidAdd(&r, &h, dst))
            ++sum.entitiesCopied;
          else
            Dropped();
        });
        break;
      case 25:
        CopyVertices(e.pln.firstVert, &r.pln.firstVert, &r.pln.lastVert, 515);
        if (!VXIsNil(e.pln.firstHole) && srcVersion >= 600) {
          VXEntUpdate(&r, dst);
          WalkSubChain(e.pln.firstHole, "CopyEntity - polyline-hole", 22, [&](VXEntRec& h) {
            if (h.kind != 25) return DroppedKind(h.kind, 23);
            CopyEntity(h, &r.pln.firstHole, &r.pln.lastHole);
          });
        } else if (!VXIsNil(e.pln.firstHole)) {
          // Holes of polylines exist from version 600 on.
          WalkSubChain(e.pln.firstHole, "CopyEntity - polyline-hole", 22, [&](VXEntRec&) { Dropped(); });
        }
        VXEntUpdate(&r, dst);
        break;
      case 26:
        CopyVertices(e.rev.firstVert, &r.rev.firstVert, &r.rev.lastVert, 514);
        VXEntUpdate(&r, dst);
        break;
      case 32:
        WalkSubChain(e.wall.firstChild, "CopyEntity - ent_addr", 22, [&](VXEntRec& c) {
          if (c.kind == 33) c.wopen.wall = r.own;
          if (c.kind == 34) c.junc.wall = r.own;
          if (c.kind != 33 && c.kind != 34 && c.kind != 36 && c.kind != 37) return DroppedKind(c.kind, 23);
          CopyEntity(c, &r.wall.firstChild, &r.wall.lastChild);
          VXEntUpdate(&r, dst);
        });
        break;
      case 35: {
        auto parts = [&](TLglAddr from, TLglAddr* f, TLglAddr* l, int message) {
          Walk walk(*this, "řetěz částí kóty stěny");
          for (TLglAddr a = from; !VXIsNil(a);) {
            walk.Step(a);
            VXWallDimPart p;
            if (Broken("CopyEntity - ent_addr", a, message, kClassEntity) || !VXWallDimPartGet(&p, a, src)) {
              Dropped();
              break;
            }
            a = p.next;
            if (!VXWallDimPartAdd(&p, f, l, dst)) {
              log.Message(27, kClassEntity);
              Dropped();
              break;
            }
          }
        };
        parts(e.wdim.firstPart, &r.wdim.firstPart, &r.wdim.lastPart, 26);
        parts(e.wdim.firstInner, &r.wdim.firstInner, &r.wdim.lastInner, 28);
        VXEntUpdate(&r, dst);
        break;
      }
      default: break;
    }
    if (!Flag(kNoEntityAttrs)) CopyAttributesOf(e, r);
    CheckWrites();
    return at;
  }

  // The top-level chain of the source's current layer or symbol file: the
  // whole chain is copied whatever the header counts, and a difference is
  // logged both ways.
  void CopyEntities(int32_t count) {
    log.context = kContextEntities;
    int32_t n = 0;
    Walk walk(*this, symbolTarget ? std::string("řetěz prvků souboru symbolů")
                                  : "řetěz prvků fólie „" + log.layerName + "“");
    for (TLglAddr a = VXEntFirst(src); !VXIsNil(a);) {
      walk.Step(a);
      if (Broken("CopyEntities - ent_addr", a, 41, kClassEntity)) break;
      VXEntRec e;
      if (!VXEntGet(&e, a, src)) {
        log.Message(41, kClassEntity);
        break;
      }
      if (n == count) log.Message(42, symbolTarget ? kClassSymbolHeader : kClassLayer);
      ++n;
      a = VXEntNext(&e);
      if (e.kind == 11) {
        VXEntRec r = e;
        UpperName437(r.sym.symname, sizeof r.sym.symname);
        VXSymRec d;
        if (!VXSymFind(r.sym.symname, &d, dst)) {
          log.Message(43, kClassEntity, {LogName(r.sym.symname, sizeof r.sym.symname)});
          Dropped();
          continue;
        }
      }
      CopyEntity(e, nullptr, nullptr);
    }
    if (n < count) {
      log.Message(44, kClassLayer, {count ? double(n) / double(count) * 100.0 : 0.0});
      sum.recordsDropped += count - n;
    }
  }

  // ---- symbols ----------------------------------------------------------------
  void CollectFrom(TLglAddr first) {
    Walk walk(*this, "řetěz prvků");
    for (TLglAddr a = first; !VXIsNil(a) && AddressInside(a, srcSize);) {
      walk.Step(a);
      VXEntRec e;
      if (!VXEntGet(&e, a, src)) break;
      a = e.next;
      if (e.kind != 11 || VXIsNil(e.sym.symdef) || refs.count(Key(e.sym.symdef))) continue;
      refs.insert(Key(e.sym.symdef));
      VXSymRec d;
      if (VXSymGet(&d, e.sym.symdef, src)) CollectFrom(d.firstEnt);
    }
  }

  bool LinkDefinition(VXSymRec& t) {
    TLglAddr* first;
    TLglAddr* last;
    VXVx3Info info;
    VXSm3Header h;
    const int kind = VXFileType(dst);
    if (kind == 2 && VXGetVx3Info(&info, dst)) {
      first = &info.firstSym;
      last = &info.lastSym;
    } else if (kind == 3 && VXGetSymbolHeader(&h, dst)) {
      first = &h.firstSym;
      last = &h.lastSym;
    } else {
      log.Message(45, kClassGeneral);
      return false;
    }
    if (VXIsNil(*first)) {
      *first = *last = t.own;
      if (kind == 2) info.symCount = 1;
    } else {
      VXSymRec old;
      if (!VXSymGet(&old, *last, dst)) return false;
      old.next = t.own;
      t.prev = old.own = *last;
      t.next = Nil();
      if (!VXSymUpdate(&old, dst) || !VXSymUpdate(&t, dst)) return false;
      *last = t.own;
      if (kind == 2) ++info.symCount;
    }
    return kind == 2 ? VXPutVx3Info(&info, dst) != 0 : VXPutSymbolHeader(&h, dst) != 0;
  }

  bool CopySymbol(const VXSymRec& s) {
    VXSymRec t = s;
    t.firstEnt = t.lastEnt = t.firstAtr = t.lastAtr = t.next = t.prev = Nil();
    t.entCount = 0;
    WalkSubChain(s.firstEnt, "CopySymbol - VXEntGet", 41, [&](VXEntRec& e) {
      TLglAddr got = CopyEntity(e, &t.firstEnt, &t.lastEnt);
      if (!VXIsNil(got)) ++t.entCount;
      if (e.kind == 11) nested.push_back(got);
    });
    fix.SymbolDef(t);
    VXSymAddX(&t);
    t.own = VXWriteBlocks(6, 0, dst);
    if (VXIsNil(t.own) || !LinkDefinition(t)) {
      Dropped();
      return false;
    }
    if (!Flag(kNoSymbolAttrs))
      WalkAttributes(s.firstAtr, "CopySymbol - FirstAttribute", 46, kClassSymbol, "atr_entnext", 30, kClassSymbol,
                     [&](VXAtrRec& a) { return VXAtrAdd2Sym(&t, &a, dst) != 0; });
    return true;
  }

  void CopySymbols() {
    log.context = kContextSymbols;
    TLglAddr first = VXSymFirst(src);
    if (!Broken("CopySymbols", first, 47, kClassSettings)) {
      TLglAddr prev = Nil();
      Walk walk(*this, "řetěz definic symbolů");
      for (TLglAddr a = first; !VXIsNil(a);) {
        walk.Step(a);
        CheckWrites();
        if (Broken("CopySymbols", a, 48, kClassSymbol)) break;
        VXSymRec s;
        if (!VXSymGet(&s, a, src)) break;
        if (!Same(s.prev, prev)) {
          log.Message(48, kClassSymbol);
          if (Flag(kStopOnBackLink)) break;
        }
        prev = a;
        TLglAddr at = a;
        a = VXSymNext(&s);
        if (useRefs && !refs.count(Key(at))) continue;
        log.symbolName = LogName(s.name, sizeof s.name);
        log.LogLine(T(49) + " " + log.symbolName);
        CopySymbol(s);
      }
    }
    // References inside definitions point at the target's definitions.
    for (TLglAddr a : nested) {
      VXEntRec e;
      if (VXIsNil(a) || !VXEntGet(&e, a, dst)) {
        log.LogLine(T(19));
        continue;
      }
      if (e.kind != 11) {
        log.LogLine(T(18));
        continue;
      }
      VXSymRec d;
      if (!VXSymFind(e.sym.symname, &d, dst)) {
        std::string text = FillIn(T(17), {LogName(e.sym.symname, sizeof e.sym.symname)});
        log.LogLine(text);
        throw FatalError(kFatalNoLog, text);
      }
      e.sym.symdef = d.own;
      if (!VXEntUpdate(&e, dst)) {
        log.LogLine(T(16));
        throw FatalError(kFatalNoLog, T(16));
      }
    }
    nested.clear();
    refs.clear();
  }

  // ---- layers -------------------------------------------------------------------
  void CopyLayer(VXLyrRec& l) {
    VXLyrSet(&l, src);
    char name[9];
    VXGetLyrName(&l, name, sizeof name);
    VXLyrRec t;
    if (!VXLyrFind(name, &t, dst)) {
      VXLyrInit(&t, name);
      if (!VXLyrCreate(&t, dst)) {
        log.LogMessage(T(5) + " (" + log.layerName + ")", kClassLayer);
        sum.recordsDropped += 1 + (l.cnt > 0 ? l.cnt : 0);
        return;
      }
    }
    t.Visible = l.Visible;
    t.color = l.color;
    t.gridorg = l.gridorg;
    t.lyrVec = l.lyrVec;
    t.showdivs = l.showdivs;
    t.shw1divs = l.shw1divs;
    t.snapdivs = l.snapdivs;
    t.snapgrid = l.snapgrid;
    t.lyrFlagB = l.lyrFlagB;
    t.lyrFlagC = l.lyrFlagC;
    t.lyrCount = l.lyrCount;
    t.lyrReal = l.lyrReal;
    t.onoff = l.onoff;
    t.group = l.group;
    t.min = l.min;
    t.max = l.max;
    t.lastindex = l.lastindex;
    VXPutLyr(&t, dst);
    log.LogLine(T(50) + " : " + log.layerName + "...");
    fix.Layer(t, srcVersion);
    LayerAttributes(l, t);
    VXLyrSet(&t, dst);
    if (!VXIsNil(l.firstEnt) || l.cnt != 0) CopyEntities(l.cnt);
  }

  void CopyLayers() {
    VXLyrRec l;
    if (!opt.onlyLayer.empty()) {
      log.LogLine(T(59) + " : " + opt.onlyLayer);
      if (VXLyrFind(opt.onlyLayer.c_str(), &l, src)) {
        log.LogLine(T(60));
        log.layerName = LogName(l.name, sizeof l.name);
        CopyLayer(l);
      } else {
        log.LogLine(T(61));
      }
      return;
    }
    if (!VXLyrFirst(&l, src) || VXLyrNil(&l)) return;
    TLglAddr prev = Nil();
    Walk walk(*this, "řetěz fólií");
    for (;;) {
      walk.Step(l.own);
      CheckWrites();
      log.context = kContextNone;
      if (!Same(l.prev, prev)) {
        log.Message(62, kClassSettings);
        if (Flag(kStopOnBackLink)) break;
      }
      log.layerName = LogName(l.name, sizeof l.name);
      if (!Flag(kConfirmLayers) || !confirm || confirm(log.layerName)) CopyLayer(l);
      if (Broken(log.layerName.c_str(), l.next, 62, kClassSettings)) break;
      prev = l.own;
      if (VXIsNil(l.next)) break;
      VXLyrRec nx;
      if (!VXLyrNext(&l, &nx, src) || VXLyrNil(&nx)) break;
      if (Broken("CopyVX5 - LayerAddr", nx.own, 62, kClassSettings)) break;
      l = nx;
    }
  }

  // ---- views ---------------------------------------------------------------------
  // A new view record of the target outside its stored-view chain, made the
  // target's working view i: its address, nil when it cannot be made. The
  // library adds a view only to the chain, so the record is added there and
  // the chain is given back its former ends and count at once.
  TLglAddr NewWorkingView(int i) {
    VXVx3Info before;
    if (!VXGetVx3Info(&before, dst)) return Nil();
    VXViewRec v;
    VXViewInit(&v, "");
    if (!VXViewAdd(&v, dst)) return Nil();
    VXVx3Info after;
    bool ok = VXGetVx3Info(&after, dst);
    if (ok && !VXIsNil(before.lastView)) {
      VXViewRec last;
      ok = VXViewGet(&last, before.lastView, dst);
      last.next = Nil();
      ok = ok && VXViewUpdate(&last, dst);
    }
    after.firstView = before.firstView;
    after.lastView = before.lastView;
    after.viewCount = before.viewCount;
    ok = ok && VXPutVx3Info(&after, dst);
    v.prev = v.next = Nil();
    ok = ok && VXViewUpdate(&v, dst);
    VXVoxtVar1 t1;
    VXVoxtVar2 t2;
    ok = ok && VXGetVx3VoxtVar(&t1, &t2, dst);
    if (!ok) return Nil();
    PutSlotAddr(t2, i, v.own);
    return VXPutVx3VoxtVar(&t1, &t2, dst) ? v.own : Nil();
  }

  // The drawing program keeps its views in a settings block of its own, the
  // file-level string attribute "ID@42" (a length byte, the version 1, then
  // the heads of its view chain, its four working-view addresses, their
  // flags, the view kind, ...), not in the places of the second settings
  // block. The system-attribute step brings the source's block over as it
  // stands: its addresses name records of the source, which in the target
  // hold other records (in a drawing made from the same prototype, the
  // prototype's own views). The view copy takes the source's views from
  // where the block names them and points the target's block at the
  // target's records.
  static constexpr const char* kKeptViews = "ID@42";
  static constexpr int kKeptFirstView = 0, kKeptLastView = 4, kKeptSlots = 8, kKeptSize = 24;
  static bool KeptViews(int32_t file, VXAtrRec& a) {
    return VXAtrSysFind(kKeptViews, &a, file) && a.kind == 2 && uint8_t(a.s.str[0]) >= 1 + kKeptSize &&
           a.s.str[1] == 1;
  }
  static TLglAddr KeptAddr(const VXAtrRec& a, int at) {
    const auto* p = reinterpret_cast<const uint8_t*>(a.s.str) + 2 + at;
    return TLglAddr{GetLeU16(p), GetLeU16(p + 2)};
  }
  static void PutKeptAddr(VXAtrRec& a, int at, TLglAddr v) {
    auto* p = reinterpret_cast<uint8_t*>(a.s.str) + 2 + at;
    PutLeU16(p, v.page);
    PutLeU16(p + 2, v.offset);
  }
  // Working view i's address in a drawing's second settings block.
  static TLglAddr SlotAddr(const VXVoxtVar2& v2, int i) {
    const uint8_t* p = v2.bytes + FileToRecordOffset(kSettingsBlock2, kS2WorkViews) + 4 * i;
    return TLglAddr{GetLeU16(p), GetLeU16(p + 2)};
  }
  static void PutSlotAddr(VXVoxtVar2& v2, int i, TLglAddr a) {
    uint8_t* p = v2.bytes + FileToRecordOffset(kSettingsBlock2, kS2WorkViews) + 4 * i;
    PutLeU16(p, a.page);
    PutLeU16(p + 2, a.offset);
  }
  // The source's working view i: at its address in the second settings
  // block, else at the one the program's block names.
  TLglAddr SourceWorkingView(const VXVoxtVar2& s2, int i) {
    TLglAddr from = SlotAddr(s2, i);
    VXAtrRec kept;
    if (VXIsNil(from) && KeptViews(src, kept)) from = KeptAddr(kept, kKeptSlots + 4 * i);
    return AddressInside(from, srcSize) ? from : Nil();
  }
  // The target's block names the target's records: its working views as the
  // view copy left them (nil where it has none: the program makes those at
  // first use) and the ends of its stored-view chain.
  void TargetKeptViews(const TLglAddr (&work)[kWorkViewCount]) {
    VXAtrRec kept;
    if (!KeptViews(dst, kept)) return;
    for (int i = 0; i < kWorkViewCount; ++i) PutKeptAddr(kept, kKeptSlots + 4 * i, work[i]);
    PutKeptAddr(kept, kKeptFirstView, VXViewFirst(dst));
    PutKeptAddr(kept, kKeptLastView, VXViewLast(dst));
    if (!VXAtrUpdate(&kept, dst)) Dropped();
  }

  // Without the view copy (-i, only one layer) the target keeps its own
  // views; the program's views block, which the system-attribute step may
  // have brought over from the source, names them instead of the source's
  // records.
  void TargetOwnViews() {
    TLglAddr work[kWorkViewCount];
    for (TLglAddr& w : work) w = Nil();
    VXVoxtVar1 t1;
    VXVoxtVar2 t2;
    if (VXGetVx3VoxtVar(&t1, &t2, dst)) {
      VXViewRec v;
      for (int i = 0; i < kWorkViewCount; ++i) {
        const TLglAddr a = SlotAddr(t2, i);
        if (!VXIsNil(a) && VXViewGet(&v, a, dst)) work[i] = a;
      }
    }
    TargetKeptViews(work);
  }

  // The four working views: view i of the source goes into the record at the
  // target's address i, without chain links, layer list or layer reference.
  // The written rule rewrites the record at the target's address i only; a
  // target made from a prototype that holds no working views (the station's
  // prototype holds none there) would keep none, and the copy opened at the
  // prototype's view instead of the one the source was saved in. A target
  // without view i gets a record of its own for it. A source without view i
  // leaves the target's as it is. The target's addresses are left in work.
  void WorkingViews(TLglAddr (&work)[kWorkViewCount]) {
    for (TLglAddr& w : work) w = Nil();
    VXVoxtVar1 s1, t1;
    VXVoxtVar2 s2, t2;
    if (!VXGetVx3VoxtVar(&s1, &s2, src) || !VXGetVx3VoxtVar(&t1, &t2, dst)) return;
    for (int i = 0; i < kWorkViewCount; ++i) {
      const TLglAddr from = SourceWorkingView(s2, i);
      TLglAddr to = SlotAddr(t2, i);
      // The target's address must hold a view: the record is rewritten in
      // place, and a damaged address must not overwrite another record.
      VXViewRec old;
      if (!VXIsNil(to) && VXViewGet(&old, to, dst)) work[i] = to;
      if (VXIsNil(from)) continue;
      CheckWrites();
      VXViewRec v;
      // A view that cannot be read or written is counted with the records
      // the target lacks, as a stored view is.
      if (!VXViewGet(&v, from, src)) {
        Dropped();
        continue;
      }
      if (VXIsNil(to)) to = work[i] = NewWorkingView(i);
      if (VXIsNil(work[i])) {
        Dropped();
        continue;
      }
      v.own = to;
      v.next = v.prev = Nil();
      v.lyrFirstBlock = v.lyrLastBlock = v.lyrFirst = Nil();
      // Named in Czech like every log text, and without brackets of its own:
      // the log line brackets a view's name.
      log.viewName = "pracovní pohled " + std::to_string(i);
      fix.View(v);
      if (!VXViewUpdate(&v, dst)) Dropped();
    }
  }

  // The first of the source's stored views: the head of the chain the
  // drawing header names, else the one the program's block names.
  TLglAddr SourceFirstView() {
    TLglAddr a = VXViewFirst(src);
    VXAtrRec kept;
    if (VXIsNil(a) && KeptViews(src, kept)) a = KeptAddr(kept, kKeptFirstView);
    return a;
  }

  void CopyViews() {
    TLglAddr work[kWorkViewCount];
    WorkingViews(work);
    StoredViews();
    TargetKeptViews(work);
  }

  void StoredViews() {
    TLglAddr a = SourceFirstView();
    if (Broken("CopyViews", a, 33, kClassGeneral)) return;
    Walk walk(*this, "řetěz pohledů");
    while (!VXIsNil(a)) {
      walk.Step(a);
      CheckWrites();
      VXViewRec v;
      if (!VXViewGet(&v, a, src)) {
        Dropped();
        return;
      }
      log.viewName = LogName(v.name, sizeof v.name);
      fix.View(v);
      std::string refName;
      VXLyrRec l;
      if (!VXIsNil(v.lyrFirst) && VXGetLyr(v.lyrFirst, &l, src)) refName.assign(l.name, 8);
      std::vector<std::string> names;
      VXViewLyrNode* head = nullptr;
      VXViewGetLyrList(&v, &head, src);
      while (head) {
        if (VXGetLyr(head->lyrAddr, &l, src)) names.emplace_back(l.name, 8);
        VXViewLyrNode* next = head->next;
        VXFree(head);
        head = next;
      }
      log.LogLine(T(34) + " " + log.viewName);
      const TLglAddr next = v.next;
      const bool nextBroken = Broken("CopyViews", next, 35, kClassGeneral);
      v.lyrFirstBlock = v.lyrLastBlock = v.lyrFirst = Nil();
      v.own = v.next = v.prev = Nil();
      if (!VXViewAdd(&v, dst)) {
        log.Message(36, kClassGeneral);
        Dropped();
        return;
      }
      std::vector<VXViewLyrNode> nodes;
      TLglAddr refAddr = Nil();
      for (const std::string& n : names) {
        std::string z = n;
        if (VXLyrFind(z.c_str(), &l, dst)) nodes.push_back(VXViewLyrNode{l.own, nullptr});
      }
      if (!refName.empty() && VXLyrFind(refName.c_str(), &l, dst)) refAddr = l.own;
      for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].next = &nodes[i + 1];
      if (!nodes.empty()) VXViewAddLyrList(&v, nodes.data(), dst);
      VXViewRec back;
      if (VXViewGet(&back, v.own, dst)) {
        back.lyrFirst = refAddr;
        VXViewUpdate(&back, dst);
      }
      if (nextBroken) return;
      a = next;
    }
  }

  // ---- settings ------------------------------------------------------------------
  void CopySettings() {
    log.LogLine(T(58));
    VXVoxtVar1 s1, t1;
    VXVoxtVar2 s2, t2;
    if (!VXGetVx3VoxtVar(&s1, &s2, src) || !VXGetVx3VoxtVar(&t1, &t2, dst)) return;
    // The target's own chains stay its own.
    KeepField(kSettingsBlock1, "firstFileAttr", 4, t1.bytes, s1.bytes);
    KeepField(kSettingsBlock1, "lastFileAttr", 4, t1.bytes, s1.bytes);
    KeepField(kSettingsBlock2, "firstView", 4, t2.bytes, s2.bytes);
    KeepField(kSettingsBlock2, "lastView", 4, t2.bytes, s2.bytes);
    KeepField(kSettingsBlock2, "viewCount", 2, t2.bytes, s2.bytes);
    // So do the addresses of its four working views, although the rule copies
    // every other field of the source's blocks: they name records of the
    // target, and the view copy fills those records from the source's. The
    // source's addresses would point into the target's pages at random.
    const int views = FileToRecordOffset(kSettingsBlock2, kS2WorkViews);
    std::memcpy(s2.bytes + views, t2.bytes + views, 4 * kWorkViewCount);
    VXWindowRec w;
    const bool window = VXGetVx3WindowRec(&w, src);
    fix.Settings(s1, s2);
    if (window) CutScales(w, s1);
    VXPutVx3VoxtVar(&s1, &s2, dst);
    if (window) VXPutVx3WindowRec(&w, dst);
  }

  // The drawing's current layer (its address in the first settings block)
  // names a layer of the target: the layer of the source's current layer's
  // name, else the target's first layer. The written rule copies every field
  // of the source's block, this address too; but it names a record of the
  // source, and in the target it would point at a page of another record
  // or at nothing (the drawing program then refuses the copy as damaged).
  void CurrentLayer() {
    VXVoxtVar1 s1, t1;
    VXVoxtVar2 s2, t2;
    if (!VXGetVx3VoxtVar(&t1, &t2, dst)) return;
    const int at = FileToRecordOffset(kSettingsBlock1, kS1CurLayer);
    VXLyrRec l;
    TLglAddr want = Nil();
    if (VXGetVx3VoxtVar(&s1, &s2, src)) {
      const TLglAddr cur{GetLeU16(s1.bytes + at), GetLeU16(s1.bytes + at + 2)};
      char name[9] = {0};
      if (!VXIsNil(cur) && AddressInside(cur, srcSize) && VXGetLyr(cur, &l, src)) {
        VXGetLyrName(&l, name, sizeof name);
        if (VXLyrFind(name, &l, dst)) want = l.own;
      }
    }
    if (VXIsNil(want) && VXLyrFirst(&l, dst) && !VXLyrNil(&l)) want = l.own;
    if (VXIsNil(want)) return;
    PutLeU16(t1.bytes + at, want.page);
    PutLeU16(t1.bytes + at + 2, want.offset);
    VXPutVx3VoxtVar(&t1, &t2, dst);
  }

  // NUM_SCALES counts the scales of the window record's zoom list: the first
  // scale of magnitude below 1e-25 ends the list. Only a count that reaches
  // past such a scale is cut; a smaller count stays (a cut never lengthens
  // the list).
  void CutScales(const VXWindowRec& w, VXVoxtVar1& s1) {
    const int at = FileToRecordOffset(kSettingsBlock1, SettingByName("NUM_SCALES")->at);
    const int16_t count = GetLeI16(s1.bytes + at);
    for (int i = 0; i < 18 && i < count; ++i) {
      if (std::fabs(w.table1[i]) < 1e-25f) {
        PutLeI16(s1.bytes + at, int16_t(i));
        log.Message(57, kClassSettings);
        return;
      }
    }
  }

  // ---- conversions ---------------------------------------------------------------
  void CopyDrawing(const std::string& aside) {
    log.LogLine(T(52) + " : " + opt.source);
    src = VXOpenVx3(A(opt.source).c_str(), 3);
    if (src < 0) {
      const uint32_t err = plat::GetLastError();
      throw FatalError(kFatalOpen, opt.source + ": " + OpenCause(A(opt.source), err));
    }
    srcVersion = VXGetVersion(src);
    int want = TargetVersion(opt.target, false);
    if (want == -1) log.LogLine(T(51) + " : " + opt.target);
    if (want == 600 && srcVersion == 1000) want = 1000;
    if (want < srcVersion) throw FatalError(kFatalVersion, opt.target + ": " + VersionCause(want, srcVersion, "zdroje"));
    log.LogLine(T(54) + " : " + opt.target);
    std::string proto = opt.prototype, protoA;
    if (proto.empty()) {
      char buf[512] = {0};
      VXGetVorlaufName(buf, sizeof buf);
      protoA = buf;
      proto = plat::AnsiToUtf8(protoA);
    } else {
      protoA = A(proto);
    }
    int32_t p = VXOpenVx3(protoA.c_str(), 3);
    if (p < 0) {
      const uint32_t err = plat::GetLastError();
      throw FatalError(kFatalPrototype, proto + ": " + OpenCause(protoA, err));
    }
    int protoVersion = VXGetVersion(p);
    VXCloseVx3(p);
    if (want == 600 && protoVersion == 1000) want = 1000;
    if (protoVersion > want)
      throw FatalError(kFatalVersion, proto + ": " + VersionCause(want, protoVersion, "prototypu"));
    // The prototype could be read: a copy that fails is the target's fault,
    // and the message names it (not the prototype).
    if (const int32_t err = VXFileCopy(protoA.c_str(), A(aside).c_str()); err != 0)
      throw FatalError(kFatalTarget, opt.target + ": " + FileErrorText(err));
    dst = VXOpenVx3(A(aside).c_str(), 4);
    if (dst < 0) {
      const uint32_t err = plat::GetLastError();
      // The copy of the prototype beside the target is what failed to open:
      // the reason is named with the target.
      throw FatalError(kFatalPrototypeCopy, opt.target + ": " + OpenCause(A(aside), err));
    }
    written = dst;
    if (VXGetVersion(dst) < srcVersion) VXSetVersion(dst, srcVersion);

    if (!Flag(kNoSettings)) CopySettings();
    if (!Flag(kNoSystemAttrs)) {
      log.LogLine(T(56));
      SystemAttributes();
    }
    ConversionCounter();
    if (Flag(kOnlyReferenced)) {
      useRefs = true;
      VXLyrRec l;
      if (!opt.onlyLayer.empty()) {
        if (VXLyrFind(opt.onlyLayer.c_str(), &l, src)) CollectFrom(l.firstEnt);
      } else if (VXLyrFirst(&l, src) && !VXLyrNil(&l)) {
        Walk walk(*this, "řetěz fólií");
        for (;;) {
          walk.Step(l.own);
          CollectFrom(l.firstEnt);
          VXLyrRec nx;
          if (VXIsNil(l.next) || !VXLyrNext(&l, &nx, src) || VXLyrNil(&nx)) break;
          l = nx;
        }
      }
    }
    CopySymbols();
    CopyLayers();
    if (opt.onlyLayer.empty() && !Flag(kNoSettings))
      CopyViews();
    else
      TargetOwnViews();
    // Without the settings the target keeps the prototype's, whose current
    // layer is the prototype's own and so the target's too.
    if (!Flag(kNoSettings)) CurrentLayer();
    VXCloseVx3(src);
    src = -1;
  }

  void CopySymbolFile(const std::string& aside) {
    log.LogLine(T(52) + " : " + opt.source);
    src = VXOpenSm3(A(opt.source).c_str(), 6);
    if (src < 0) {
      const uint32_t err = plat::GetLastError();
      throw FatalError(kFatalOpen, opt.source + ": " + OpenCause(A(opt.source), err));
    }
    srcVersion = VXGetVersion(src);
    int want = TargetVersion(opt.target, true);
    if (want == -1) log.LogLine(opt.target + " : " + T(51));
    if (want < srcVersion) throw FatalError(kFatalVersion, opt.target + ": " + VersionCause(want, srcVersion, "zdroje"));
    log.LogLine(T(54) + " : " + opt.target);
    dst = VXOpenSm3(A(aside).c_str(), srcVersion == 300 ? 8 : 10);
    // The target is made here: a failure is its own, not the source's.
    if (dst < 0) throw FatalError(kFatalTarget, opt.target + ": " + FileErrorText(plat::ErrnoFromError(plat::GetLastError())));
    written = dst;
    symbolTarget = true;
    if (VXGetVersion(dst) < srcVersion) VXSetVersion(dst, srcVersion);
    log.LogLine(T(58));
    VXSm3Header sh, th;
    if (VXGetSymbolHeader(&sh, src) && VXGetSymbolHeader(&th, dst)) {
      th.min = sh.min;
      th.max = sh.max;
      fix.SymbolHeader(th);
      VXPutSymbolHeader(&th, dst);
    }
    if (!Flag(kNoSystemAttrs)) {
      log.LogLine(T(56));
      SystemAttributes();
    }
    ConversionCounter();
    CopySymbols();
    CopyEntities(sh.numEnt);
    VXCloseSm3(src);
    src = -1;
  }

  // Gives every entity of each layer a unique index.
  void CheckIndices() {
    log.context = kContextIndices;
    VXLyrRec l;
    if (!VXLyrFirst(&l, dst) || VXLyrNil(&l)) return;
    std::vector<uint8_t> bits(32767);
    for (int guard = 0; guard < 65536; ++guard) {
      VXLyrSet(&l, dst);
      log.layerName = LogName(l.name, sizeof l.name).substr(0, 14);
      log.LogLine(T(528) + log.layerName);
      std::fill(bits.begin(), bits.end(), 0);
      bool small = false, large = false;
      std::unordered_set<int32_t> seen;  // indices met so far, to confirm a folded bit
      auto check = [&](VXEntRec& e) {
        const uint32_t x = static_cast<uint32_t>(e.index);
        if (x == 0) return;
        uint32_t byte = x / 8;
        if (x < 262136)
          small = true;
        else {
          large = true;
          byte %= 32767;
        }
        const uint8_t bit = uint8_t(1u << (x % 8));
        bool dup = (bits[byte] & bit) != 0;
        if (dup && small && large) {
          dup = seen.count(e.index) != 0;
        }
        bits[byte] |= bit;
        if (!dup) {
          seen.insert(e.index);
          return;
        }
        log.Message(527, kClassEntity, {static_cast<long long>(e.index), std::string(KindText(e.kind))});
        const int32_t old = e.index;
        if (VXSetIndex(&e, l.own, dst) && VXEntUpdate(&e, dst)) {
          log.Message(531, kClassNote, {static_cast<long long>(old), static_cast<long long>(e.index)});
          seen.insert(e.index);
          VXGetLyr(l.own, &l, dst);
        } else {
          log.Message(530, kClassEntity, {static_cast<long long>(old), std::string(KindText(e.kind))});
        }
      };
      const int64_t dstSize = plat::GetFileSize(dst);
      auto walk = [&](TLglAddr first, auto& self, int depth) -> void {
        Walk guard(*this, "řetěz prvků cíle, fólie „" + log.layerName + "“,", dstSize);
        for (TLglAddr a = first; !VXIsNil(a);) {
          guard.Step(a);
          VXEntRec e;
          if (!VXEntGet(&e, a, dst)) break;
          a = e.next;
          check(e);
          if (depth > 0) continue;
          if (e.kind == 14 || e.kind == 23) self(e.ply.firstHole, self, depth + 1);
          if (e.kind == 25) self(e.pln.firstHole, self, depth + 1);
          if (e.kind == 32) self(e.wall.firstChild, self, depth + 1);
        }
      };
      walk(l.firstEnt, walk, 0);
      VXLyrRec nx;
      if (VXIsNil(l.next) || !VXLyrNext(&l, &nx, dst) || VXLyrNil(&nx)) break;
      l = nx;
    }
  }
};

CopyEngine::CopyEngine(const MessageTable& table, ProgressFn progress, ConfirmFn confirm)
    : table_(table), progress_(std::move(progress)), confirm_(std::move(confirm)) {}

RunSummary CopyEngine::Run(const RunOptions& options) {
  State st(table_, progress_, confirm_, options);
  RunOptions& o = st.opt;
  st.log.LogLine("drawcopy verze 3.4");
  auto complete = [](std::string& p) {
    size_t slash = p.find_last_of('/');
    if (p.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) p += ".vx6";
  };
  complete(o.source);
  // A target that names a folder ("paths/", or a folder that is there)
  // would become a hidden file inside it: refused before anything is made.
  if (o.target.empty() || o.target.back() == '/' || plat::DirectoryExists(plat::Utf8ToAnsi(o.target)))
    throw FatalError(kFatalTarget, o.target + ": " + FileErrorText(EISDIR));
  complete(o.target);
  st.sum.logPath = LogPathFor(o.source, o.target, &st.sum.logElsewhere);
  st.log.Start(st.sum.logPath, o.level);
  // The tool's names are UTF-8; the platform takes them in the ANSI code
  // page (a name without an ANSI form is refused when it is opened).
  auto ansi = [](const std::string& utf8) {
    bool lossy = false;
    std::string a = plat::Utf8ToAnsi(utf8, &lossy);
    return lossy ? std::string() : a;
  };
  const int64_t size = plat::FileSizeByName(ansi(o.source));
  st.srcSize = size < 0 ? 0 : size;
  // A symbol file is known by ".SM" in the source's upper-cased path; it is
  // looked for in the file's own name only, so that a drawing in a folder
  // such as "jan.smetana" is copied as the drawing it is.
  const size_t srcSlash = o.source.find_last_of('/');
  const bool symbolFile =
      Upper(srcSlash == std::string::npos ? o.source : o.source.substr(srcSlash + 1)).find(".SM") != std::string::npos;

  // The target is written under a name of its own beside it and renamed at
  // the end, so a failed run leaves an older target as it was.
  const size_t slash = o.target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : o.target.substr(0, slash + 1);
  const std::string base = o.target.substr(folder.size());
  const size_t dot = base.find_last_of('.');
  const bool hasExt = dot != std::string::npos && dot > 0;
  const std::string ext = hasExt ? base.substr(dot) : std::string();
  std::string stem = base.substr(0, hasExt ? dot : base.size());
  // The aside name is six bytes longer than the target's, and the copy of
  // the prototype is written under a scratch name 18 bytes longer still: a
  // target name the file system just takes gets a shortened aside stem (cut
  // between characters), so that its length alone never fails the copy.
  constexpr size_t kNameMax = 255 - 18;
  while (!stem.empty() && 1 + stem.size() + 5 + ext.size() > kNameMax) {
    stem.pop_back();
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0xC0) stem.pop_back();
  }
  const std::string aside = folder + "~" + stem + ".part" + ext;
  plat::DeleteFile(ansi(aside));
  VXGetWriteFault(-1, nullptr);  // of an earlier run in this process
  try {
    if (symbolFile)
      st.CopySymbolFile(aside);
    else
      st.CopyDrawing(aside);
    if (!symbolFile) st.CheckIndices();
    st.CheckWrites();
    bool closed = st.symbolTarget ? VXCloseSm3(st.dst) : VXCloseVx3(st.dst);
    st.dst = -1;
    // What the close writes back is checked too: a page that did not reach
    // the target fails the run before the target is replaced.
    st.CheckWrites();
    // The move syncs both folders, so a finished copy survives a power loss.
    if (!closed) throw FatalError(kFatalWrite, o.target + ": " + WriteCause(0, plat::GetLastError()));
    if (!plat::MoveFile(ansi(aside), ansi(o.target), true))
      throw FatalError(kFatalTarget, o.target + ": " + FileErrorText(plat::ErrnoFromError(plat::GetLastError())));
  } catch (...) {
    if (st.src >= 0) (st.symbolTarget || symbolFile) ? VXCloseSm3(st.src) : VXCloseVx3(st.src);
    if (st.dst >= 0) st.symbolTarget ? VXCloseSm3(st.dst) : VXCloseVx3(st.dst);
    plat::DeleteFile(ansi(aside));
    st.log.Close();
    throw;
  }
  st.sum.logWritten = st.log.Opened();
  st.log.Close();
  return st.sum;
}

}  // namespace drawcopy
