#!/usr/bin/env bash
# keldprepc.exe under Wine on one provisioned stand-in server (WINEPREFIX, made
# by tests/wine/with_provisioned_prefix.sh from the named scenario).
#
#   prepare: a full run (exit 0, the journal as the window's, KELDAR.INI, the
#            JSON summary), then a second run (exit 0, "Server is ready...").
#            The password comes from a file in the first run and from standard
#            input in the second, and shows nowhere: not in the output, the
#            journal, the log file or keldprepc's command line.
#   check:   --check on a server that needs everything (exit 3, every setting
#            listed, the server's files, registry and state unchanged byte for
#            byte), a refused password (exit 1), --restart-services (the
#            restart batch runs, the service runs afterwards), bad arguments
#            (exit 2, before anything is touched).
#   refuse:  a server whose listener reaches the instance only while it runs:
#            --check names the missing static entry (exit 3), a run stops with
#            it before its first change (exit 1), the server byte for byte as
#            before.
#   locked:  a server whose new control file cannot be copied into place: the
#            run stops before it shuts the instance down (exit 4: it converted
#            the character set before), the parameter file as it was, the
#            instance open.
#   choices: two instances (ORCL2 on a server parameter file of its own, in
#            this test's copy of the scenario): a --sid / --connect pair that
#            does not belong together and a mistyped backup folder are refused
#            (exit 2) with both instances as they were; --sid orcl2 prepares
#            ORCL2 alone (exit 0) and ORCL stays as it was.
#   unattended: on a fresh 9.2 server (its character set in order, in this
#            test's copy of the scenario): password files and pipes in UTF-8
#            with its mark, UTF-16 and with trailing blanks; Ctrl+C while the
#            control file stage's shutdown waits on a foreign session (the stage
#            ends, then the stop: exit 4, the instance open); --restart-services
#            for a lower-case and an unknown SID, and with standard input a pipe
#            that stays open (the batch's pause must not wait on it); a run with
#            standard input from NUL whose output pipe closes once keldprepc has
#            been ended, though the utility it started still runs.
#   stopped: a server that refuses the character set: the run stops after
#            the change it tried (exit 4, serverChanged, instanceStatus).
#   cyrillic: code page 1251 (a Russian locale of this test's own): --check
#            with a backup folder named in Cyrillic, the password (Cyrillic
#            too, in this test's copy of the scenario) piped in as UTF-16; the
#            summary read by python3's json.
#   restore: a prepared server whose archive settings were taken out of its
#            parameter file (in this test's copy of the scenario), and the fault
#            RESTORE_FAULT set once it is up (open_fails: the instance will not
#            open after the run's restart; shutdown_immediate_fails: it will not
#            go down for it; spfile_write_fails: the server will not rebuild its
#            server parameter file). The run stops after its
#            change (exit 4); --restore --check says what it would do and
#            changes nothing (exit 3); --restore while the fault lasts is not
#            restored (exit 1); once it is gone, --restore puts the parameters
#            back and opens the instance (exit 0; 8.x: the parameter file byte
#            for byte as before; 9.x: the server parameter file's parameters);
#            a second --restore has nothing to do (exit 0).
# After the first prepare run, a log switch through the release's own utility
# leaves an archive file in C:\BACKUP\ArchLog: the archiving the run set up is in
# force.
#
# Usage: console_wine_scenario.sh MODE SCENARIO_NAME KELDPREPC_EXE EXPECTED_DIR
#          ARTIFACT_DIR
# Environment: STANDIN_KNOB_EXE (standin_knob.exe) for the unattended mode.
set -euo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: $0 prepare|check|refuse|locked|choices|unattended|stopped|cyrillic|restore" \
    "SCENARIO_NAME" \
    "KELDPREPC_EXE EXPECTED_DIR" \
    "ARTIFACT_DIR" >&2
  exit 2
fi
mode=$1
scenario=$2
exe=$(realpath "$3")
expected_dir=$(realpath "$4")
artifacts=$5
: "${WINEPREFIX:?WINEPREFIX must name a provisioned prefix}"
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")

readonly password='change_on_install'
readonly ready_line='  Server is ready to use KELDAR.EXE, it doesn'"'"'t require additional preparing!'
drive_c="$WINEPREFIX/drive_c"
root_dir=$(cd "$(dirname "$0")/../.." && pwd)
run_dir="$drive_c/KELDPREP"
failures=0

fail() {
  echo "FAIL [$scenario $mode]: $*" >&2
  failures=$((failures + 1))
}
note() { echo "[$scenario $mode] $*"; }

# --- The server as start-up must find it ---------------------------------------
# Its alias must name this machine, which only now is known.
tnsnames=$(find "$drive_c" -ipath '*/admin/tnsnames.ora' | head -n 1)
[[ -n "$tnsnames" ]] || { echo "no tnsnames.ora under $drive_c" >&2; exit 1; }
sed -i "s/(HOST = [^)]*)/(HOST = $(hostname))/" "$tnsnames"
mkdir -p "$drive_c/BACKUP" "$run_dir"
cp "$exe" "$run_dir/keldprepc.exe"

# What keldprepc.exe runs with besides the test's environment (NAME=VALUE).
console_environment=()

