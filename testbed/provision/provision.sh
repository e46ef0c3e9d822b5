#!/usr/bin/env bash
# Builds a Wine prefix that looks like a Windows server with Oracle installed,
# from a scenario directory (its format: testbed/README.md):
#   1. a copy of the template prefix (made once per test run, never changed here);
#   2. the scenario's drive_c/ copied over the prefix's drive C:;
#   3. the stand-in service exe as C:\testbed\oracle_standin_service.exe;
#   4. a wineserver of the prefix's own, kept alive (services live only as long
#      as it does), with Wine's system processes started away from our caller's
#      output pipes;
#   5. the scenario's registry.reg imported;
#   6. the scenario's services created, and the running ones started.
# Besides, drives of a limited size (the scenario's drives file: a tmpfs
# mounted in the prefix as a drive letter) and files that cannot be changed
# (its immutable file: chattr +i), both noted in PREFIX/.standin-undo.
#
# Usage: provision.sh SCENARIO_DIR PREFIX TEMPLATE_PREFIX STANDIN_EXE
# PREFIX must not exist yet. On success the prefix's wineserver is left running:
# end it with  WINEPREFIX=PREFIX wineserver -k  when done, then run
# unprovision.sh PREFIX before removing the prefix. On failure both are done
# here. DISPLAY, when set, is the display Wine's processes use.
set -euo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: $0 SCENARIO_DIR PREFIX TEMPLATE_PREFIX STANDIN_EXE" >&2
  exit 2
fi
scenario=$1
prefix=$2
template=$3
standin_exe=$4

fail() {
  echo "provision: $*" >&2
  exit 1
}

[[ -d "$scenario" ]] || fail "no scenario directory $scenario"
[[ -f "$template/system.reg" ]] || fail "$template is not a Wine prefix (no system.reg)"
[[ -f "$standin_exe" ]] || fail "no stand-in service exe $standin_exe"
[[ ! -e "$prefix" ]] || fail "$prefix exists already"
scenario=$(realpath "$scenario")
template=$(realpath "$template")
standin_exe=$(realpath "$standin_exe")
here=$(dirname "$(realpath "$0")")

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

