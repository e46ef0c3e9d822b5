#!/usr/bin/env bash
# The product programs must stand alone and start on Windows 2000: they may
# import system DLLs only, never the compiler's runtime (libstdc++, libgcc,
# winpthread), and every function they import must be one that Windows 2000's
# DLLs export (the list beside this script says where it comes from).
#
# Usage: check_imports.sh PROGRAM_OR_FOLDER...  A folder stands for every .exe
# in it, so a program added to the product build is checked as soon as it is
# built. keldprep.exe must be among them, and every program that
# KELDPREP_REQUIRED_PROGRAMS names (blank-separated file names).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exports_list=${KELDPREP_EXPORTS_LIST:-$here/windows2000_exports.txt}

programs=()
for arg in "$@"; do
  if [ -d "$arg" ]; then
    for exe in "$arg"/*.exe; do
      [ -e "$exe" ] && programs+=("$exe")
    done
  else
    programs+=("$arg")
  fi
done
names=$(for program in "${programs[@]}"; do basename "$program"; done)
for required in keldprep.exe ${KELDPREP_REQUIRED_PROGRAMS:-}; do
  if ! grep -qxF "$required" <<<"$names"; then
    echo "$required is not among the programs: ${programs[*]:-none}" >&2
    exit 1
  fi
done

known=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$exports_list" |
  awk '{print toupper($1) " " $2}' | sort -u)

# "DLL function" for every import by name, "DLL #ordinal" for one by number.
imports_of() {
  i686-w64-mingw32-objdump -p "$1" | awk -F'\t' '
    /^\tDLL Name: / { dll = toupper(substr($0, 12)); next }
    /^\tvma:/ { next }
    dll != "" && /^\t[0-9a-f]+\t/ {
      n = split($3, field, " ")
      if (n >= 2) print dll " " field[2]; else print dll " #" field[1]
      next
    }
    /^$/ { dll = "" }' | sort -u
}

status=0
for exe in "${programs[@]}"; do
  imports=$(imports_of "$exe")
  dlls=$(echo "$imports" | awk 'NF {print $1}' | sort -u)
  echo "$exe imports $(echo "$imports" | grep -c .) functions from:" $dlls
  if [ -z "$imports" ]; then
    echo "$exe: no import table found" >&2
    status=1
    continue
  fi
  if echo "$dlls" | grep -qiE 'libstdc|libgcc|winpthread|^lib'; then
    echo "$exe depends on a compiler runtime DLL" >&2
    status=1
  fi
  missing=$(comm -23 <(echo "$imports") <(echo "$known"))
  if [ -n "$missing" ]; then
    echo "$exe imports what Windows 2000 does not export:" >&2
    echo "$missing" | sed 's/^/  /' >&2
    status=1
  fi
  kind='PE32 executable (\(GUI\|console\)) Intel 80386'
  [ "$(basename "$exe")" = keldprep.exe ] && kind='PE32 executable (GUI) Intel 80386'
  file "$exe" | grep -q "$kind" || {
    echo "not the 32-bit Windows program expected: $(file "$exe")" >&2
    status=1
  }
done
exit $status