# Runs keldprepc.exe in C:\KELDPREP with the given arguments and standard
# input; keeps stdout, stderr, the exit code and every command line the
# process had while it ran. Sets rc, out, err, cmdlines.
run_number=0
run_console() {
  local input=$1
  shift
  run_number=$((run_number + 1))
  local base="$artifacts/$scenario-$mode-$run_number"
  out="$base.out"
  err="$base.err"
  cmdlines="$base.cmdlines"
  : >"$cmdlines"
  (cd "$run_dir" && exec env "${console_environment[@]}" wine keldprepc.exe "$@" <"$input" \
    >"$out" 2>"$err") &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    pgrep -af 'keldprepc\.exe' >>"$cmdlines" || true
    sleep 0.2
  done
  rc=0
  wait "$pid" || rc=$?
  tr -d '\r' <"$out" >"$out.lf"
  out="$out.lf"
  note "run $run_number: keldprepc.exe $* -> exit $rc"
}

expect_rc() {
  [[ $rc -eq $1 ]] || fail "run $run_number: exit $rc, expected $1; stderr: $(head -c 2000 "$err")"
}

# The password appears in none of the outputs, the log files or the command lines.
expect_password_hidden() {
  local file
  for file in "$out" "$err" "$run_dir"/ou*.log; do
    [[ -f "$file" ]] || continue
    if grep -qF "$password" "$file"; then
      fail "run $run_number: the password is in $file"
    fi
  done
  grep -q 'keldprepc\.exe' "$cmdlines" || fail "run $run_number: the command line was never seen"
  if grep -qF "$password" "$cmdlines"; then
    fail "run $run_number: the password is on keldprepc's command line"
  fi
}

# The journal as the window's, twice over:
# - the entries from the procedure's first line on (the lines the tool writes
#   itself, two blanks in front) are those of the window's journal of the same
#   server, the native run's expected file (kind-1 marks dropped; NLS_LANG is
#   wrong on these servers at first, so the first run corrects it). Copied
#   spool lines are left out here: the utilities' output is the stand-in's;
# - every line printed is the log file's line of the same entry, in order:
#   entries without their time stamp, copied files as they are.
#   (Also the wrong way round: a line printed that the log file lacks, other
#   than the utilities' own screen output, would pass; the entry comparison
#   above covers the tool's own lines.)
expect_journal() {
  local expected=$1 first_line=$2
  local base="$artifacts/$scenario-$mode-$run_number"
  sed -e 's/^\[1\] //' "$expected_dir/$expected.txt" |
    sed -e "s/^  NLS_LANG in registry is OK!\$/$first_line/" | grep '^  ' >"$base.expected"
  # The native servers have no Windows services, so there the restart batch
  # never runs; under Wine it does, between lines of its own: its "Run" line
  # and the "End" line after it.
  awk '/^  (init|spfile)\.ora = /{on=1} on{print} /^  You can try to run KELDAR\.EXE!$/{exit}' \
    "$out" | grep '^  ' | awk '
      $0 == "  ---------- Run c:\\soORCL.bat---------" {batch = 1; next}
      batch && $0 == "  ------------ End -----------------" {batch = 0; next}
      {print}' >"$base.journal"
  if ! diff -u "$base.expected" "$base.journal" >"$base.journal.diff"; then
    fail "run $run_number: the journal's entries differ from the window's ($base.journal.diff):
$(head -n 40 "$base.journal.diff")"
  fi
  # The log file of this run: from its last "beginning work" line on.
  local logs=("$run_dir"/ou*.log)
  local log=${logs[-1]}
  tr -d '\r' <"$log" | awk '/    KELDPREP\.EXE is  beginning work\.$/{n=NR} {line[NR]=$0}
    END {for (i = n; i <= NR; i++) print line[i]}' |
    sed -E 's/^[0-9]{2}\/[0-9]{2}\/[0-9]{4} [ 0-9][0-9]:[0-9]{2}:[0-9]{2}    /  /' |
    grep -v '^$' >"$base.logged"
  # Printed: the journal lines, without the greeting (the view only), the
  # boxes and the summary (not journal entries).
  grep -v -e '^\[' -e '^{' -e '^$' "$out" |
    grep -v -F -x -f "$root_dir/tests/console/greeting.txt" >"$base.printed"
  # Every logged line is printed, in order, as a line or the end of one (with
  # standard input a console, the utilities and the restart batch share
  # keldprepc's console, and a line of theirs without a line end, "Press any
  # key to continue...", would run into the next journal line).
  if ! python3 - "$base.logged" "$base.printed" >"$base.logged.diff" <<'PY'; then
import sys
logged = open(sys.argv[1], encoding="latin-1").read().splitlines()
printed = open(sys.argv[2], encoding="latin-1").read().splitlines()
at = 0
for number, line in enumerate(logged, 1):
    while at < len(printed) and not printed[at].endswith(line):
        at += 1
    if at == len(printed):
        sys.exit(f"log line {number} is not printed (in order): {line!r}")
    at += 1
PY
    fail "run $run_number: the printed journal lacks lines of the log file: $(cat "$base.logged.diff")"
  fi
}

# The JSON summary: the last line of standard output, read by a JSON parser.
expect_json() {
  local program=$1
  tail -n 1 "$out" >"$out.json"
  if ! python3 - "$out.json" "$program" <<'PY'; then
import json, ntpath, re, sys
summary = json.load(open(sys.argv[1], encoding="utf-8"))
program = sys.argv[2]
settings = {s["name"]: s for s in summary["settings"]}
def need(condition, what):
    if not condition:
        sys.exit("JSON summary: " + what + ": " + json.dumps(summary))
exec(program)
PY
    fail "run $run_number: the JSON summary is not as expected"
  fi
}

