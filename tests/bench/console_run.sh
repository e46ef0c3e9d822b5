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
  # The program's own process is the Wine process whose first argument names
  # it (the "wine" launcher's is "wine"); its user and system ticks are
  # sampled until it ends.
  python3 - <<'PY'
import os, subprocess, time
start = time.monotonic()
run = subprocess.Popen(["wine", "keldprepc.exe", "--backup-dir", "C:\\BACKUP"],
                       stdin=subprocess.PIPE, stdout=open("run.txt", "wb"),
                       stderr=subprocess.STDOUT)
run.stdin.write(b"change_on_install\r\n")
run.stdin.close()
ticks = {}
while run.poll() is None:
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                first = f.read().split(b"\0")[0]
            if first.lower().split(b"\\")[-1] != b"keldprepc.exe":
                continue
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[pid] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    time.sleep(0.02)
wall = time.monotonic() - start
cpu = sum(ticks.values()) / os.sysconf("SC_CLK_TCK")
print(f"whole preparation of a stand-in 9.2 server through keldprepc.exe (exit {run.returncode}): "
      f"the program {cpu:.2f} s of {wall:.2f} s, {100 * cpu / wall:.1f}% (goal under 10%)")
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
bash tests/wine/with_provisioned_prefix.sh testbed/scenarios/ora92_needs_everything "$service" -- \
  bash tests/bench/console_run.sh --inside
