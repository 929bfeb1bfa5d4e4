// Command state records on the heap, behind a handle in the frame.
#include "shell/heapframe.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <unordered_map>

#include "kernel/base/globals.h"

namespace {
// Kept for the whole run (never destroyed): records of commands still on
// the stack when the program ends stay reachable.
std::unordered_map<uint32_t, void*>& HeapStates() {
  static auto* states = new std::unordered_map<uint32_t, void*>;
  return *states;
}
uint32_t g_nextHandle = 1;
constexpr std::align_val_t kStateAlign{alignof(std::max_align_t)};
}  // namespace

int16_t HeapFrame(TCmdHandler body, uint8_t mode, void* frame, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(uint32_t));
  if (!frame) return body(mode, nullptr, arg);
  auto& states = HeapStates();
  uint32_t handle = 0;
  void* heap = nullptr;
  if (mode == kModeEnter) {
    body(kModeQuery, nullptr, nullptr);
    const size_t size = KernelGlobals && KernelGlobals->CmdStateSize > 0 ? size_t(KernelGlobals->CmdStateSize) : 1;
    heap = ::operator new(size, kStateAlign);
    std::memset(heap, 0, size);
    handle = g_nextHandle++;
    if (g_nextHandle == 0) g_nextHandle = 1;
    states[handle] = heap;
    std::memcpy(frame, &handle, sizeof handle);
  } else {
    std::memcpy(&handle, frame, sizeof handle);
    auto it = states.find(handle);
    if (it == states.end()) return kResultDone;
    heap = it->second;
  }
  const int16_t result = body(mode, heap, arg);
  // The records are plain data: freeing them needs no destructor.
  if (mode == kModeLeave || result == kResultDone || result < 0) {
    states.erase(handle);
    ::operator delete(heap, kStateAlign);
  }
  return result;
}
