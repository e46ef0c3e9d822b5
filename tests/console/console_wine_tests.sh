#!/usr/bin/env bash
# keldprepc.exe under Wine on provisioned stand-in servers, each scenario in a
# prefix of its own, side by side: a full preparation and a second run on 9.2,
# 8.1.7 and 8.0.4 servers that need everything, and --check, a refused
# password and bad arguments on a fresh 9.2 server
# (tests/console/console_wine_scenario.sh says what each checks).
#
# Usage: console_wine_tests.sh KELDPREPC_EXE STANDIN_SERVICE_EXE ARTIFACT_DIR
# Environment: WINEPREFIX (the run's template prefix, kept alive by
# tests/wine/prefix.sh), STANDIN_OCI_DLL, WINEDEBUG, WINEDLLOVERRIDES.
set -euo pipefail
if [[ $# -ne 3 ]]; then
  echo "usage: $0 KELDPREPC_EXE STANDIN_SERVICE_EXE ARTIFACT_DIR" >&2
  exit 2
fi
exe=$(realpath "$1")
service=$(realpath "$2")
mkdir -p "$3"
artifacts=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

runs=(
  "prepare ora92_needs_everything"
  "prepare ora817_needs_everything"
  "prepare ora804_needs_everything"
  "check ora92_needs_everything"
)
pids=()
for run in "${runs[@]}"; do
  read -r mode scenario <<<"$run"
  bash "$root/tests/wine/with_provisioned_prefix.sh" "$root/testbed/scenarios/$scenario" \
    "$service" -- bash "$here/console_wine_scenario.sh" "$mode" "$scenario" "$exe" \
    "$root/tests/procedure/expected" "$artifacts" >"$artifacts/$scenario-$mode.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!runs[@]}"; do
  result=0
  wait "${pids[$i]}" || result=$?
  read -r mode scenario <<<"${runs[$i]}"
  echo "=== ${runs[$i]}: exit $result"
  cat "$artifacts/$scenario-$mode.log"
  [[ $result -eq 0 ]] || status=1
done
exit "$status"
