#!/usr/bin/env bash
# Figure of a whole preparation through the console program: keldprepc.exe
# prepares a provisioned stand-in 9.2 server that needs everything, under
# Wine; the program's own CPU time (its process, user and system) is set
# against the wall time of the run, the rest being the utilities, the
# stand-in and Wine's own processes. Printed, never asserted.
#
#   tests/bench/console_run.sh            build, provision, measure
#   tests/bench/console_run.sh --inside   (in the provisioned prefix)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

if [[ "${1:-}" == --inside ]]; then
  drive_c="$WINEPREFIX/drive_c"
  tnsnames=$(find "$drive_c" -ipath '*/admin/tnsnames.ora' | head -n 1)
  sed -i "s/(HOST = [^)]*)/(HOST = $(hostname))/" "$tnsnames"
  mkdir -p "$drive_c/BACKUP" "$drive_c/KELDPREP"
  cp "$root/build/windows/product/src/keldprepc.exe" "$drive_c/KELDPREP/"
  cd "$drive_c/KELDPREP"
  start=$(date +%s.%N)
  printf 'change_on_install\r\n' | wine keldprepc.exe --backup-dir 'C:\BACKUP' >run.txt 2>&1 &
  # The program's own process: the Wine process whose command line names it.
  ticks=0
  pid=
  while kill -0 $! 2>/dev/null; do
    if [[ -z "$pid" ]]; then
      pid=$(pgrep -f 'KELDPREP.keldprepc\.exe|^C:.*keldprepc\.exe' | head -n 1 || true)
    fi
    if [[ -n "$pid" && -r /proc/$pid/stat ]]; then
      # utime and stime, fields 14 and 15, after the command name in brackets.
      now=$(sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}')
      ticks=${now:-$ticks}
    fi
    sleep 0.05
  done
  code=0
  wait $! || code=$?
  end=$(date +%s.%N)
  hz=$(getconf CLK_TCK)
  awk -v t="$ticks" -v hz="$hz" -v s="$start" -v e="$end" -v c="$code" 'BEGIN {
    cpu = t / hz; wall = e - s;
    printf "whole preparation of a stand-in 9.2 server through keldprepc.exe (exit %d): " \
           "the program %.2f s of %.2f s, %.1f%% (goal under 10%%)\n", c, cpu, wall, 100 * cpu / wall }'
  exit 0
fi

cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/windows -j "$(nproc)" --target keldprep_product oracle_standin_service \
  sqlplusw svrmgr30 oci_standin >/dev/null
export WINEPREFIX="$root/build/bench/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
STANDIN_OCI_DLL=$(find build/windows/testbed -name oci.dll | head -n 1)
export STANDIN_OCI_DLL
service=$(find build/windows/testbed -name oracle_standin_service.exe | head -n 1)
mkdir -p build/bench
trap 'bash tests/wine/prefix.sh stop >/dev/null 2>&1' EXIT
bash tests/wine/prefix.sh start >/dev/null 2>&1
bash tests/wine/with_provisioned_prefix.sh testbed/scenarios/ora92_needs_everything "$service" -- \
  bash tests/bench/console_run.sh --inside
