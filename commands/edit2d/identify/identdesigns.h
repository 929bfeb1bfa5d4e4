#pragma once
// Designs that a design library made and the drawing keeps with their
// stored form (roofs, stairs): the identify pick hands an entity of one of
// them to its kind's editor instead of to the identify commands, so that
// picking any entity of a placed design reopens it. Each kind registers
// itself once, with the test of its entities and the editor's run.

#include "kernel/database/records.h"

struct TIdentDesignKind {
  // Whether the entity belongs to a placed design of this kind.
  bool (*owns)(const TEntRec& e) = nullptr;
  // Reopens the design's editor on the design the entity belongs to and
  // runs it to its end (OK puts the edited design in place of the old one
  // in one undo step, Storno changes nothing); tells the user about any
  // failure itself.
  void (*reopen)(const TEntRec& e) = nullptr;
};

// Adds a kind (one registered with the same test again replaces it); at
// most a few kinds, the first that owns an entity takes it.
void RegisterIdentDesignKind(const TIdentDesignKind& kind);
// The kind that owns the entity; nullptr for none.
const TIdentDesignKind* IdentDesignKindOf(const TEntRec& e);
