#!/usr/bin/env bash
# Undoes what provision.sh did outside the prefix's ordinary files, newest
# first, as noted in PREFIX/.standin-undo: immutable files get their attribute
# back (chattr -i) and drives of a limited size are unmounted. Afterwards the
# prefix can be removed like any folder. End the prefix's wineserver first
# (wineserver -k, then -w): a Wine process still on a drive keeps it busy.
#
# Usage: unprovision.sh PREFIX
# Exits non-zero, with the reason on stderr, when something could not be undone.
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
undo_file="$1/.standin-undo"
[[ -f "$undo_file" ]] || exit 0

status=0
while read -r kind path; do
  case "$kind" in
    immutable)
      if [[ -e "$path" ]] && ! chattr -i "$path"; then
        echo "unprovision: chattr -i $path failed" >&2
        status=1
      fi
      ;;
    mount)
      # A process that still holds a file there makes the plain unmount fail;
      # the lazy one detaches the drive at once all the same.
      if mountpoint -q "$path" && ! umount "$path" 2>/dev/null && ! umount -l "$path"; then
        echo "unprovision: cannot unmount $path" >&2
        status=1
      fi
      ;;
    *)
      echo "unprovision: unknown line in $undo_file: $kind $path" >&2
      status=1
      ;;
  esac
done < <(tac "$undo_file")

if [[ $status -eq 0 ]]; then
  rm -f "$undo_file"
fi
exit "$status"
