#pragma once
// Records as chains of chunks: reading a record's chunks into an array and
// writing an array's payloads back along the chain.
//
// Neither reports a bad address: the record readers say false and their
// checked variants report. A chain is read only through chunks that lie in
// the file and are in use, so a damaged link ends the read instead of
// following garbage; a chain longer than the capacity counts as damaged.

#include "kernel/database/pagestore.h"

// The chunks of the chain at head (at most cap): their number, or -1 when a
// chunk is not a chunk of the file in use, or the chain is longer than cap.
int RecChainRead(TPageFile* file, const TLglAddr& head, TChunk* out, int cap);

// The chunk addresses of the chain (at most cap); -1 as RecChainRead.
int RecChainAddrs(TPageFile* file, const TLglAddr& head, TLglAddr* out, int cap);

// Writes bytes 4..31 of n chunks along the chain at head, keeping the links;
// false when the chain is shorter or a chunk cannot be reached.
bool RecChainWrite(TPageFile* file, const TLglAddr& head, const TChunk* in, int n);

// A usable chunk address of the file: in range, offset at least 32, in use.
bool RecAddrUsable(TPageFile* file, const TLglAddr& a);