# Everything a run might touch: drive C: but Wine's own folders and the
# program's folder, and the Oracle and tool keys of the registry.
snapshot() {
  # In the instance's state the number the next logon takes is left out: a
  # logon takes one, as on a real server.
  (cd "$drive_c" && find . -path ./windows -prune -o -path ./users -prune -o \
    -path ./KELDPREP -prune -o -path ./ProgramData -prune -o -type f -print0 |
    sort -z | while IFS= read -r -d '' file; do
      if [[ "$file" == *.state ]]; then
        echo "$(grep -av '^next_session=' "$file" | sha256sum | cut -c1-64)  $file"
      else
        sha256sum "$file"
      fi
    done)
  (cd "$drive_c" && find . -path ./windows -prune -o -path ./users -prune -o -type d -print | sort)
  (cd "$run_dir" && find . -mindepth 1 ! -name 'ou*.log' ! -name keldprepc.exe | sort)
  wine reg query 'HKEY_LOCAL_MACHINE\SOFTWARE\ORACLE' /s 2>/dev/null | tr -d '\r'
  wine reg query 'HKEY_LOCAL_MACHINE\SOFTWARE\KELDPREP' /s 2>/dev/null | tr -d '\r' || true
  wine sc query OracleServiceORCL 2>/dev/null | tr -d '\r' | grep STATE || true
}
# A log switch through the release's own utility, as an administrator would
# make one (8.0: Server Manager with its connect line).
switch_logfile() {
  local home script="$run_dir/switch.sql"
  home=$(find "$drive_c" -maxdepth 4 -ipath '*/bin/oci.dll' | head -n 1 | xargs dirname)
  if [[ -f "$home/SVRMGR30.EXE" ]]; then
    printf 'connect internal/%s@ORCL\r\nalter system switch logfile;\r\nexit\r\n' "$password" \
      >"$script"
    (cd "$run_dir" && wine "$home/SVRMGR30.EXE" '@C:\KELDPREP\switch.sql') \
      >"$artifacts/$scenario-switch.out" 2>&1 </dev/null || true
  else
    printf 'alter system switch logfile;\r\nexit;\r\n' >"$script"
    (cd "$run_dir" && wine "$home/SQLPLUSW.EXE" "sys/$password@ORCL as sysdba" \
      '@C:\KELDPREP\switch.sql') >"$artifacts/$scenario-switch.out" 2>&1 </dev/null || true
  fi
  rm -f "$script"
}

# A utility (sqlplusw) of this prefix, once one runs: its process id.
utility_of_this_prefix() {
  local pid tries
  for ((tries = 0; tries < 600; tries++)); do
    for pid in $(pgrep -f -i 'sqlplusw\.exe' || true); do
      if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
        echo "$pid"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Turns a fault knob of the instance ORCL on or off while its server runs
# (tests/gui/standin_knob.cpp).
knob() {
  wine "$STANDIN_KNOB_EXE" "$oracle_home" ORCL "$@" >/dev/null 2>&1 ||
    fail "the knob cannot be changed: $*"
}

# Runs keldprepc.exe as run_console does, with standard input from NUL, and
# presses Ctrl+C (SIGINT, which Wine hands to the console control handler)
# while a utility runs the script that holds WORD and waits there on a knob;
# once keldprepc has said it will stop, RELEASE (a command) lets the utility
# go on. Sets rc, out, err.
run_interrupted() {
  local word=$1 release=$2
  shift 2
  run_number=$((run_number + 1))
  local base="$artifacts/$scenario-$mode-$run_number"
  out="$base.out"
  err="$base.err"
  (cd "$run_dir" && exec wine keldprepc.exe "$@" </dev/null >"$out" 2>"$err") &
  local pid=$! tries held=0
  for ((tries = 0; tries < 600; tries++)); do
    if utility_of_this_prefix >/dev/null && grep -qF "$word" "$drive_c/sORCL.sql" 2>/dev/null; then
      held=1
      break
    fi
    sleep 0.1
  done
  if [[ $held -eq 0 ]]; then
    fail "run $run_number: no utility ran the script with '$word'"
  else
    kill -INT "$pid"
    for ((tries = 0; tries < 600; tries++)); do
      grep -q 'keldprepc: stop requested' "$err" && break
      sleep 0.1
    done
  fi
  $release
  rc=0
  wait "$pid" || rc=$?
  tr -d '\r' <"$out" >"$out.lf"
  out="$out.lf"
  note "run $run_number: keldprepc.exe $* (Ctrl+C during '$word') -> exit $rc"
}

# The instance's state file has the line KEY=VALUE.
state_says() {
  tr -d '\r' <"$2" | grep -qxF "$1"
}

# The files of one instance (its data files, parameter files and state, the
# next logon's number left out) as hashes.
instance_files() {
  local sid=$1
  (cd "$drive_c/oracle" && find . -type f | grep -i -E "(/$sid/|$sid\.(ora|state)\$)" | sort |
    while IFS= read -r file; do
      if [[ "$file" == *.state ]]; then
        echo "$(grep -av '^next_session=' "$file" | sha256sum | cut -c1-64)  $file"
      else
        sha256sum "$file"
      fi
    done)
}

case "$mode" in
prepare)
  printf '%s\r\nnot the password\r\n' "$password" >"$run_dir/password.txt"

  # --- The first run: everything is prepared -----------------------------------
  run_console /dev/null --backup-dir 'C:\Backup' --password-file 'C:\KELDPREP\password.txt' --json
  rm -f "$run_dir/password.txt"
  expect_rc 0
  expect_journal "$scenario" "  NLS_LANG in registry is incorrect! Try to correct..."
  expect_password_hidden
  ini="$run_dir/keldar.ini"
  if [[ ! -f "$ini" ]]; then
    fail "no keldar.ini in C:\\KELDPREP"
  else
    for line in 'SERVER_NAME = ORCL' 'SERVER_SID = ORCL' 'COPIES_DIR = C:\BACKUP' \
      'TIME_BACKUP = 02:00' 'SERVER_PORT = 1521'; do
      grep -qxF "$line"$'\r' "$ini" || fail "keldar.ini lacks the line '$line'"
    done
    grep -q '^ORACLE_VERSION = [89]\.[0-9.]*'$'\r''$' "$ini" || fail "keldar.ini has no ORACLE_VERSION"
  fi
  expect_json '
