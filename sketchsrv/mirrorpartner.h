#pragma once
// Mirror partners: while the host's mirror mode is armed, an entity and its
// mirrored copy carry the mirror-tag attribute ("$BST$", an integer) with
// the same number. When an editing step changes a linked entity, its
// partner is deleted (the host makes it again from the changed entity);
// a fresh copy loses the tag, so that it is linked to nothing.
#include <cstdint>
#include <unordered_map>

#include "kernel/database/records.h"

namespace sketch {

// An integer attribute of the entity: its value (false when it has none),
// and giving it one (added, or changed when it has one).
bool EntIntAttrGet(const TEntRec& e, const char* name, int16_t& value);
bool EntIntAttrSet(TEntRec& e, const char* name, int16_t value);

// The entity's mirror-tag number; false when it carries none.
bool MirrorTagGet(const TEntRec& e, int16_t& number);
// Gives the entity the number (adds the attribute or changes it).
bool MirrorTagSet(TEntRec& e, int16_t number);
bool MirrorTagRemove(TEntRec& e);

// The mirror tags of the drawing's entities on the layers that are on, by
// number, from one walk.
class TMirrorTagIndex {
 public:
  void Build();
  // The first entity with the number other than `self`; false when none.
  bool Find(int16_t number, const TLglAddr& self, TLglAddr& partner) const;
  size_t Size() const { return byNumber_.size(); }

 private:
  std::unordered_multimap<int16_t, TLglAddr> byNumber_;
};

// Acts only while the editor's mirror switches are both set. With copy:
// the entity loses its tag (a copy is not linked). Without: the one entity
// linked with it (same number, not the entity itself) is noted for undo,
// taken off the screen and deleted; no other entity is touched. With
// report the entity goes to the host as new. index: a prepared index for a
// batch (nullptr: one walk for this entity).
void MirrorPartnerUpdate(TEntRec& e, bool copy, bool report, const TMirrorTagIndex* index = nullptr);

}  // namespace sketch
