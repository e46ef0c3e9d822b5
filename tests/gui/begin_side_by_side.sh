#!/usr/bin/env bash
# Runs begin_test.sh on several stand-in servers side by side: each in a prefix
# provisioned for it (with_provisioned_prefix.sh) and on an Xvfb display of its
# own (with_own_display.sh), so that no window covers another's. Each server's
# output goes to ARTIFACT_DIR/SCENARIO.log and is shown when it fails.
#
# Usage: begin_side_by_side.sh SCENARIOS_DIR STANDIN_EXE EXE WINDOW_PROBE STATE_PROBE
#                              EXPECTED_DIR ARTIFACT_DIR SCENARIO...
# Environment: as with_provisioned_prefix.sh (WINEPREFIX the run's template
# prefix, STANDIN_OCI_DLL the stand-in client library); KELDPREP_GUI_JOBS, how
# many servers run at once (default 4).
set -euo pipefail

if [[ $# -lt 8 ]]; then
  echo "usage: $0 SCENARIOS_DIR STANDIN_EXE EXE WINDOW_PROBE STATE_PROBE EXPECTED_DIR ARTIFACT_DIR SCENARIO..." >&2
  exit 2
fi
scenarios_dir=$1 standin_exe=$2 exe=$3 window_probe=$4 state_probe=$5 expected_dir=$6
artifacts=$7
shift 7
here=$(dirname "$(realpath "$0")")
jobs=${KELDPREP_GUI_JOBS:-4}
: "${STANDIN_OCI_DLL:?STANDIN_OCI_DLL must name the stand-in client library}"

mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

declare -A pids=()
# shellcheck disable=SC2317  # called by the trap below
cleanup() {
  for pid in "${pids[@]}"; do
    kill -- "-$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

started=$SECONDS
failed=()
finish_one() {
  local scenario=$1 status=0
  wait "${pids[$scenario]}" || status=$?
  unset "pids[$scenario]"
  if [[ $status -eq 0 ]]; then
    echo "passed: $scenario ($((SECONDS - started)) s since the start)"
  else
    echo "FAILED: $scenario (exit $status); its output:"
    sed 's/^/  | /' "$artifacts/$scenario.log"
    failed+=("$scenario")
  fi
}

for scenario in "$@"; do
  while [[ ${#pids[@]} -ge $jobs ]]; do
    sleep 1
    for name in "${!pids[@]}"; do
      kill -0 "${pids[$name]}" 2>/dev/null || finish_one "$name"
    done
  done
  # Each server in a process group of its own, so that an interrupt ends it whole.
  setsid bash "$here/../wine/with_own_display.sh" \
    bash "$here/../wine/with_provisioned_prefix.sh" "$scenarios_dir/$scenario" "$standin_exe" -- \
    bash "$here/begin_test.sh" "$scenario" "$exe" "$window_probe" "$state_probe" \
    "$expected_dir" "$artifacts" >"$artifacts/$scenario.log" 2>&1 &
  pids[$scenario]=$!
  echo "started: $scenario"
done
for name in "${!pids[@]}"; do
  finish_one "$name"
done

echo "all servers: $((SECONDS - started)) s"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "FAIL: ${failed[*]}" >&2
  exit 1
fi
echo PASS
