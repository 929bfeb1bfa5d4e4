#!/usr/bin/env bash
# The line counter opens a drawing by its own name, the Czech test text in
# UTF-8 as the file system holds it, and counts what the same drawing under
# a plain name holds.
set -u
tool="$1"
drawing="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name="Příliš žluťoučký kůň úpěl ďábelské ódy"
cp "$drawing" "$work/plain.vx6"
cp "$drawing" "$work/$name.vx6"
want=$("$tool" "$work/plain.vx6") || { echo "FAIL: plain.vx6 cannot be opened"; exit 1; }
got=$("$tool" "$work/$name.vx6") || { echo "FAIL: $name.vx6 cannot be opened"; exit 1; }
[ "$got" = "$want" ] || { echo "FAIL: $name.vx6 holds $got lines, plain.vx6 $want"; exit 1; }