now() { date +%s.%N; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
started=$(now)

# --- 1. The template's copy --------------------------------------------------
# A full copy (a clone where the file system can make one): tests change files
# and the registry of their prefix, and none of that may reach the template.
mkdir -p "$(dirname "$prefix")"
prefix=$(realpath -m "$prefix")
# From here on a failure undoes what was done outside the prefix's files and
# ends the prefix's wineserver (once there is one).
server_started=""
log=$(mktemp)
on_exit() {
  local status=$?
  if [[ $status -ne 0 ]]; then
    if [[ -n "$server_started" ]]; then
      wineserver -k >/dev/null 2>&1 || true
      wineserver -w >/dev/null 2>&1 || true
    fi
    bash "$here/unprovision.sh" "$prefix" || true
  fi
  rm -f "$log"
}
trap on_exit EXIT
copy_started=$(now)
cp -a --reflink=auto "$template" "$prefix"
copy_seconds=$(seconds_since "$copy_started")

# --- 2, 3. Files on drive C: --------------------------------------------------
drive_c="$prefix/drive_c"
if [[ -d "$scenario/drive_c" ]]; then
  cp -R --preserve=mode,timestamps "$scenario/drive_c/." "$drive_c/"
fi
mkdir -p "$drive_c/testbed"
cp "$standin_exe" "$drive_c/testbed/oracle_standin_service.exe"

# Files the scenario lists in its readonly file (paths under drive_c/, one a
# line) lose their write permission: Wine shows them read-only (run as root,
# Wine still writes them: testbed/README.md).
if [[ -f "$scenario/readonly" ]]; then
  while IFS= read -r path || [[ -n "$path" ]]; do
    path=${path%$'\r'}
    [[ -z "$path" || "$path" == \#* ]] && continue
    [[ -e "$drive_c/$path" ]] || fail "readonly: no $path under drive_c"
    chmod a-w "$drive_c/$path"
  done <"$scenario/readonly"
fi

# Drives of a limited size: the scenario's drives file, one "LETTER: SIZE" a
# line, e.g. "E: 2m". Each is a tmpfs of that size (a full disk for real, and
# the free space Wine reports is the tmpfs's), mounted at PREFIX/drive_<letter>
# and made drive LETTER: by its link in dosdevices, with the scenario's
# drive_<letter>/ copied onto it. A: and B: are Wine's floppy letters
# (GetDriveType: removable), C: and Z: are taken.
undo_file="$prefix/.standin-undo"
if [[ -f "$scenario/drives" ]]; then
  line_number=0
  while IFS= read -r line || [[ -n "$line" ]]; do
    line_number=$((line_number + 1))
    line=${line%$'\r'}
    [[ "$line" =~ ^[[:space:]]*(#.*)?$ ]] && continue
    if [[ ! "$line" =~ ^([D-Yd-y]):[[:space:]]+([0-9]+[kmgKMG]?)[[:space:]]*$ ]]; then
      fail "drives line $line_number: expected 'LETTER: SIZE' with a letter from D to Y: $line"
    fi
    letter=${BASH_REMATCH[1],,}
    size=${BASH_REMATCH[2]}
    drive_dir="$prefix/drive_$letter"
    [[ ! -e "$prefix/dosdevices/$letter:" ]] || fail "drives: $letter: is a drive of the template already"
    mkdir -p "$drive_dir"
    echo "mount $drive_dir" >>"$undo_file"
    mount -t tmpfs -o "size=$size" tmpfs "$drive_dir" ||
      fail "drives: cannot mount a tmpfs of $size at $drive_dir (root needed)"
    ln -s "../drive_$letter" "$prefix/dosdevices/$letter:"
    if [[ -d "$scenario/drive_$letter" ]]; then
      cp -R --preserve=mode,timestamps "$scenario/drive_$letter/." "$drive_dir/"
    fi
  done <"$scenario/drives"
fi

# The stand-in client library, when STANDIN_OCI_DLL names it, in the BIN folder
# of the Oracle home that the scenario's instance file gives (home=C:\...).
if [[ -n "${STANDIN_OCI_DLL:-}" ]]; then
  [[ -f "$STANDIN_OCI_DLL" ]] || fail "no stand-in client library $STANDIN_OCI_DLL"
  [[ -f "$scenario/instance" ]] || fail "STANDIN_OCI_DLL needs the scenario's instance file"
  oracle_home=$(sed -n 's/^home=//p' "$scenario/instance" | tr -d '\r' | head -n 1)
  [[ "$oracle_home" =~ ^[Cc]:\\(.+)$ ]] || fail "instance: home= is not a path on C: ($oracle_home)"
  oracle_bin="$drive_c/${BASH_REMATCH[1]//\\//}/BIN"
  mkdir -p "$oracle_bin"
  cp "$STANDIN_OCI_DLL" "$oracle_bin/oci.dll"
fi

# The simulated instances and their utilities: the scenario's instance file
# (and each instance.<SID> file, for more instances) becomes
# OracleHome\DATABASE\standin_<SID>.state (down, its service and the listener
# not yet started: starting the services below starts them), and OracleHome\BIN
# gets the utilities that release's Windows installation has, built beside the
# service exe (8.0: PLUS80W.EXE, SVRMGR30.EXE; 8.1: SQLPLUSW.EXE, SVRMGRL.EXE;
# 9.x: SQLPLUSW.EXE), unless the instance's fault=utility_missing says the home
# has lost them.
# The release decides as in the instance (9... 9.x, 8.1... 8.1, else 8.0).
release_utilities() {
  case "$1" in
    9*) echo "sqlplusw" ;;
    8.1*) echo "sqlplusw svrmgrl" ;;
    *) echo "plus80w svrmgr30" ;;
  esac
}
for instance_file in "$scenario"/instance "$scenario"/instance.*; do
  [[ -f "$instance_file" ]] || continue
  home=$(sed -n 's/^home=//p' "$instance_file" | tr -d '\r' | head -n 1)
  sid=$(sed -n 's/^sid=//p' "$instance_file" | tr -d '\r' | head -n 1)
  release=$(sed -n 's/^release=//p' "$instance_file" | tr -d '\r' | head -n 1)
  [[ "$home" =~ ^[Cc]:\\(.+)$ ]] || fail "$(basename "$instance_file"): home= is not a path on C: ($home)"
  [[ -n "$sid" ]] || fail "$(basename "$instance_file"): no sid="
  home_dir="$drive_c/${BASH_REMATCH[1]//\\//}"
  mkdir -p "$home_dir"
  # The scenario's folders keep their own letter case; find DATABASE and BIN
  # in it as Windows would, whatever the case.
  database_dir=$(find "$home_dir" -maxdepth 1 -iname database -type d | head -n 1)
  database_dir=${database_dir:-$home_dir/DATABASE}
  bin_dir=$(find "$home_dir" -maxdepth 1 -iname bin -type d | head -n 1)
  bin_dir=${bin_dir:-$home_dir/BIN}
  mkdir -p "$database_dir" "$bin_dir"
  grep -v -e '^home=' -e '^service=' -e '^status=' -e '^listener=' "$instance_file" |
    tr -d '\r' >"$database_dir/standin_${sid^^}.state"
  printf 'service=stopped\nstatus=down\nlistener=stopped\n' >>"$database_dir/standin_${sid^^}.state"
  if ! grep -q '^fault=utility_missing' "$instance_file"; then
    for utility in $(release_utilities "${release:-9.2}"); do
      utility_exe="$(dirname "$standin_exe")/$utility.exe"
      [[ -f "$utility_exe" ]] || fail "no stand-in utility $utility_exe"
      cp "$utility_exe" "$bin_dir/${utility^^}.EXE"
    done
  fi
done

# Files the scenario lists in its immutable file (paths under drive_c/, one a
# line) cannot be changed, renamed or removed by anyone, Wine as root included
# ("Access denied."): chattr +i, undone by unprovision.sh. Last of the files,
# so that nothing above has to write them.
if [[ -f "$scenario/immutable" ]]; then
  while IFS= read -r path || [[ -n "$path" ]]; do
    path=${path%$'\r'}
    [[ -z "$path" || "$path" == \#* ]] && continue
    [[ -f "$drive_c/$path" ]] || fail "immutable: no file $path under drive_c"
    echo "immutable $drive_c/$path" >>"$undo_file"
    chattr +i "$drive_c/$path" || fail "immutable: chattr +i $path failed (root needed)"
  done <"$scenario/immutable"
fi
readonly standin_windows_path='C:\testbed\oracle_standin_service.exe'

# --- 4. The prefix's own wineserver ------------------------------------------
export WINEPREFIX="$prefix"

# Runs one Wine command with no tie to our output; its output is shown only
# when it fails.
run_wine() {
  local what=$1
  shift
  if ! "$@" </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    fail "$what failed"
  fi
}

wineserver -p </dev/null >/dev/null 2>&1
server_started=yes
# Wine's own services and desktop start with the first program and outlive it:
# start them here, where no caller's pipe can be inherited.
run_wine "wineboot" wine wineboot

# --- 5. Registry values -----------------------------------------------------
# "reg import" rather than "regedit /S": regedit reports success even for a
# file it could not read.
if [[ -f "$scenario/registry.reg" ]]; then
  header=$(head -n 1 "$scenario/registry.reg" | tr -d '\r')
  [[ "$header" == "REGEDIT4" ]] || fail "$scenario/registry.reg does not start with REGEDIT4"
  # Both importers skip a malformed line without a word; catch those here.
  awk '
    { sub(/\r$/, "") }
    NR == 1 || continued || /^[[:space:]]*$/ || /^;/ || /^\[.*\]$/ || /^"([^"\\]|\\.)*"=/ || /^@=/ {
      continued = /\\$/
      next
    }
    { printf "line %d is not a key, a value or a comment: %s\n", NR, $0; bad = 1 }
    END { exit bad }
  ' "$scenario/registry.reg" >&2 || fail "$scenario/registry.reg is malformed"
  cp "$scenario/registry.reg" "$drive_c/testbed/registry.reg"
  run_wine "importing registry.reg" wine reg import 'C:\testbed\registry.reg'
fi

# --- 6. Services ------------------------------------------------------------
services=0
if [[ -f "$scenario/services" ]]; then
  line_number=0
  while IFS= read -r line || [[ -n "$line" ]]; do
    line_number=$((line_number + 1))
    line=${line%$'\r'}
    [[ "$line" =~ ^[[:space:]]*(#.*)?$ ]] && continue
    if [[ ! "$line" =~ ^[[:space:]]*([^[:space:]]+)[[:space:]]+(running|stopped)([[:space:]]+(.*[^[:space:]]))?[[:space:]]*$ ]]; then
      fail "services line $line_number: expected 'NAME running|stopped [DISPLAY NAME]': $line"
    fi
    name=${BASH_REMATCH[1]}
    state=${BASH_REMATCH[2]}
    display=${BASH_REMATCH[4]:-$name}
    run_wine "creating service $name" \
      wine sc create "$name" binPath= "$standin_windows_path" DisplayName= "$display"
    if [[ "$state" == running ]]; then
      run_wine "starting service $name" wine net start "$name"
    fi
    services=$((services + 1))
  done <"$scenario/services"
fi

echo "provision: $prefix from $(basename "$scenario"): $services services," \
  "$(seconds_since "$started") s (template copy $copy_seconds s)"
