#!/usr/bin/env bash
# Runs a command in a freshly provisioned Wine prefix: a copy of the run's test
# prefix (the template, $WINEPREFIX, kept alive by tests/wine/prefix.sh) turned
# into a stand-in Oracle server by testbed/provision/provision.sh. The command
# sees WINEPREFIX set to the new prefix, whose wineserver runs its services;
# afterwards that wineserver is ended and the prefix removed, its immutable
# files and mounted drives undone first (testbed/provision/unprovision.sh),
# whatever became of the command. The command's exit status is this script's.
#
# Usage: with_provisioned_prefix.sh SCENARIO_DIR STANDIN_EXE -- COMMAND [ARG...]
# Environment: WINEPREFIX (the template), WINEDEBUG, WINEDLLOVERRIDES;
# KELDPREP_OWN_DISPLAY, a display to use instead of the run's one;
# KELDPREP_KEEP_PREFIX=1 keeps the provisioned prefix for a look afterwards
# (its wineserver is ended all the same; its drives stay mounted until
# unprovision.sh).
set -euo pipefail

if [[ $# -lt 4 || "$3" != "--" ]]; then
  echo "usage: $0 SCENARIO_DIR STANDIN_EXE -- COMMAND [ARG...]" >&2
  exit 2
fi
scenario=$1
standin_exe=$2
shift 3
: "${WINEPREFIX:?WINEPREFIX must name the template prefix (the wine fixture)}"
template=$(realpath "$WINEPREFIX")
here=$(dirname "$(realpath "$0")")
provision="$here/../../testbed/provision/provision.sh"
unprovision="$here/../../testbed/provision/unprovision.sh"

# The provisioned prefix lives beside the template: same file system, so the
# copy can be a clone where the file system allows one.
work=$(mktemp -d "$template.provisioned.XXXXXX")
prefix="$work/prefix"

# shellcheck disable=SC2317  # called by the trap below
cleanup() {
  local status=$?
  if [[ -f "$prefix/system.reg" ]]; then
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
  fi
  if [[ "${KELDPREP_KEEP_PREFIX:-}" == 1 ]]; then
    echo "kept the provisioned prefix $prefix" >&2
    if [[ -f "$prefix/.standin-undo" ]]; then
      echo "before removing it: bash $unprovision $prefix" >&2
    fi
    return
  fi
  # Immutable files and mounted drives first, or the removal stops at them.
  if ! bash "$unprovision" "$prefix" || ! rm -rf "$work"; then
    echo "with_provisioned_prefix: $work could not be removed" >&2
    [[ $status -ne 0 ]] || exit 1
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The run's display (see tests/wine/prefix.sh): Wine's processes of the new
# prefix use it as well, and GUI scripts find it beside the prefix as usual.
# A display of the caller's own (with_own_display.sh) takes its place.
if [[ -n "${KELDPREP_OWN_DISPLAY:-}" ]]; then
  DISPLAY=$KELDPREP_OWN_DISPLAY
  export DISPLAY
  echo "$DISPLAY" >"$prefix.display"
elif [[ -f "$template.display" ]]; then
  DISPLAY=$(cat "$template.display")
  export DISPLAY
  cp "$template.display" "$prefix.display"
fi

bash "$provision" "$scenario" "$prefix" "$template" "$standin_exe"

status=0
WINEPREFIX="$prefix" "$@" || status=$?
exit "$status"
