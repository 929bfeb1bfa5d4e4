#pragma once
// Command state records on the heap. The command stack's frames are aligned
// to 4 bytes only; a command whose state record holds 8-byte members
// (pointers, doubles, records with them) registers OnHeap<Handler>: its
// frame keeps a handle, the record itself lives on the heap from the enter
// call until the command ends or is left. The handler is called as the loop
// would call it (its size query gives the record's size).

#include <cstdint>

#include "shell/cmdstate.h"

int16_t HeapFrame(TCmdHandler body, uint8_t mode, void* frame, void* arg);
template <TCmdHandler Body>
int16_t OnHeap(uint8_t mode, void* frame, void* arg) {
  return HeapFrame(Body, mode, frame, arg);
}
