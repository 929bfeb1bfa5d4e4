#pragma once
// The clipboard's bitmap saved as a BMP file for the clipboard picture
// command (kernel/expansion/pictureport.h), over Qt's clipboard.

void ClipboardBitmapInstall();
