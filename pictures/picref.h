#pragma once
// Command 597: the picture an entity refers to. The user picks entities
// one after the other; each is highlighted, and when it carries the
// attribute "POF_TARN" (a database-link value: the picture's file name and
// extension, in the "PATHTARNPIC" folder) the picture is shown as drawing
// picture 1 to the upper right of the entity's extents.

#include "kernel/database/records.h"

// Shows the picture of the reference on picture slot 1 beside the entity;
// false when the picture file cannot be read (its name stays on the info line).
bool PictureRefShow(const TAtrRec& ref, const TEntRec& ent);

void RegisterPictureRefCommand();
