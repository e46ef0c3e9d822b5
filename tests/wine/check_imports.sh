#!/usr/bin/env bash
# The exe must stand alone: it may import system DLLs only, never the
# compiler's runtime (libstdc++, libgcc, winpthread).
set -euo pipefail
exe=$1
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "$exe imports:" $imports
if [ -z "$imports" ]; then
  echo "no import table found" >&2
  exit 1
fi
if echo "$imports" | grep -qiE 'libstdc|libgcc|winpthread|^lib'; then
  echo "the exe depends on a compiler runtime DLL" >&2
  exit 1
fi
file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || {
  echo "not a 32-bit Windows GUI program: $(file "$exe")" >&2
  exit 1
}