need(len(summary["settings"]) == 8, "eight settings")
need(summary["outcome"] == "ready" and summary["exitCode"] == 0, "outcome ready")
need(summary["mode"] == "run", "mode run")
need(summary["release"] in ("9.2.0.1.0", "8.1.7.0.0", "8.0.4.0.0"), "the release")
need(summary["backupDir"] == "C:\\BACKUP", "the backup directory")
for name in ("character set", "control file in the backup directory", "ARCHIVELOG mode",
             "automatic archiving", "archive destination"):
    need(settings[name]["before"]["inOrder"] is False, name + " missing before")
    need(settings[name]["after"]["inOrder"] is True, name + " in order after")
need(settings["NLS_LANG"]["before"]["found"] == "AMERICAN_AMERICA.WE8ISO8859P1", "NLS_LANG before")
need(settings["NLS_LANG"]["after"]["found"] == "AMERICAN_AMERICA.CL8MSWIN1251", "NLS_LANG after")
need(summary["serverChanged"] is True, "the server changed")
need(summary["instanceStatus"] == "open", "the instance open at the end")
need(summary["lastError"] is None, "no error")
need(summary["workDir"] == "C:\\KELDPREP", "the working folder")
need(all(f[1:3] == ":\\" for f in summary["files"]), "every file absolute: " + repr(summary["files"]))
need("c:\\keldprep\\keldar.ini" in [f.lower() for f in summary["files"]], "keldar.ini among the files")
need(any(re.fullmatch(r"c:\\keldprep\\ou[0-9]{6}\.log", f.lower()) for f in summary["files"]), "the log file among the files")
'
  tail -n 1 "$run_dir"/ou*.log | tr -d '\r' | grep -q '[0-9]    KELDPREP\.EXE has finished work$' ||
    fail "the log file does not end with the closing line"
  switch_logfile
  archived=$(find "$drive_c/BACKUP/ArchLog" -maxdepth 1 -type f | head -n 1)
  [[ -n "$archived" ]] || fail "a log switch left no archive file in C:\BACKUP\ArchLog"

  # --- The second run: nothing left to do; the password from standard input ---
  printf '%s\r\n' "$password" >"$artifacts/$scenario-password-input"
  # shellcheck disable=SC1003  # a trailing backslash, as typed
  run_console "$artifacts/$scenario-password-input" --backup-dir 'c:\backup\' --json
  rm -f "$artifacts/$scenario-password-input"
  expect_rc 0
  grep -qxF "$ready_line" "$out" || fail "the second run did not find the server ready"
  expect_journal "${scenario}_second" "  NLS_LANG in registry is OK!"
  expect_password_hidden
  expect_json '
need(summary["outcome"] == "ready" and summary["exitCode"] == 0, "outcome ready")
need(summary["serverChanged"] is False, "nothing changed")
for name, setting in settings.items():
    need(setting["before"]["inOrder"] is True, name + " in order before")
    need(setting["action"] == "none", name + " needs nothing")
'
  ;;

check)
  printf '%s\r\n' "$password" >"$artifacts/$scenario-check-password"
  snapshot >"$artifacts/$scenario-before.snapshot"

  # --- --check: everything to fix, nothing changed --------------------------------
  run_console "$artifacts/$scenario-check-password" --check --backup-dir 'C:\BACKUP' --json
  expect_rc 3
  expect_password_hidden
  for setting in 'NLS_LANG' 'character set' 'control file in the backup directory' \
    'member of every redo log group in the backup directory' 'ARCHIVELOG mode' \
    'automatic archiving' 'archive destination'; do
    grep -qF "  Check: $setting - to fix (" "$out" || fail "--check does not list '$setting' to fix"
  done
  grep -qF "  Check: free space for the fixes - in order (" "$out" ||
    fail "--check does not list the free space"
  expect_json '
need(summary["outcome"] == "needs preparing" and summary["exitCode"] == 3, "outcome")
need(summary["mode"] == "check", "mode check")
need([ntpath.basename(f)[:2].lower() for f in summary["files"]] == ["ou"], "only the log file written: " + repr(summary["files"]))
need(summary["serverChanged"] is False and summary["instanceStatus"] == "open", "nothing changed, open")
for name, setting in settings.items():
    if name != "free space for the fixes":
        need(setting["before"]["inOrder"] is False and setting["action"] != "none", name + " to fix")
'
  [[ ! -e "$run_dir/keldar.ini" ]] || fail "--check wrote keldar.ini"
  snapshot >"$artifacts/$scenario-after.snapshot"
  if ! diff -u "$artifacts/$scenario-before.snapshot" "$artifacts/$scenario-after.snapshot" \
    >"$artifacts/$scenario-check.diff"; then
    fail "--check changed the server:
$(head -n 40 "$artifacts/$scenario-check.diff")"
  fi

  # --- A refused password: the run stops ----------------------------------------
  printf 'not-the-password\r\n' >"$artifacts/$scenario-wrong-password"
  run_console "$artifacts/$scenario-wrong-password" --backup-dir 'C:\BACKUP' --json
  expect_rc 1
  grep -q '^  Logon denied! Verify user SYS password and try again!' "$out" ||
    fail "the refused password is not journalled"
  grep -q '^ERROR! Logon denied!' "$err" || fail "the refused logon is not on standard error"
  expect_json 'need(summary["outcome"] == "stopped" and summary["exitCode"] == 1, "stopped")'

  # --- --restart-services: the restart batch and nothing else -------------------
  run_console /dev/null --restart-services --sid ORCL --release 9 --json
  expect_rc 0
  grep -qxF '  ---------- Run c:\soORCL.bat---------' "$out" || fail "the restart batch did not run"
  grep -q '^net start "OracleServiceORCL"$' "$out" || fail "the batch does not start the instance"
  grep -q '^  Connected!$' "$out" && fail "--restart-services connected to the database"
  [[ ! -e "$drive_c/soORCL.bat" ]] || fail "the restart batch was left behind"
  wine sc query OracleServiceORCL | tr -d '\r' | grep -q 'RUNNING' ||
    fail "the instance's service is not running after the restart"
  expect_json 'need(summary["outcome"] == "services restarted" and summary["mode"] == "restart-services", "restarted")'

  # --- Bad arguments: exit 2 before anything is touched --------------------------
  rm -f "$run_dir"/ou*.log
  run_console "$artifacts/$scenario-check-password" --backup-dir 'C:\BACKUP' --release 7
  expect_rc 2
  grep -qxF 'keldprepc: --release must be 8.0.4, 8.1 or 9, not 7' <(tr -d '\r' <"$err") ||
    fail "no one-line reason for the bad release: $(cat "$err")"
  grep -q '^usage: keldprepc' <(tr -d '\r' <"$err") || fail "no usage after the reason"
  [[ ! -s "$out" ]] || fail "bad arguments printed on standard output"
  compgen -G "$run_dir/ou*.log" >/dev/null && fail "bad arguments wrote a log file"
  rm -f "$artifacts/$scenario-check-password" "$artifacts/$scenario-wrong-password"
  ;;
refuse)
  # NLS_LANG set right beforehand: a run may always correct it.
  wine reg add 'HKEY_LOCAL_MACHINE\SOFTWARE\ORACLE\HOME0' /v NLS_LANG /d \
    AMERICAN_AMERICA.CL8MSWIN1251 /f >/dev/null 2>&1
  printf '%s\r\n' "$password" >"$artifacts/$scenario-password"
  snapshot >"$artifacts/$scenario-before.snapshot"
  run_console "$artifacts/$scenario-password" --check --backup-dir 'C:\BACKUP' --json
  expect_rc 3
  grep -q '^  Check: static listener entry for ORCL in .* - missing: ' "$out" ||
    fail "--check does not name the missing static listener entry"
  expect_json '
found = {p["name"].split(" in ")[0]: p for p in summary["preconditions"]}
need(found["static listener entry for ORCL"]["met"] is False, "the entry missing")
need("SID_DESC" in found["static listener entry for ORCL"]["problem"], "the fix named")
'
  run_console "$artifacts/$scenario-password" --backup-dir 'C:\BACKUP' --json
  expect_rc 1
  expect_json '
need(summary["serverChanged"] is False and summary["instanceStatus"] == "open", "nothing changed, open")
need(summary["lastError"].startswith("The listener of the Oracle home has no static entry"), "the last error")
'
  grep -q '^  The listener of the Oracle home has no static entry for instance ORCL' "$out" ||
    fail "the run does not name the missing static entry"
  grep -q '^ERROR! The listener of the Oracle home' "$err" || fail "the refusal is not on standard error"
  grep -q '^  Try to change character set' "$out" && fail "the run began a change"
  snapshot >"$artifacts/$scenario-after.snapshot"
  # The program's own files in its folder (the basic parameters it saves, the
  # spool of that step) are no change of the server.
  if ! diff -u "$artifacts/$scenario-before.snapshot" \
    <(grep -v -x -e './pfileORCL.ora' -e './svrORCL.log' "$artifacts/$scenario-after.snapshot") \
    >"$artifacts/$scenario-refuse.diff"; then
    fail "the refused run changed the server:
$(head -n 40 "$artifacts/$scenario-refuse.diff")"
  fi
  wine sc query OracleServiceORCL | tr -d '\r' | grep -q 'RUNNING' || fail "the instance's service stopped"
  rm -f "$artifacts/$scenario-password"
  ;;

locked)
  init=$(find "$drive_c/oracle/ora81/DATABASE" -iname initORCL.ora | head -n 1)
  cp "$init" "$artifacts/$scenario-init.before"
  printf '%s\r\n' "$password" >"$artifacts/$scenario-password"
  run_console "$artifacts/$scenario-password" --backup-dir 'C:\BACKUP' --json
  # The character set was converted before: the run has changed the server.
  expect_rc 4
  expect_json 'need(summary["serverChanged"] is True and summary["instanceStatus"] == "open", "changed, open")'
  grep -q '^  The file C:\\BACKUP\\CONTROL04.CTL exists and cannot be replaced' "$out" ||
    fail "the run does not say the copy's target cannot be replaced"
  grep -q '^  Try to shutdown Oracle' "$out" && fail "the run shut the instance down"
  cmp -s "$init" "$artifacts/$scenario-init.before" || fail "the parameter file was changed"
  state=$(find "$drive_c/oracle/ora81/DATABASE" -iname 'standin_ORCL.state' | head -n 1)
  grep -q '^status=open' "$state" || fail "the instance is not open: $(grep '^status=' "$state")"
  rm -f "$artifacts/$scenario-password"
  ;;

