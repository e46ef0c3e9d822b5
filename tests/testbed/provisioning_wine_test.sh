#!/usr/bin/env bash
# What provisioning builds beyond files and services, seen from inside the
# prefix, and that it is all undone with the prefix:
#   - ora817_copy_target_locked: C:\BACKUP\CONTROL04.CTL refuses "copy /Y"
#     (the folder itself takes other files);
#   - ora92_small_backup_drive: drive E: is a fixed disk of 2 MB, its free
#     space as the product's backend reports it, and it is full for real;
#   - fault=utility_missing: no utility in OracleHome\BIN;
#   - afterwards each prefix is gone, with no immutable file and no mount
#     left behind, also when the command in the prefix failed.
#
# Usage: provisioning_wine_test.sh STANDIN_EXE DRIVE_SPACE_PROBE
# Environment: WINEPREFIX, the run's template prefix (the wine fixture's).
set -euo pipefail

here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")

# ---- Inside a provisioned prefix (the test calls itself here) ---------------
# --inside CHECK NOTE [ARG]: NOTE receives the prefix's path, for the checks
# made after it is gone.
if [[ "${1:-}" == --inside ]]; then
  check=$2
  echo "$WINEPREFIX" >"$3"
  drive_c="$WINEPREFIX/drive_c"
  case "$check" in
    locked)
      target="$drive_c/BACKUP/CONTROL04.CTL"
      cp "$target" "$3.before"
      out=$(wine cmd /c copy /Y 'C:\oracle\oradata\ORCL\CONTROL03.CTL' 'C:\BACKUP\CONTROL04.CTL' \
        2>&1 | tr -d '\r') || true
      echo "copy /Y onto the locked file: $out"
      cmp -s "$target" "$3.before" || { echo "FAIL: CONTROL04.CTL was overwritten"; exit 1; }
      [[ "$out" == *"Access denied"* ]] || { echo "FAIL: copy did not say Access denied"; exit 1; }
      wine cmd /c copy /Y 'C:\oracle\oradata\ORCL\CONTROL03.CTL' 'C:\BACKUP\CONTROL05.CTL' \
        >/dev/null 2>&1 || true
      cmp -s "$drive_c/oracle/oradata/ORCL/CONTROL03.CTL" "$drive_c/BACKUP/CONTROL05.CTL" ||
        { echo "FAIL: the backup folder took no other file"; exit 1; }
      ;;
    small)
      probe=$4
      out=$(wine "$probe" E C 2>/dev/null | tr -d '\r')
      echo "$out"
      read -r free total fixed < <(sed -n 's/^E: free=\([0-9-]*\) total=\([0-9]*\) fixed=\([01]\)$/\1 \2 \3/p' <<<"$out") || true
      c_free=$(sed -n 's/^C: free=\([0-9-]*\) .*/\1/p' <<<"$out")
      free=${free:--1} total=${total:-0} c_free=${c_free:-0}
      [[ "$total" == 2097152 ]] || { echo "FAIL: E: is not 2 MB: $total"; exit 1; }
      [[ "$fixed" == 1 ]] || { echo "FAIL: E: is not a fixed disk"; exit 1; }
      ((free >= 0 && free <= total)) || { echo "FAIL: free space $free beyond the size"; exit 1; }
      ((c_free > total)) || { echo "FAIL: C: reports no more than E: ($c_free)"; exit 1; }
      [[ -d "$WINEPREFIX/drive_e/BACKUP" ]] || { echo "FAIL: no E:\\BACKUP"; exit 1; }
      if head -c 3145728 /dev/zero >"$WINEPREFIX/drive_e/BACKUP/three_mb" 2>/dev/null; then
        echo "FAIL: 3 MB went onto the 2 MB drive"
        exit 1
      fi
      ;;
    no_utility)
      bin=$(find "$drive_c/oracle/ora92" -maxdepth 1 -iname bin -type d)
      [[ -n "$bin" ]] || { echo "FAIL: no BIN folder"; exit 1; }
      left=$(find "$bin" -maxdepth 1 \( -iname sqlplusw.exe -o -iname svrmgr30.exe \))
      [[ -z "$left" ]] || { echo "FAIL: utilities in BIN: $left"; exit 1; }
      ;;
    fails)
      exit 1
      ;;
  esac
  exit 0
fi

# ---- The test ------------------------------------------------------------------
standin_exe=$(realpath "$1")
probe=$(realpath "$2")
: "${WINEPREFIX:?WINEPREFIX must name the template prefix (the wine fixture)}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Runs CHECK inside a prefix provisioned from SCENARIO; expects the status
# EXPECTED, then that the prefix is gone with nothing of it left mounted.
run() {
  local scenario=$1 check=$2 expected=$3
  shift 3
  local note="$scratch/$check.prefix" status=0
  echo "=== $check on $(basename "$scenario")"
  bash "$root/tests/wine/with_provisioned_prefix.sh" "$scenario" "$standin_exe" -- \
    bash "$0" --inside "$check" "$note" "$@" || status=$?
  if [[ $status -ne $expected ]]; then
    echo "FAIL: $check ended with $status, expected $expected"
    failures=$((failures + 1))
  fi
  local prefix work
  prefix=$(cat "$note" 2>/dev/null) || { echo "FAIL: $check never ran"; failures=$((failures + 1)); return; }
  work=$(dirname "$prefix")
  if [[ -e "$work" ]]; then
    echo "FAIL: $work is still there"
    lsattr -R "$work" 2>/dev/null | grep -E '^[^ ]*i[^ ]* ' | head -n 5
    failures=$((failures + 1))
  fi
  if grep -qF " $work/" /proc/mounts; then
    echo "FAIL: still mounted under $work: $(grep -F " $work/" /proc/mounts)"
    failures=$((failures + 1))
  fi
}

run "$root/testbed/scenarios/ora817_copy_target_locked" locked 0
run "$root/testbed/scenarios/ora92_small_backup_drive" small 0 "$probe"
# A command that fails leaves the prefix to the same clean-up.
run "$root/testbed/scenarios/ora92_small_backup_drive" fails 1
run "$root/testbed/scenarios/ora817_copy_target_locked" fails 1

missing="$scratch/ora92_utility_missing"
cp -R "$root/testbed/scenarios/ora92_needs_everything" "$missing"
printf 'fault=utility_missing\n' >>"$missing/instance"
run "$missing" no_utility 0

if [[ $failures -ne 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "all passed"
