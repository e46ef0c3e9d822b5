#!/usr/bin/env bash
# GUI smoke test: runs the real keldprep.exe under Wine on the run's Xvfb
# display, takes a picture of the main window, presses "Close" with a real
# mouse click and checks that the program ended and that the day's log file
# ends with the closing line. Then runs it once more and ends it through the
# window's own close command (Alt+F4), which must leave no closing line.
#
# Usage: smoke_test.sh EXE ARTIFACT_DIR
# Environment (from the caller): WINEPREFIX, a server provisioned from
# tests/scenarios/startup92 with its wineserver running (with_provisioned_prefix.sh),
# WINEDEBUG, WINEDLLOVERRIDES; the display is found beside the prefix.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 EXE ARTIFACT_DIR" >&2
  exit 2
fi
exe=$(realpath "$1")
artifacts=$2
: "${WINEPREFIX:?WINEPREFIX must name an existing Wine prefix}"

readonly title='DATABASE preparing to cold backup'
readonly closing_line='KELDPREP.EXE has finished work'

# Where "Close" lies in the window's client area (see Layout in
# src/platform/win32/main_window_layout.cpp): the third of the right-aligned buttons,
# 8 px from the right and top edges, each 25 px high with 6 px between them.
readonly close_from_right=38   # inside any button at least 30 px wide
readonly close_from_top=82     # 8 + 2 * (25 + 6) + 12

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck source=tests/gui/gui_common.sh
source "$(dirname "$0")/gui_common.sh"
gui_require_tools
gui_prepare_artifacts
gui_use_run_display
echo "display $DISPLAY"

# --- The server's tnsnames.ora ----------------------------------------------
# The prefix is a provisioned 9.2 server (ORACLE_HOME C:\ORACLE\ORA92, instance
# ORCL running). Its alias must name this machine, which only now is known.
tnsnames_dir="$WINEPREFIX/drive_c/ORACLE/ORA92/NETWORK/ADMIN"
mkdir -p "$tnsnames_dir"
printf '%s\r\n' \
  "ORCL.WORLD =" \
  "  (DESCRIPTION =" \
  "    (ADDRESS_LIST =" \
  "      (ADDRESS = (PROTOCOL = TCP)(HOST = $(hostname))(PORT = 1521))" \
  "    )" \
  "    (CONNECT_DATA =" \
  "      (SERVICE_NAME = ORCL)" \
  "    )" \
  "  )" >"$tnsnames_dir/tnsnames.ora"

# --- Running the program ----------------------------------------------------
# Starts keldprep.exe in a fresh working directory (where its log file lands)
# and waits for its main window. Sets run_dir, app_pid and window.
start_program() {
  run_dir=$(mktemp -d "$artifacts/run.XXXXXX")
  cp "$exe" "$run_dir/keldprep.exe"
  (cd "$run_dir" && exec wine keldprep.exe) >"$run_dir/wine-output.log" 2>&1 &
  app_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n 1) ||
    fail "the main window did not appear within 60 s"
  [[ -n "$window" ]] || fail "the main window did not appear"
  sleep 2  # let it paint
}

# Waits for the program to end; fails when it does not within the time.
wait_for_exit() {
  local what=$1 tries
  for ((tries = 0; tries < 300; tries++)); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      local status=0
      wait "$app_pid" || status=$?
      app_pid=""
      [[ $status -eq 0 ]] || fail "keldprep.exe ended with exit code $status after $what"
      if xdotool search --name "$title" >/dev/null 2>&1; then
        fail "the main window is still there after $what"
      fi
      return 0
    fi
    sleep 0.1
  done
  fail "keldprep.exe is still running 30 s after $what"
}

# The log file names of the run's first and last day: ou<ddmmyy>.log.
log_candidates() {
  local dir=$1 start_day=$2
  local end_day
  end_day=$(date +%d%m%y)
  echo "$dir/ou$end_day.log"
  if [[ "$start_day" != "$end_day" ]]; then
    echo "$dir/ou$start_day.log"
  fi
}

# --- Run 1: the picture, then "Close" ---------------------------------------
start_day=$(date +%d%m%y)
start_program
shot="$artifacts/keldprep-start.png"
rm -f "$shot"
import -window root "$shot"
[[ -s "$shot" ]] || fail "no screenshot was written to $shot"
colours=$(convert "$shot" -format %k info:)
[[ "$colours" -gt 1 ]] || fail "the screenshot $shot is blank: the window was not painted"
echo "screenshot $shot ($colours colours)"

# The start-up ran to its end: its first line and the Oracle home are logged,
# and nothing was left waiting in a box (the click below would not end it).
start_log="$run_dir/ou$start_day.log"
[[ -f "$start_log" ]] || start_log="$run_dir/ou$(date +%d%m%y).log"
grep -q 'KELDPREP.EXE is  beginning work.' "$start_log" ||
  fail "the start-up line is missing from $start_log"
grep -q 'Oracle Home is C:\\ORACLE\\ORA92' "$start_log" ||
  fail "the start-up did not find the Oracle home: $(cat "$start_log")"

# The window's X geometry is its client area (there is no window manager).
eval "$(xdotool getwindowgeometry --shell "$window")"
# shellcheck disable=SC2153  # X, Y, WIDTH come from the eval above
click_x=$((X + WIDTH - close_from_right))
click_y=$((Y + close_from_top))
echo "clicking Close at $click_x,$click_y (window ${WIDTH}x${HEIGHT} at $X,$Y)"
xdotool mousemove --sync "$click_x" "$click_y"
sleep 0.3
xdotool click 1
wait_for_exit "the click on Close"

log_file=""
while read -r candidate; do
  if [[ -f "$candidate" ]]; then
    log_file=$candidate
    last_line=$(tail -n 1 "$candidate" | tr -d '\r')
    if [[ "$last_line" == *"$closing_line" ]]; then
      break
    fi
  fi
done < <(log_candidates "$run_dir" "$start_day")
[[ -n "$log_file" ]] || fail "no log file ou<ddmmyy>.log was written in $run_dir"
last_line=$(tail -n 1 "$log_file" | tr -d '\r')
[[ "$last_line" == *"$closing_line" ]] ||
  fail "the last line of $log_file is '$last_line', not one ending with '$closing_line'"
echo "log $log_file ends with: $last_line"

# --- Run 2: the window's own close command ----------------------------------
start_day=$(date +%d%m%y)
start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
# A click into the journal view (the lower part of the window) gives the
# window the keyboard; then Alt+F4.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4))
sleep 0.3
xdotool click 1
sleep 0.3
xdotool key --clearmodifiers alt+F4
wait_for_exit "Alt+F4"
while read -r candidate; do
  if [[ -f "$candidate" ]] && grep -q "$closing_line" "$candidate"; then
    fail "closing the window with Alt+F4 wrote '$closing_line' into $candidate"
  fi
done < <(log_candidates "$run_dir" "$start_day")
echo "Alt+F4 ended the program without the closing line"

echo "PASS"
