#pragma once
// The text console behind the kernel's console ports: the text grid's text
// mode (textgrid.h), the console bracket around outside programs
// (shellopen.h) and the main window's console calls (keys.h, CrtReset).

// Registers the ports over CrtConsole(); Remove takes them back.
void CrtPortsInstall();
void CrtPortsRemove();