choices)
  printf '%s\r\n' "$password" >"$artifacts/$scenario-password"
  snapshot >"$artifacts/$scenario-before.snapshot"
  # --- Choices that do not fit, a mistyped folder: refused, nothing changed ----
  aliases='aliases of this computer found: ORCL (instance ORCL), ORCL2 (instance ORCL2)'
  run_console "$artifacts/$scenario-password" --sid ORCL2 --connect ORCL --backup-dir 'C:\BACKUP' \
    --json
  expect_rc 2
  grep -qxF "keldprepc: --connect ORCL is an alias of instance ORCL, not of --sid ORCL2; $aliases" \
    <(tr -d '\r' <"$err") || fail "no one-line reason for the pair: $(cat "$err")"
  grep -q -e '^\[settled\]' -e '^{' -e '^  DATABASE Connection' "$out" &&
    fail "the refused run went on: $(tail -n 5 "$out")"
  run_console "$artifacts/$scenario-password" --sid ORCL2 --backup-dir 'C:\BACKUPP' --json
  expect_rc 2
  grep -qxF "keldprepc: --backup-dir C:\\BACKUPP is not an existing folder in which a file can be made" \
    <(tr -d '\r' <"$err") || fail "no one-line reason for the folder: $(cat "$err")"
  [[ -e "$drive_c/BACKUPP" ]] && fail "the mistyped folder was made"
  snapshot >"$artifacts/$scenario-after.snapshot"
  if ! diff -u "$artifacts/$scenario-before.snapshot" "$artifacts/$scenario-after.snapshot" \
    >"$artifacts/$scenario-choices.diff"; then
    fail "a refused run changed the server:
$(head -n 40 "$artifacts/$scenario-choices.diff")"
  fi

  # --- ORCL2 alone: prepared; ORCL as it was -----------------------------------
  instance_files ORCL >"$artifacts/$scenario-orcl-before"
  run_console "$artifacts/$scenario-password" --sid orcl2 --backup-dir 'C:\BACKUP' --json
  expect_rc 0
  grep -qxF '[settled] instance ORCL2, alias ORCL2, release 9.X, backup directory C:\BACKUP' "$out" ||
    fail "no line of what the run settled on: $(grep '^\[settled\]' "$out")"
  expect_json '
need(summary["outcome"] == "ready" and summary["instance"] == "ORCL2" and summary["connect"] == "ORCL2", "ORCL2 ready")
need(summary["serverChanged"] is True and summary["instanceStatus"] == "open", "changed, open")
'
  grep -qxF $'SERVER_SID = ORCL2\r' "$run_dir/keldar.ini" || fail "keldar.ini is not ORCL2's"
  state2=$(find "$drive_c/oracle" -iname 'standin_ORCL2.state' | head -n 1)
  state_says log_mode=ARCHIVELOG "$state2" || fail "ORCL2 is not in ARCHIVELOG mode"
  state_says charset=CL8MSWIN1251 "$state2" || fail "ORCL2's character set was not converted"
  if ! diff -u "$artifacts/$scenario-orcl-before" <(instance_files ORCL) \
    >"$artifacts/$scenario-orcl.diff"; then
    fail "preparing ORCL2 changed ORCL:
$(head -n 40 "$artifacts/$scenario-orcl.diff")"
  fi
  rm -f "$artifacts/$scenario-password"
  ;;

unattended)
  # This scenario's copy has the character set in order: the foreign session
  # the Ctrl+C run waits on would not live through its conversion.
  state=$(find "$drive_c/oracle" -iname 'standin_ORCL.state' | head -n 1)
  oracle_home='C:\oracle\ora92'
  # --- A mistyped backup folder -----------------------------------------------
  printf '%s\r\n' "$password" >"$artifacts/$scenario-plain"
  snapshot >"$artifacts/$scenario-before.snapshot"
  run_console "$artifacts/$scenario-plain" --backup-dir 'C:\BACKUPP' --json
  expect_rc 2
  grep -qxF "keldprepc: --backup-dir C:\\BACKUPP is not an existing folder in which a file can be made" \
    <(tr -d '\r' <"$err") || fail "no one-line reason for the folder: $(cat "$err")"

  # --- The password in each form: --check goes through (exit 3) ----------------
  printf '\xEF\xBB\xBF%s \t\r\nnot the password\r\n' "$password" >"$run_dir/utf8.txt"
  python3 -c 'import sys; open(sys.argv[1], "wb").write(("\ufeff" + sys.argv[2] + "\r\nnot the password\r\n").encode("utf-16-le"))' \
    "$run_dir/utf16.txt" "$password"
  for file in utf8.txt utf16.txt; do
    run_console /dev/null --check --backup-dir 'C:\BACKUP' --password-file "C:\\KELDPREP\\$file" --json
    expect_rc 3
    expect_password_hidden
  done
  cp "$run_dir/utf16.txt" "$artifacts/$scenario-utf16-pipe"
  printf '%s \t \r\n' "$password" >"$artifacts/$scenario-blanks-pipe"
  for input in utf16-pipe blanks-pipe; do
    run_console "$artifacts/$scenario-$input" --check --backup-dir 'C:\BACKUP' --json
    expect_rc 3
  done
  rm -f "$run_dir/utf8.txt" "$run_dir/utf16.txt"
  snapshot >"$artifacts/$scenario-after.snapshot"
  diff -u "$artifacts/$scenario-before.snapshot" "$artifacts/$scenario-after.snapshot" \
    >"$artifacts/$scenario-unattended.diff" || fail "a refused run or a check changed the server:
$(head -n 40 "$artifacts/$scenario-unattended.diff")"

  # --- Ctrl+C while a utility runs: the step ends, then the stop ---------------
  # The control file stage's transactional shutdown waits on a foreign session
  # in a transaction, for as long as the knob keeps it; Ctrl+C comes meanwhile.
  printf '%s\r\n' "$password" >"$run_dir/password.txt"
  knob set other_session transaction
  release() { knob clear other_session; }
  run_interrupted 'shutdown transactional' release --backup-dir 'C:\BACKUP' \
    --password-file 'C:\KELDPREP\password.txt' --json
  expect_rc 4
  changed_line='  The run has been stopped on request after a completed step. The server has been changed by this run and the instance is open: start the run again to finish the preparation.'
  grep -qxF "$changed_line" "$out" || fail "no line of the stop after a change"
  grep -qxF '  Shutdown Oracle - OK!' "$out" || fail "the shutdown did not end"
  grep -qxF '  Processing OK' "$out" || fail "the control file stage did not end"
  grep -q '^  Try to add new log files' "$out" && fail "the run went on after the stage"
  expect_json '
need(summary["serverChanged"] is True and summary["instanceStatus"] == "open", "changed, open")
need(summary["outcome"] == "stopped" and summary["exitCode"] == 4, "stopped")
need(summary["lastError"].startswith("The run has been stopped on request after a completed step"), "the stop line")
'
  state_says status=open "$state" || fail "the instance is not open: $(grep '^status=' "$state")"
  state_says log_mode=NOARCHIVELOG "$state" || fail "the run went on into the archive stage"

  # --- --restart-services for a lower-case and an unknown SID -------------------
  run_console /dev/null --restart-services --sid orcl --release 9 --json
  expect_rc 0
  expect_json 'need(summary["outcome"] == "services restarted" and summary["instance"] == "ORCL" and summary["serverChanged"] is True, "restarted")'
  run_console /dev/null --restart-services --sid NOSUCH --release 9 --json
  expect_rc 2
  grep -qxF 'keldprepc: --sid NOSUCH is none of the instances start-up found running; instances found: ORCL' \
    <(tr -d '\r' <"$err") || fail "no one-line reason for the unknown SID: $(cat "$err")"

  # --- Standard input a pipe that stays open: the batch's pause does not wait ---
  held="$artifacts/$scenario-held.fifo"
  rm -f "$held"
  mkfifo "$held"
  exec {hold}<>"$held"
  run_console "$held" --restart-services --sid ORCL --release 9 --json
  exec {hold}>&-
  expect_rc 0
  wine sc query OracleServiceORCL | tr -d '\r' | grep -q 'RUNNING' ||
    fail "the instance's service is not running after the restart"
  [[ -e "$drive_c/soORCL.bat" ]] && fail "the restart batch was left behind"

  # --- Standard input from NUL, the output a pipe: it closes when keldprepc
  # ends, though the utility it started still runs (the knob holds it). Wine
  # hands every program it starts its parent's Unix standard error for its own
  # messages, so keldprepc's standard error goes to a file here. -----------------
  knob set utility_hangs
  fifo="$artifacts/$scenario-out.fifo"
  rm -f "$fifo"
  mkfifo "$fifo"
  cat "$fifo" >"$artifacts/$scenario-piped.out" &
  reader=$!
  (cd "$run_dir" && exec wine keldprepc.exe --backup-dir 'C:\BACKUP' \
    --password-file 'C:\KELDPREP\password.txt' --json </dev/null >"$fifo" \
    2>"$artifacts/$scenario-piped.err") &
  pid=$!
  if ! utility_of_this_prefix >/dev/null; then
    fail "no utility was started"
  else
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    holders=""
    for proc in /proc/[0-9]*; do
      [[ "${proc#/proc/}" == "$reader" ]] && continue
      if ls -l "$proc/fd" 2>/dev/null | grep -qF "$fifo"; then
        holders+=" ${proc#/proc/}:$(tr '\0' ' ' 2>/dev/null <"$proc/cmdline")"
      fi
    done
    [[ -z "$holders" ]] || fail "keldprepc's output pipe is still held open by:$holders"
    utility_of_this_prefix >/dev/null || fail "the utility did not outlive keldprepc"
  fi
  kill "$reader" 2>/dev/null || true
  wait "$reader" 2>/dev/null || true
  rm -f "$artifacts/$scenario-plain" "$artifacts/$scenario-utf16-pipe" \
    "$artifacts/$scenario-blanks-pipe" "$held" "$fifo" "$run_dir/password.txt"
  ;;

stopped)
  printf '%s\r\n' "$password" >"$artifacts/$scenario-password"
  run_console "$artifacts/$scenario-password" --backup-dir 'C:\BACKUP' --json
  expect_rc 4
  expect_json '
