#!/usr/bin/env bash
# "Begin" end to end in the real window: keldprep.exe under Wine on a
# provisioned stand-in server that needs everything. The test chooses the
# backup directory through the real "..." dialog, types the password into the
# real password field and clicks "Begin" with the real mouse (xdotool), waits
# for the run's end in the log file, and checks the whole journal of the run
# (the log file and the window's journal view) against the expected journal of
# the server, the log file free of the password, KELDAR.INI and the server's
# state read through the stand-in's own state reader. A screenshot after each
# run is kept. A second click on "Begin" must find the server ready.
#
# Usage: begin_test.sh SCENARIO_NAME EXE WINDOW_PROBE STATE_PROBE EXPECTED_DIR ARTIFACT_DIR
# Environment (from the caller): WINEPREFIX, a server provisioned from
# testbed/scenarios/SCENARIO_NAME with oci.dll (with_provisioned_prefix.sh),
# its wineserver running; the display is found beside the prefix.
set -euo pipefail

if [[ $# -ne 6 ]]; then
  echo "usage: $0 SCENARIO_NAME EXE WINDOW_PROBE STATE_PROBE EXPECTED_DIR ARTIFACT_DIR" >&2
  exit 2
fi
scenario=$1
exe=$(realpath "$2")
window_probe=$(realpath "$3")
state_probe=$(realpath "$4")
expected_dir=$(realpath "$5")
artifacts=$6
: "${WINEPREFIX:?WINEPREFIX must name a provisioned Wine prefix}"

readonly title='DATABASE preparing to cold backup'
readonly password='change_on_install'
readonly sid=ORCL
readonly last_line='  You can try to run KELDAR.EXE!'
# Generous: a run starts the utility a dozen times and each may wait long.
readonly run_timeout_seconds=900

# What differs between the servers.
case "$scenario" in
  ora92_needs_everything)
    home='C:\oracle\ora92' user=SYS release=9.2.0.1.0 listener_service=OracleOraHome92TNSListener groups='1 2 3'
    new_control='C:\BACKUP\CONTROL04.CTL' member='C:\BACKUP\REDO0#.LOG' ;;
  ora817_needs_everything | ora817_ifile_needs_everything)
    home='C:\oracle\ora81' user=SYS release=8.1.7.0.0 listener_service=OracleOraHome81TNSListener groups='1 2 3'
    new_control='C:\BACKUP\CONTROL04.CTL' member='C:\BACKUP\REDO0#.LOG' ;;
  ora804_needs_everything)
    home='C:\orant' user=internal release=8.0.4.0.0 listener_service=OracleTNSListener80 groups='1 2'
    new_control='C:\BACKUP\CTL3ORCL.ORA' member='C:\BACKUP\LOG#ORCL.ORA' ;;
  *)
    echo "no expectations for the scenario $scenario" >&2
    exit 2 ;;
esac

fail() {
  echo "FAIL ($scenario): $*" >&2
  # What the screen showed, for a look afterwards.
  if [[ -n "${DISPLAY:-}" && -n "${artifacts:-}" ]]; then
    import -window root "$artifacts/$scenario-failure.png" 2>/dev/null || true
  fi
  exit 1
}

# shellcheck source=tests/gui/gui_common.sh
source "$(dirname "$0")/gui_common.sh"
# shellcheck source=tests/gui/gui_operator.sh
source "$(dirname "$0")/gui_operator.sh"
gui_require_tools
gui_prepare_artifacts
gui_use_run_display
echo "$scenario on display $DISPLAY"

drive_c="$WINEPREFIX/drive_c"
# The program's folder: its log file, KELDAR.INI and the saved parameters land
# here, as C:\KELDPREP in the expected journals.
program_dir="$drive_c/KELDPREP"

screenshot() {
  local shot="$artifacts/$scenario-$1.png"
  rm -f "$shot"
  import -window root "$shot"
  [[ -s "$shot" ]] || fail "no screenshot was written to $shot"
  [[ $(convert "$shot" -format %k info:) -gt 1 ]] || fail "the screenshot $shot is blank"
  echo "screenshot $shot"
}

# Fails with the log and a picture when an ERROR! box is up or the program ended.
check_still_fine() {
  if xdotool search --onlyvisible --name '^ERROR!$' >/dev/null 2>&1; then
    screenshot error-box || true
    fail "an ERROR! box is up; the journal ends with:
$(journal_from_log | tail -n 15)"
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "keldprep.exe ended; the journal ends with:
$(journal_from_log | tail -n 15)"
}

server_state() {
  wine "$state_probe" "$home" "$sid" 2>/dev/null | tr -d '\r'
}

