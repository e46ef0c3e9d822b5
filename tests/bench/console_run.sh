#!/usr/bin/env bash
# Figure of a whole preparation through the console program: keldprepc.exe
# prepares a provisioned stand-in 9.2 server that needs everything, under
# Wine; the time the program's own process ran is set against the wall time
# of the run, the rest being the utilities, the stand-in and Wine's own
# processes. Five runs, each on a freshly provisioned server, and their
# median: on a shared machine one run can differ from the next by half.
# Printed, never asserted.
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
  # The program's own process is the Wine process whose first argument names
  # it (the "wine" launcher's is "wine"). The processes it forks to start the
  # utilities carry the same arguments until they turn into the utility; their
  # time is the utilities' and is left out. The time each thread of the
  # program has run is sampled until it ends: the scheduler's own count (in
  # milliseconds, to the microsecond) where the kernel has it, else the
  # user and system ticks.
  python3 - <<'PY'
import os, subprocess, time

def first_argument(pid):
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        return f.read().split(b"\0")[0].lower().split(b"\\")[-1]

def parent(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[1]

def thread_seconds(pid, tid):
    try:
        with open(f"/proc/{pid}/task/{tid}/sched") as f:
            for line in f:
                if line.startswith("se.sum_exec_runtime"):
                    return float(line.split(":")[1]) / 1000
    except OSError:
        pass
    with open(f"/proc/{pid}/task/{tid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

program = b"keldprepc.exe"
start = time.monotonic()
run = subprocess.Popen(["wine", "keldprepc.exe", "--backup-dir", "C:\\BACKUP"],
                       stdin=subprocess.PIPE, stdout=open("run.txt", "wb"),
                       stderr=subprocess.STDOUT)
run.stdin.write(b"change_on_install\r\n")
run.stdin.close()
main = None
seconds = {}
while run.poll() is None:
    try:
        if main is None:
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if first_argument(pid) == program and first_argument(parent(pid)) != program:
                        main = pid
                        break
                except OSError:
                    pass
        if main is not None:
            for tid in os.listdir(f"/proc/{main}/task"):
                seconds[tid] = thread_seconds(main, tid)
    except OSError:
        pass
    time.sleep(0.005)
wall = time.monotonic() - start
cpu = sum(seconds.values())
print(f"whole preparation of a stand-in 9.2 server through keldprepc.exe (exit {run.returncode}): "
      f"the program {cpu * 1000:.0f} ms of {wall:.2f} s, {100 * cpu / wall:.1f}% (goal under 10%)")
PY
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
runs=()
for run in 1 2 3 4 5; do
  line=$(bash tests/wine/with_provisioned_prefix.sh testbed/scenarios/ora92_needs_everything \
    "$service" -- bash tests/bench/console_run.sh --inside 2>/dev/null | tail -n 1)
  echo "run $run: $line"
  runs+=("$(sed -n 's/.*, \([0-9.]*\)% (goal.*/\1/p' <<<"$line")")
done
median=$(printf '%s\n' "${runs[@]}" | sort -g | sed -n 3p)
echo "whole preparation of a stand-in 9.2 server through keldprepc.exe, median of 5 runs: ${median}% (goal under 10%)"