need(summary["serverChanged"] is True and summary["instanceStatus"] == "open", "changed, open")
need(summary["lastError"].startswith("Character set is still WE8ISO8859P1 instead of CL8MSWIN1251"), "the last error")
'
  rm -f "$artifacts/$scenario-password"
  ;;

cyrillic)
  # Code page 1251 comes from the locale Wine starts in: a Russian one, made
  # for this test (no locale of the machine is changed).
  locales="$artifacts/locales"
  if [[ ! -d "$locales/ru_RU.UTF-8" ]]; then
    mkdir -p "$locales"
    localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" ||
      { echo "no Russian locale can be made (package locales)" >&2; exit 1; }
  fi
  mkdir -p "$drive_c/Резерв"
  # The password "Ключ" (this scenario's copy holds it in code page 1251) as
  # PowerShell's ">" writes it: UTF-16 with its mark. Its "К" is the bytes
  # 1A 04: read in text mode, the Ctrl-Z would end the input there.
  python3 -c 'import sys; open(sys.argv[1], "wb").write(("\ufeffКлюч\r\n").encode("utf-16-le"))' \
    "$artifacts/$scenario-password"
  console_environment=("LOCPATH=$locales" "LC_ALL=ru_RU.UTF-8")
  run_console "$artifacts/$scenario-password" --check --backup-dir 'C:\Резерв' --json
  console_environment=()
  expect_rc 3
  expect_json '
need(summary["backupDir"] == "C:\\РЕЗЕРВ", "the backup directory in Cyrillic: " + repr(summary["backupDir"]))
need(settings["control file in the backup directory"]["action"] == "copy a control file into C:\\РЕЗЕРВ", "the action")
need(any("C:\\РЕЗЕРВ" in p["name"] for p in summary["preconditions"]), "the folder among the preconditions")
need(summary["workDir"] == "C:\\KELDPREP", "the working folder")
'
  ;;

restore)
  : "${RESTORE_FAULT:?the restore mode needs RESTORE_FAULT}"
  database=$(find "$drive_c" -maxdepth 3 -type d -iname DATABASE | head -n 1)
  state="$database/standin_ORCL.state"
  parameters=$(find "$database" -maxdepth 1 -iname 'spfileORCL.ora' | head -n 1)
  [[ -n "$parameters" ]] || parameters=$(find "$database" -maxdepth 1 -iname 'initORCL.ora')
  cp "$parameters" "$artifacts/parameters.before"
  grep -q '^status=open' "$state" || fail "the server is not open before the run"
  printf 'fault=%s\n' "$RESTORE_FAULT" >>"$state"
  printf '%s\r\n' "$password" >"$run_dir/password.txt"

  run_console /dev/null --backup-dir 'C:\BACKUP' --password-file 'C:\KELDPREP\password.txt' --json
  expect_rc 4
  expect_json 'need(summary["serverChanged"] is True, "the run changed the server")'
  cp "$parameters" "$artifacts/parameters.after-run"
  cp "$state" "$artifacts/state.after-run"
  [[ -f "$run_dir/keldprep-ORCL.run" ]] || fail "the run left no run record"

  run_console /dev/null --restore --check --password-file 'C:\KELDPREP\password.txt' --json
  expect_rc 3
  grep -q '^  Not undone, and safe to keep:' "$out" || fail "--restore --check says not what stays"
  cmp -s "$parameters" "$artifacts/parameters.after-run" || fail "--restore --check changed the parameters"
  cmp -s <(grep -v '^next_session=' "$state") <(grep -v '^next_session=' "$artifacts/state.after-run") ||
    fail "--restore --check changed the instance"
  expect_json 'need(summary["mode"] == "restore-check" and summary["outcome"] == "would restore", "would restore")'

  run_console /dev/null --restore --password-file 'C:\KELDPREP\password.txt' --json
  expect_rc 1
  grep -q '^  Not restored: ' "$out" || fail "a restore that failed does not say so"
  expect_json 'need(summary["outcome"] == "not restored" and summary["exitCode"] == 1, "not restored")'

  sed -i "/^fault=$RESTORE_FAULT\r\?\$/d" "$state"
  run_console /dev/null --restore --password-file 'C:\KELDPREP\password.txt' --json
  expect_rc 0
  expect_json '
need(summary["outcome"] == "restored" and summary["mode"] == "restore", "restored")
need(summary["instanceStatus"] == "open", "the instance open: " + str(summary["instanceStatus"]))
'
  grep -q '^status=open' "$state" || fail "the instance is not open after the restore"
  if [[ "$(basename "$parameters")" == spfile* ]]; then
    # The server built the file anew from the parameters before the run.
    diff <(tr -d '\r' <"$artifacts/parameters.before" | sort) <(tr -d '\r' <"$parameters" | sort) \
      >"$artifacts/parameters.diff" || fail "the server parameter file's parameters are not as before:
$(cat "$artifacts/parameters.diff")"
  else
    cmp -s "$parameters" "$artifacts/parameters.before" ||
      fail "the parameter file is not byte for byte as before"
  fi

  run_console /dev/null --restore --password-file 'C:\KELDPREP\password.txt' --json
  expect_rc 0
  grep -q '^  Nothing to restore: the run of .* has been restored\.$' "$out" ||
    fail "a second restore does not say there is nothing to restore"
  expect_password_hidden
  rm -f "$run_dir/password.txt"
  ;;

*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac

if [[ $failures -ne 0 ]]; then
  echo "[$scenario $mode] $failures failure(s)" >&2
  exit 1
fi
note "PASS"