# The operator at the console window of the service restart batch: it stops
# the services, waits at a "pause" ("Please, wait about 2 minutes, then"),
# starts them and waits at a last "pause". A key is pressed (with a click into
# the window first, which gives it the keyboard) once the instance service is
# seen stopped, and again once it runs again.
readonly console_title='^c:\\so'"$sid"'\.bat$'
console_keys=0
operate_console() {
  local console
  console=$(xdotool search --onlyvisible --name "$console_title" 2>/dev/null | head -n 1) || true
  if [[ -z "$console" ]]; then
    console_keys=0
    return 0
  fi
  local wanted
  case $console_keys in
    0) wanted='service=stopped' ;;
    1) wanted='service=running' ;;
    *) return 0 ;;
  esac
  grep -qxF "$wanted" <<<"$(server_state)" || return 0
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$console")
  geometry_value() { sed -n "s/^$1=//p" <<<"$geometry"; }
  xdotool mousemove --sync $(($(geometry_value X) + $(geometry_value WIDTH) / 2)) \
    $(($(geometry_value Y) + $(geometry_value HEIGHT) / 2))
  xdotool click 1
  xdotool key Return
  console_keys=$((console_keys + 1))
}

# Waits until the journal holds more than $1 lines and ends with the run's
# last line, then until the window serves messages again.
wait_for_run_end() {
  local before=$1 deadline=$((SECONDS + run_timeout_seconds))
  while :; do
    check_still_fine
    operate_console
    if [[ $(journal_from_log | wc -l) -gt $before &&
      "$(journal_from_log | tail -n 1)" == "$last_line" ]]; then
      break
    fi
    ((SECONDS < deadline)) || fail "no end of the run within $run_timeout_seconds s; the journal ends with:
$(journal_from_log | tail -n 15)"
    sleep 0.5
  done
  probe idle || fail "the window does not serve messages after the run"
}

# Compares the run's journal (log file lines after $1, and the view's last
# lines) with the expected file, whose lines may be replaced by sed $3. The
# expected file holds the log file's lines without time stamps, with the
# empty entries marked (tests/procedure/expected/README.md): in the log file
# an entry's line follows its stamp and an empty entry is a blank line; the
# view shows neither the stamp nor the empty entries.
expect_journal() {
  local before=$1 expected_file=$2 edit=${3:-}
  local expected logged actual view
  expected=$(sed -e "$edit" "$expected_file" | sed -e 's/^\[1\] //')
  logged=$(sed -e 's/^\[empty entry\]$//' -e 's/^  /<stamp>  /' <<<"$expected")
  actual=$(log_lines | tail -n +$((before + 1)))
  diff <(echo "$logged") <(echo "$actual") >&2 ||
    fail "the journal in the log file differs from $(basename "$expected_file") (< expected, > log)"
  # Every line of the log file ends in CR LF, as the C runtime's text mode writes it.
  [[ $(log_bytes | tail -n +$((before + 1)) | grep -cv $'\r$') -eq 0 ]] ||
    fail "the log file has lines without CR LF"
  expected=$(grep -v -x -F '[empty entry]' <<<"$expected")
  view=$(probe text journal | tail -n "$(echo "$expected" | wc -l)")
  diff <(echo "$expected") <(echo "$view") >&2 ||
    fail "the journal view differs from $(basename "$expected_file") (< expected, > view)"
}

# --- The server as the operator leaves it before the start -----------------
# The alias must name this machine, which only now is known.
while read -r tnsnames; do
  sed -i "s/(HOST = localhost)/(HOST = $(hostname))/" "$tnsnames"
done < <(find "$drive_c" -iname tnsnames.ora)
# The operator made the (empty) backup folder.
mkdir -p "$drive_c/BACKUP" "$program_dir"
cp "$exe" "$program_dir/keldprep.exe"

# --- Start-up ---------------------------------------------------------------
(cd "$program_dir" && exec wine keldprep.exe) >"$artifacts/$scenario-wine-output.log" 2>&1 &
app_pid=$!
timeout 60 xdotool search --sync --onlyvisible --name "$title" >/dev/null ||
  fail "the main window did not appear within 60 s"
for ((tries = 0; tries < 600; tries++)); do
  journal_from_log | grep -q '^  Oracle Home is ' && break
  check_still_fine
  sleep 0.1
done
journal_from_log | grep -q '^  Oracle Home is ' || fail "the start-up did not end"
probe idle || fail "the window does not serve messages after the start-up"
probe enabled 'button:Begin' && fail '"Begin" is enabled before a directory was chosen'

# --- The backup directory and the password, as the operator gives them -----
choose_backup_directory 'c:\Backup\x.dbf' 'C:\BACKUP'
# The field may hold a preset password (8.0.4): the operator deletes it first.
type_password "$password"

