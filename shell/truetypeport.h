#pragma once
// The kernel's TrueType output over the TrueType library (ttfont) and the
// graphics device call layer: fonts selected and measured, character
// outlines (stretched by the font's width and turned by its escapement, as
// the platform's glyph outlines are neither), fills and outline edges on
// the screen or into the display list. The outline cache is emptied with
// the display list.

// Installs the port (and the display list's cache hook); remove takes it away.
void TrueTypePortInstall();
void TrueTypePortRemove();
