#!/usr/bin/env bash
# The real window of keldprep.exe under Wine while the procedure waits for an
# Oracle utility, on a provisioned stand-in 9.2 server that needs everything.
# First a refused logon: after both logons are refused the keyboard focus is
# in the password field. Then a run whose first utility hangs (the stand-in's
# utility_hangs knob) for as long as the test needs it: meanwhile the window
# shows and paints every journal line written so far and serves its messages,
# but a click on "Begin", "Restart Oracle Services" or "Close", typing into the
# password field and Alt+F4 change nothing and start nothing, then or later.
# The utility is then ended (as an operator closing its window would), the run
# stops on its missing output, and the window takes the operator's input again.
#
# Usage: busy_window_test.sh EXE WINDOW_PROBE STATE_PROBE KNOB ARTIFACT_DIR
# Environment (from the caller): WINEPREFIX, a server provisioned from
# testbed/scenarios/ora92_needs_everything with oci.dll (with_provisioned_prefix.sh),
# its wineserver running; the display is found beside the prefix.
set -euo pipefail

if [[ $# -ne 5 ]]; then
  echo "usage: $0 EXE WINDOW_PROBE STATE_PROBE KNOB ARTIFACT_DIR" >&2
  exit 2
fi
exe=$(realpath "$1")
window_probe=$(realpath "$2")
state_probe=$(realpath "$3")
knob=$(realpath "$4")
artifacts=$5
: "${WINEPREFIX:?WINEPREFIX must name a provisioned Wine prefix}"

readonly title='DATABASE preparing to cold backup'
readonly password='change_on_install'
readonly home='C:\oracle\ora92'
readonly sid=ORCL
readonly refused="  Logon denied! Verify user SYS password and try again! Connect string is $sid"
readonly not_saved='  Basic parameters could not be stored in C:\KELDPREP\pfileORCL.ora. Nothing has been changed. Processing is not possible!'
# Generous: the steps before the first utility take seconds.
readonly step_timeout_seconds=300

fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${DISPLAY:-}" && -n "${artifacts:-}" ]]; then
    import -window root "$artifacts/busy-window-failure.png" 2>/dev/null || true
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
echo "display $DISPLAY"

drive_c="$WINEPREFIX/drive_c"
program_dir="$drive_c/KELDPREP"

screenshot() {
  local shot="$artifacts/busy-window-$1.png"
  rm -f "$shot"
  import -window root "$shot"
  [[ $(convert "$shot" -format %k info:) -gt 1 ]] || fail "the screenshot $shot is blank"
  echo "screenshot $shot"
}

server_state() {
  wine "$state_probe" "$home" "$sid" 2>/dev/null | tr -d '\r'
}

set_knob() {
  wine "$knob" "$home" "$sid" "$@" >/dev/null 2>&1 || fail "the knob cannot be changed: $*"
}

# The journal's lines since line $1 of the log files, as the view shows them:
# stamps turned into two blanks, the blank lines of empty entries left out.
run_journal() {
  journal_from_log | tail -n +$(($1 + 1)) | grep -v '^$' || true
}

# Waits until the log file's last line is $1, failing when keldprep.exe ends.
wait_for_last_line() {
  local line=$1 deadline=$((SECONDS + step_timeout_seconds))
  until [[ "$(journal_from_log | tail -n 1)" == "$line" ]]; do
    kill -0 "$app_pid" 2>/dev/null || fail "keldprep.exe ended waiting for '$line'"
    ((SECONDS < deadline)) || fail "no '$line' within $step_timeout_seconds s; the journal ends with:
$(journal_from_log | tail -n 10)"
    sleep 0.2
  done
}

# Waits for the ERROR! box and presses its OK button with Enter.
answer_error_box() {
  local box
  box=$(timeout "$step_timeout_seconds" xdotool search --sync --onlyvisible --name '^ERROR!$' |
    head -n 1) || fail "no ERROR! box"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  for ((tries = 0; tries < 300; tries++)); do
    xdotool search --onlyvisible --name '^ERROR!$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the ERROR! box stays up after Enter"
}

# --- The server as the operator leaves it before the start -----------------
while read -r tnsnames; do
  sed -i "s/(HOST = localhost)/(HOST = $(hostname))/" "$tnsnames"
done < <(find "$drive_c" -iname tnsnames.ora)
mkdir -p "$drive_c/BACKUP" "$program_dir"
cp "$exe" "$program_dir/keldprep.exe"

(cd "$program_dir" && exec wine keldprep.exe) >"$artifacts/busy-window-wine-output.log" 2>&1 &
app_pid=$!
timeout 60 xdotool search --sync --onlyvisible --name "$title" >/dev/null ||
  fail "the main window did not appear within 60 s"
wait_for_last_line "  Oracle Home is $home"
probe idle || fail "the window does not serve messages after the start-up"
choose_backup_directory 'c:\Backup\x.dbf' 'C:\BACKUP'

# --- A refused logon -----------------------------------------------------------
type_password 'not the password'
click_control 'button:Begin'
answer_error_box
wait_for_last_line "$refused"
probe idle || fail "the window does not serve messages after the refused logon"
# The click left the focus on "Begin"; the refusal moves it.
probe focused password || fail "the keyboard focus is not in the password field after the refused logon"

# --- A run whose first utility hangs -----------------------------------------
set_knob set utility_hangs
type_password "$password"
before=$(journal_from_log | wc -l)
click_control 'button:Begin'
# The first utility writes the basic parameters (create pfile ... from spfile).
wait_for_last_line '  ------------- Results ------------'
# First the probe that gives up on a window that does not paint; the others
# would wait for its messages for as long as the utility runs.
probe repaints journal || fail "the journal view is not painted while the utility runs"
probe idle || fail "the window does not serve messages while the utility runs"
so_far=$(run_journal "$before")
[[ $(grep -c '' <<<"$so_far") -ge 10 ]] || fail "too few journal lines so far: $so_far"
view=$(probe text journal | tail -n "$(grep -c '' <<<"$so_far")")
diff <(echo "$so_far") <(echo "$view") >&2 ||
  fail "the journal view does not show the lines written so far (< log file, > view)"
screenshot while-the-utility-runs

# The operator's clicks and keys meanwhile. The utility's console window has
# the keyboard; without a window manager a click does not take it back, so the
# test gives the main window the keyboard as a window manager would on a
# click. The click into the password field must not move the focus there, and
# no key may act (Space on a focused button would click it, Alt+F4 would close
# the window).
click_control 'button:Begin'
click_control 'button:Restart Oracle Services'
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$title" | head -n 1)"
click_control password
xdotool type --delay 30 'typed meanwhile'
xdotool key space Return alt+F4
click_control 'button:Close'
probe idle || fail "the window does not serve messages after the clicks"
kill -0 "$app_pid" 2>/dev/null || fail "keldprep.exe ended while the utility ran"
[[ "$(journal_from_log | tail -n 1)" == '  ------------- Results ------------' ]] ||
  fail "the journal went on while the utility ran: $(journal_from_log | tail -n 5)"

# The operator closes the utility's window: its script never ran.
set_knob clear utility_hangs
wine taskkill /F /IM sqlplusw.exe >/dev/null 2>&1 || fail "the hanging utility cannot be ended"
answer_error_box
wait_for_last_line "$not_saved"
probe idle || fail "the window does not serve messages after the run"

# The window takes input again: the "..." dialog opens (a click left over
# from the run, served first, would have acted before it) and is cancelled.
click_control 'button:...'
timeout 30 xdotool search --sync --onlyvisible --name '^Open$' >/dev/null ||
  fail "the file dialog does not open after the run"
xdotool key Escape
for ((tries = 0; tries < 300; tries++)); do
  xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 && fail "the file dialog stays open"
probe idle || fail "the window does not serve messages after the dialog"

# Nothing of the clicks and keys acted: one run, no restart of the services,
# no closing line, the password as typed before the run.
run=$(run_journal "$before")
echo "$run" >"$artifacts/busy-window-run-journal.txt"
[[ $(grep -c -x -F '  DATABASE Connection...' <<<"$run") -eq 1 ]] ||
  fail "a second run started (see $artifacts/busy-window-run-journal.txt)"
grep -q -F 'soORCL.bat' <<<"$run" && fail "the services were restarted during the run"
[[ -e "$drive_c/soORCL.bat" ]] && fail "a service restart batch was written"
grep -q -x -F '  KELDPREP.EXE has finished work' <<<"$run" && fail "Close acted during the run"
grep -q -x -F 'service=running' <<<"$(server_state)" || fail "the instance service does not run"
[[ "$(tail -n 1 <<<"$run")" == "$not_saved" ]] || fail "the run did not end with '$not_saved'"
[[ "$(probe text password)" == "$password" ]] ||
  fail "the password field changed during the run: '$(probe text password)'"

# --- Close ---------------------------------------------------------------------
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
[[ $(journal_from_log | grep -c -x -F '  KELDPREP.EXE has finished work') -eq 1 ]] ||
  fail "the log file has more than one closing line"
echo PASS
