#pragma once
// Connects the kernel's layers where a lower one calls into a higher one
// through a hook: the kernel's own sub-commands in the dispatcher, the
// symbol bodies' moves and boxes (entity transforms and extents) and the
// settling of partner walls after a wall is deleted (the wall joins), and
// the expansion of texts and dimensions with the font store's measures, and
// the update of wall dimensions that the undo journal runs after a wall change,
// and the drawing's user-interface port (its texts and redraws).

void KernelServicesInstall();
// The moves and copies of entity scans (ScanTransferEnts) through the entity
// transforms, drawn through the expansion; part of KernelServicesInstall.
void TransferPortInstall();
// The settling of a deleted wall's partners (their junctions that named it
// go, noted for undo in the delete's step, so that Zpět gives them back);
// part of KernelServicesInstall.
void WallDeleteSettleInstall();
// What saving shows the user, and the view the drawing is seen in stored
// into it before every save; part of KernelServicesInstall.
void SavePortInstall();
