#!/usr/bin/env bash
# The import check itself: a program built with the posix-thread runtime,
# under the name keldprep.exe, must be refused for its Vista import.
set -euo pipefail
probe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$probe" "$dir/keldprep.exe"
if output=$(bash "$(dirname "$0")/check_imports.sh" "$dir" 2>&1); then
  echo "$output"
  echo "the import check accepted a posix-thread program" >&2
  exit 1
fi
echo "$output"
echo "$output" | grep -q '^  KERNEL32.DLL GetTickCount64$' || {
  echo "the import check did not name GetTickCount64" >&2
  exit 1
}
