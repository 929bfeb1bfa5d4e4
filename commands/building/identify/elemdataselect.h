#pragma once
// Elements chosen by search data (command 1133): the element data dialog's
// search record holds, in each of its 13 operator fields, a comparison
// ("=", ">", "<", ">=", "<=", "<>") of the value in the field that follows
// it. An element matches when its own data satisfy every comparison given;
// lengths compare as lengths (within the size tolerance), other values (an
// empty one too) as trimmed texts without regard to case ("=" and "<>"
// only; the ordered operators select nothing there).

#include <array>
#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

constexpr int kElemCriteria = 13;
// The operator fields; each compares the value in the field after it. The
// written behaviour only hands the search record over; which fields hold
// operators is our reading of the dialog's layout.
constexpr std::array<int, kElemCriteria> kElemCriteriaFields = {1, 4, 7, 9, 11, 13, 15, 17, 19, 22, 25, 28, 31};

enum class TElemCompare : uint8_t { None, Equal, Greater, Less, GreaterEqual, LessEqual, NotEqual };

// One flag per operator field: the comparison it asks for, None when its
// operator is empty or unknown. An operator with an empty value is a
// criterion: the field must be empty ("=") or not ("<>").
using TElemCriteria = std::array<TElemCompare, kElemCriteria>;
void SelCriteria(const TElemDefRec& search, TElemCriteria& out);

// Whether the entity's own data satisfy every criterion; an entity that is
// no building element matches nothing.
bool ElemDataMatches(const TElemDefRec& search, const TElemCriteria& criteria, const TEntRec& ent);

// Selection set n becomes the elements like `like` (walls, openings and
// junctions by kind, polylines by kind and element kind) on the layers that
// are on that match the criteria; they are highlighted. The number chosen.
int32_t SelByElemData(int16_t n, const TEntRec& like, const TElemDefRec& search);

void RegisterElemDataSelect();
