#pragma once
// The Windows font of the text search: the drawing attribute "WinSrchFont"
// (a string attribute of the drawing's own attribute list) holds the kind
// letter ("T" TrueType, "W" another Windows font) and the face name, at
// most 80 characters. It is made the first time a Windows font is chosen
// and only updated afterwards. The other text search criteria (flags,
// vector font name, size) are kept with the selection's text settings.
//
// The search criteria form belongs to the user interface, which installs
// its entry; without one the text selection says the form is not available.

#include <string>

#include "kernel/database/attributes.h"

// The value; without its kind letter unless whole. Empty without the attribute.
void SrchFontAttrGet(bool whole, std::string& text);
// Replaces the value, or adds the attribute when the drawing has none.
bool SrchFontAttrSet(const std::string& text);
bool SrchFontAttrAdd(const std::string& text);
bool SrchFontAttrFind(TAtrRec& atr);

using TTextSearchDialog = bool (*)();
void SetTextSearchDialog(TTextSearchDialog dialog);
// Opens the form; false when this build has none.
bool TextSearchDialogOpen();
