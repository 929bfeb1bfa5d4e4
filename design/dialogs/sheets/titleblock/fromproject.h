#pragma once
// The title block's host records filled from a project of the project
// manager: client t0 Bauherr, t2 TelBauherr; architect t0 Autor, t2
// Bearbeitung; project p0 Bauvorhaben, p3 and p6 Bauort1 and 2, p9
// Beschreibung. The texts point into the project record, which must outlive
// the records.
#include "design/dialogs/include/designdlg_sheet.h"
#include "tools/projekt/core/projects.h"

void SchriftfeldAusProjekt(const projekt::TProjectRecord& from, SchriftfeldPerson* client,
                           SchriftfeldPerson* architect, SchriftfeldProjekt* project);

// The current project of the project manager (the active one of its list,
// else the first); false when there is none.
bool CurrentProjectRecord(projekt::TProjectRecord* out);
