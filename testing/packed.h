#pragma once
// Fields of packed records are compared by value: binding a reference to a
// field that packing left unaligned is undefined.

template <typename T>
T Val(T v) {
  return v;
}
