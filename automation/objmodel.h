#pragma once
// The object model of the entity data dialog: a short-lived object form of a
// stored entity, attribute, layer or symbol definition whose values are
// listed as property lines.
//
// A property line is name "#" tag "=" value, the tag one of eleven
// three-character value-kind tags ("p__" point, "s__" text, "d__" real ...).
// A property list starts with the line "Class#s__=<class name>". Reals are
// written with two decimals and a point whatever the locale; a real that is
// not a number is "NAN". Texts are the record's bytes (the drawing's code
// page) unchanged.
//
// Entity classes differ only in their kind code and the lines they list;
// one TEntity object serves every kind, naming itself by the table of kind
// classes (TEntityLine, TEntityArc, ...). Kinds 12 and 27 have no class.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/database/records.h"

namespace qxm {

using TPropList = std::vector<std::string>;

// The eleven value-kind tags in the order the dialog addresses them (1..11)
// and their kind names beside them.
extern const char* const kPropTags[11];
extern const char* const kPropKindNames[11];

// ---- Line formatters -----------------------------------------------------------------
std::string FmtReal(double v);
std::string FmtPropPoint(std::string_view name, double x, double y, double z);
std::string FmtPropPoint(std::string_view name, const TVec3& p);
std::string FmtPropPointArray(std::string_view name, const TVec3* p, int n);
std::string FmtPropChar(std::string_view name, char c);
std::string FmtPropMatrix(std::string_view name, const float m[16]);
std::string FmtPropBezier(std::string_view name, const TVec3* p20);
std::string FmtPropLeader(std::string_view name, const TVec3* p9);
std::string FmtPropString(std::string_view name, std::string_view s);
std::string FmtPropDouble(std::string_view name, double v);
std::string FmtPropInteger(std::string_view name, int64_t v);
std::string FmtPropBoolean(std::string_view name, bool v);
std::string FmtPropBooleanArray(std::string_view name, const uint8_t* flags, int n);

// Splits a line at its first "#" and first "=": false for a line without both.
bool SplitPropLine(std::string_view line, std::string& name, std::string& tag, std::string& value);

// ---- Root ----------------------------------------------------------------------------------
// ObjKind: 1..37 the entity kind, -5 an attribute, -4 a symbol definition,
// -2 a layer.
class TQXObject {
 public:
  TQXObject() = default;
  virtual ~TQXObject() = default;
  virtual const char* ClassName() const = 0;
  virtual TPropList GetPropertyList() const;
  int32_t ObjKind = 0;
};

// ---- Attributes ----------------------------------------------------------------------------
// Texts the damaged text values of an attribute are set back to.
struct TAtrTextDefaults {
  float size = 0, slant = 0, aspect = 1;
};
// The drawing's current text size, slant and aspect.
TAtrTextDefaults DrawingTextDefaults();

class TAttribut : public TQXObject {
 public:
  TAttribut() { ObjKind = -5; }
  TPropList GetPropertyList() const override;
  virtual void ReadFromAttribute(const TAtrRec& a);
  // Into the record in memory only; storing it is the caller's (AtrUpdate).
  virtual void WriteToAttribute(TAtrRec& a) const;
  // Repairs the record itself: values that are not numbers; true when
  // something was replaced. Infinite values are left.
  virtual bool RepairValues(TAtrRec& a, const TAtrTextDefaults& d) const;

  int32_t typ = 0;
  std::string name;
  bool visible = false;
  int32_t state = 0;
  double positn[3] = {};
  int32_t txtcolor = 0;
  double txtsize = 0, txtang = 0, txtslant = 0, txtaspect = 0;

 protected:
  virtual void AddOwnLines(TPropList&) const {}
};

// The attribute object of a value kind 0..8; none for any other kind.
std::unique_ptr<TAttribut> NewAttributObject(int kind);

// Repairs one stored attribute by its value kind's rules.
class TObjAttributeChecker {
 public:
  explicit TObjAttributeChecker(const TLglAddr& attribute);
  // Re-reads the attribute and repairs it; with writeBack a repaired record
  // is stored again. True when something was repaired; false also when the
  // attribute cannot be read or has no object of its kind.
  bool Check(bool writeBack);

 private:
  TLglAddr addr_;
  std::unique_ptr<TAttribut> obj_;
};

// ---- Layers and symbol definitions ------------------------------------------------------------
class TLayer : public TQXObject {
 public:
  TLayer() { ObjKind = -2; }
  const char* ClassName() const override { return "TLayer"; }
  TPropList GetPropertyList() const override;
  void ReadFromLayer(const TLyrRec& l);
  TLyrData rec{};
};

class TSymbolDef : public TQXObject {
 public:
  TSymbolDef() { ObjKind = -4; }
  const char* ClassName() const override { return "TSymbolDef"; }
  TPropList GetPropertyList() const override;
  void ReadFromSymbol(const TSymRec& s);
  TSymData rec{};
};

// ---- Entities -------------------------------------------------------------------------------
class TEntity : public TQXObject {
 public:
  explicit TEntity(int kind);
  const char* ClassName() const override;
  TPropList GetPropertyList() const override;
  void ReadFromEntity(const TEntRec& e);
  TEntData rec{};
};

// The class name of an entity kind; nullptr for 12, 27 and codes outside
// 1..37.
const char* EntityClassName(int kind);
// The object of the entity's kind, filled; none for a kind without class.
std::unique_ptr<TEntity> NewEntityObject(const TEntRec& e);

// The property list of the record at an address, as the dialog shows it:
// empty when the record cannot be read or has no object.
TPropList EntityPropertyList(const TLglAddr& addr);

}  // namespace qxm
