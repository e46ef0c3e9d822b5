#!/usr/bin/env bash
# keldprepc.exe under Wine on provisioned stand-in servers, each scenario in a
# prefix of its own, side by side: a full preparation and a second run on 9.2,
# 8.1.7 and 8.0.4 servers that need everything (8.0.4 also with the server
# reading backslashes literally), --check, a refused password and bad
# arguments on a fresh 9.2 server, two servers a run must not take down: one
# whose listener reaches the instance only while it runs, one whose control
# file copy cannot land; the choices on a server with two instances, the
# unattended runs (password forms, restarts, Ctrl+C, standard handles), a run
# stopped after a change, and code page 1251
# (tests/console/console_wine_scenario.sh says what each checks).
#
# Usage: console_wine_tests.sh KELDPREPC_EXE STANDIN_SERVICE_EXE ARTIFACT_DIR
# Environment: WINEPREFIX (the run's template prefix, kept alive by
# tests/wine/prefix.sh), STANDIN_OCI_DLL, STANDIN_KNOB_EXE, WINEDEBUG,
# WINEDLLOVERRIDES;
# KELDPREP_CONSOLE_MODES, when set, the modes to run (blank-separated), for a
# look at some of them.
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
  "choices ora92_two_instances"
  "unattended ora92_needs_everything"
  "stopped ora92_we8iso_refused"
  "cyrillic ora92_needs_everything"
  "restore ora817_prepared open_fails"
  "restore ora817_prepared shutdown_immediate_fails"
  "restore ora804_prepared open_fails"
  "restore ora92_prepared open_fails"
  "restore ora92_prepared spfile_write_fails"
)

# What a mode needs of its copy of the scenario.
adapt_scenario() {
  local mode=$1 dir=$2
  case "$mode" in
  choices)
    # ORCL2 on a server parameter file of its own, as ORCL is: what the
    # product prepares on 9.2.
    local database="$dir/drive_c/oracle/ora92/DATABASE"
    cat >"$database/spfileORCL2.ora" <<'SPFILE'
#STANDIN SERVER PARAMETER FILE
*.compatible='9.2.0.0.0'
*.control_files='C:\oracle\oradata\ORCL2\CONTROL01.CTL','C:\oracle\oradata\ORCL2\CONTROL02.CTL'
*.db_block_size=8192
*.db_name='ORCL2'
*.job_queue_processes=10
*.undo_management='AUTO'
SPFILE
    sed -i 's/$/\r/' "$database/spfileORCL2.ora"
    printf '%s\r\n' "SPFILE='C:\\oracle\\ora92\\database\\spfileORCL2.ora'" >"$database/initORCL2.ora"
    ;;
  unattended)
    # The character set in order: a foreign session the run must wait on is
    # not ended by a conversion first.
    sed -i 's/^charset=.*$/charset=CL8MSWIN1251/' "$dir/instance"
    ;;
  cyrillic)
    # The password "Ключ" in code page 1251.
    sed -i 's/^password=.*$/password=\xCA\xEB\xFE\xF7/' "$dir/instance"
    ;;
  restore)
    # A prepared server whose archive settings an administrator took out of
    # its parameter file (or its server parameter file): the run edits them.
    local file
    for file in $(find "$dir/drive_c" -iname 'initORCL.ora' -o -iname 'spfileORCL.ora'); do
      sed -i -E '/^(\*\.)?log_archive_(start|dest)/Id' "$file"
    done
    ;;
  esac
}
pids=()
labels=()
if [[ -n "${KELDPREP_CONSOLE_MODES:-}" ]]; then
  chosen=()
  for run in "${runs[@]}"; do
    [[ " $KELDPREP_CONSOLE_MODES " == *" ${run%% *} "* ]] && chosen+=("$run")
  done
  runs=("${chosen[@]}")
fi
for run in "${runs[@]}"; do
  read -r mode scenario knob <<<"$run"
  scenario_dir="$root/testbed/scenarios/$scenario"
  label="$scenario-$mode"
  [[ -z "$knob" ]] || label="$label-${knob%% *}-${knob##* }"
  # A restore's knob is set once the server is up: the run is to meet it.
  restore_fault=""
  if [[ "$mode" == restore ]]; then
    restore_fault=$knob
    knob=""
  fi
  if [[ -n "$knob" || " choices unattended cyrillic restore " == *" $mode "* ]]; then
    scenario_dir="$artifacts/scenarios/$label"
    rm -rf "$scenario_dir"
    mkdir -p "$(dirname "$scenario_dir")"
    cp -r "$root/testbed/scenarios/$scenario" "$scenario_dir"
    [[ -z "$knob" ]] || printf 'fault=%s\n' "$knob" >>"$scenario_dir/instance"
    adapt_scenario "$mode" "$scenario_dir"
  fi
  labels+=("$label")
  # Byte for byte: a code page 1251 password in the instance file is text to
  # the provisioning's tools only in the C locale.
  RESTORE_FAULT=$restore_fault LC_ALL=C bash "$root/tests/wine/with_provisioned_prefix.sh" "$scenario_dir" \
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
