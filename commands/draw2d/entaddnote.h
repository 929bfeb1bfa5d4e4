#pragma once
// What every drawing command does with a new entity: add it to the current
// layer with a pen, draw it and note it for undo; a failed add is reported
// and leaves nothing drawn or noted.

#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"

bool EntAddDrawNoted(TEntRec& e, const TLineAttr& pen);
