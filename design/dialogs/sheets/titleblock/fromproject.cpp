// The title block's host records filled from a project of the project
// manager.
#include "design/dialogs/sheets/titleblock/fromproject.h"

#include <cstring>

// Points the given records at the texts of a project record, without copying a character. Each
// target may be null and is then skipped; the others are zeroed first, so slots without a source
// stay null and SetInfo leaves them alone.
void SchriftfeldAusProjekt(const projekt::TProjectRecord& from, SchriftfeldPerson* client,
                           SchriftfeldPerson* architect, SchriftfeldProjekt* project) {
  if (client) {
    std::memset(client, 0, sizeof *client);
    client->t0 = from.client.c_str();
    client->t2 = from.clientPhone.c_str();
  }
  if (architect) {
    std::memset(architect, 0, sizeof *architect);
    architect->t0 = from.author.c_str();
    architect->t2 = from.editedBy.c_str();
  }
  if (project) {
    std::memset(project, 0, sizeof *project);
    project->p0 = from.building.c_str();
    project->p3 = from.site1.c_str();
    project->p6 = from.site2.c_str();
    project->p9 = from.description.c_str();
  }
}

bool CurrentProjectRecord(projekt::TProjectRecord* out) {
  const std::vector<projekt::TProjectRecord> list = projekt::ListProjects();
  if (list.empty()) return false;
  *out = list.front();
  // The loop does not stop at a hit, so the last active record wins; with none active the front
  // one stays.
  for (const projekt::TProjectRecord& r : list)
    if (r.active) *out = r;
  return true;
}