# --- Begin --------------------------------------------------------------------
before=$(journal_from_log | wc -l)
click_control 'button:Begin'
wait_for_run_end "$before"
screenshot after-first-run
# The scenario's registry holds NLS_LANG AMERICAN_AMERICA.WE8ISO8859P1, which
# the first run corrects; the expected journals start from a right registry.
# They were also made where no service was listed at start-up, so a failed
# transactional shutdown (always on 8.0.4, which lacks it) restarted nothing;
# here the services run, and the restart batch is journalled after it.
restart_batch="$artifacts/$scenario-expected-restart.txt"
{
  echo "  ---------- Run c:\\so$sid.bat---------"
  [[ $user == internal ]] && echo "net stop \"OracleStart$sid\""
  echo "net stop \"$listener_service\""
  echo "net stop \"OracleService$sid\""
  echo 'echo off'
  echo ' echo Please, wait about 2 minutes, then'
  echo ' pause'
  echo "net start \"OracleService$sid\""
  echo "net start \"$listener_service\""
  [[ $user == internal ]] && echo "net start \"OracleStart$sid\""
  echo 'pause'
  echo '  ------------ End -----------------'
} >"$restart_batch"
expect_journal "$before" "$expected_dir/$scenario.txt" \
  "2s/^  NLS_LANG in registry is OK!\$/  NLS_LANG in registry is incorrect! Try to correct.../
/^  Oracle Server shutdown TRANSACTIONAL has completely failed. Trying to restart Oracle Services\$/r $restart_batch"

# No password in the log file or the view (the INI file carries it).
journal_from_log | grep -qF "$password" && fail "the log file holds the password"
probe text journal | grep -qF "$password" && fail "the journal view holds the password"

# KELDAR.INI, whole.
expected_ini=$(printf '%s\r\n' \
  '; Obligatory - Connect string' 'SERVER_NAME = ORCL' '' \
  '; Obligatory - User Name' "USER_NAME = $user" '' \
  '; Obligatory - Password' "USER_PASS = $password" '' \
  '; Obligatory -  Oracle SID' 'SERVER_SID = ORCL' '' \
  '; Obligatory - Offline Copies Directory' 'COPIES_DIR = C:\BACKUP' '' \
  '; Obligatory - Time for backup beginning' 'TIME_BACKUP = 02:00' '' \
  '; Obligatory - Time for backup repeating' 'TIME_PERIOD = 1' '' \
  '; Numver of copies into keep' 'COPIES_NUMBER = 4' '' \
  '; ORACLE Version' "ORACLE_VERSION = $release" '' \
  '; DEBUG mode' 'DEBUG = NO' '' \
  '; LANGUAGE , default = ENGLISH' 'LANG = ENGLISH' '' \
  '; TIME FOR TRANSACTION END, default = 10 min' 'TIME_TRANS = 10' '' \
  ';  Oracle Listener Port, default - 1521' 'SERVER_PORT = 1521' '' | od -c)
[[ -f "$program_dir/keldar.ini" ]] || fail "no keldar.ini in the program's folder"
diff <(echo "$expected_ini") <(od -c "$program_dir/keldar.ini") >&2 ||
  fail "keldar.ini differs from the expected file (od -c; < expected, > written)"

# The server's state.
state=$(server_state) || fail "the server's state cannot be read"
[[ -n "$state" ]] || fail "the server's state is empty"
echo "$state"
expect_state() {
  grep -qxF "$1" <<<"$state" || fail "the server's state lacks '$1'"
}
expect_state 'status=open'
expect_state 'charset=CL8MSWIN1251'
expect_state 'log_mode=ARCHIVELOG'
expect_state 'archiver=STARTED'
grep -q '^archive_dest=C:\\BACKUP\\ArchLog\\\?$' <<<"$state" ||
  fail "the archive destination is not C:\\BACKUP\\ArchLog"
expect_state "control_file=$new_control"
for group in $groups; do
  expect_state "member=$group ${member/\#/$group}"
done
[[ -d "$drive_c/BACKUP/ArchLog" ]] || fail "no folder C:\\BACKUP\\ArchLog"
[[ -f "$drive_c/BACKUP/${new_control##*\\}" ]] || fail "no control file $new_control"
[[ -f "$program_dir/pfileORCL.ora" ]] || fail "the basic parameters were not saved"

# --- Begin once more: nothing left to do --------------------------------------
before=$(journal_from_log | wc -l)
click_control 'button:Begin'
wait_for_run_end "$before"
screenshot after-second-run
expect_journal "$before" "$expected_dir/${scenario}_second.txt"
journal_from_log | tail -n 5 | grep -qxF \
  "  Server is ready to use KELDAR.EXE, it doesn't require additional preparing!" ||
  fail "the second run did not find the server ready"

# --- Close --------------------------------------------------------------------
click_control 'button:Close'
for ((tries = 0; tries < 300; tries++)); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "keldprep.exe still runs after Close"
wait "$app_pid" || fail "keldprep.exe ended with a failure"
app_pid=""
[[ "$(journal_from_log | tail -n 1)" == '  KELDPREP.EXE has finished work' ]] ||
  fail "the log file does not end with the closing line"
echo "PASS ($scenario)"
