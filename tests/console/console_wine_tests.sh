#!/usr/bin/env bash
# keldprepc.exe under Wine on provisioned stand-in servers, each scenario in a
# prefix of its own, side by side: a full preparation and a second run on 9.2,
# 8.1.7 and 8.0.4 servers that need everything (8.0.4 also with the server
# reading backslashes literally), --check, a refused password and bad
# arguments on a fresh 9.2 server, and two servers a run must not take down: one
# whose listener reaches the instance only while it runs, one whose control
# file copy cannot land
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

# MODE SCENARIO [KNOB]: a knob ("name argument") is added to the scenario's
# instance for that run, in a copy of the scenario.
runs=(
  "prepare ora92_needs_everything"
  "prepare ora817_needs_everything"
  "prepare ora804_needs_everything"
  "prepare ora804_needs_everything parameter_backslash literal"
  "check ora92_needs_everything"
  "refuse ora92_dynamic_only"
  "locked ora817_copy_target_locked"
)
pids=()
labels=()
for run in "${runs[@]}"; do
  read -r mode scenario knob <<<"$run"
  scenario_dir="$root/testbed/scenarios/$scenario"
  label="$scenario-$mode"
  if [[ -n "$knob" ]]; then
    label="$label-${knob%% *}-${knob##* }"
    scenario_dir="$artifacts/scenarios/$label"
    rm -rf "$scenario_dir"
    mkdir -p "$(dirname "$scenario_dir")"
    cp -r "$root/testbed/scenarios/$scenario" "$scenario_dir"
    printf 'fault=%s\n' "$knob" >>"$scenario_dir/instance"
  fi
  labels+=("$label")
  bash "$root/tests/wine/with_provisioned_prefix.sh" "$scenario_dir" \
    "$service" -- bash "$here/console_wine_scenario.sh" "$mode" "$scenario" "$exe" \
    "$root/tests/procedure/expected" "$artifacts/$label" >"$artifacts/$label.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!runs[@]}"; do
  result=0
  wait "${pids[$i]}" || result=$?
  echo "=== ${runs[$i]}: exit $result"
  cat "$artifacts/${labels[$i]}.log"
  [[ $result -eq 0 ]] || status=1
done
exit "$status"
