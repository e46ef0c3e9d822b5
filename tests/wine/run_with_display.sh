#!/usr/bin/env bash
# Runs a Windows program under Wine on the run's display, the one the wine
# fixture (prefix.sh start) recorded in "$WINEPREFIX.display": for the test
# programs that make real windows, which Wine cannot make without a display.
#
# Usage: run_with_display.sh PROGRAM.exe [ARGUMENT...]
# Environment (from the caller): WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"

display_file="$WINEPREFIX.display"
if [[ ! -f "$display_file" ]]; then
  echo "no display recorded in $display_file (is the wine fixture running?)" >&2
  exit 1
fi
DISPLAY=$(cat "$display_file")
export DISPLAY
exec wine "$@"
