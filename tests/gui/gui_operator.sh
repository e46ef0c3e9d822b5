# shellcheck shell=bash
# What the operator does in keldprep.exe's window, sourced by the GUI tests
# that drive it: reading controls back (window_probe), clicking them with the
# real mouse, choosing the backup directory through the real "..." dialog and
# typing the password; and the journal read back from the day's log files.
# The caller sets window_probe (the probe's full path) and program_dir (the
# folder keldprep.exe runs in, where its log files land) and defines fail().

# shellcheck disable=SC2154  # window_probe is the caller's
probe() {
  wine "$window_probe" "$@" 2>/dev/null | tr -d '\r'
}

# Moves the real mouse into the middle of a control and clicks it.
click_control() {
  local control=$1 x y width height
  read -r x y width height < <(probe rect "$control") || fail "no control $control"
  xdotool mousemove --sync $((x + width / 2)) $((y + height / 2))
  xdotool click 1
}

# Chooses the backup directory through the "..." dialog: a file name typed
# into the dialog's file name field (which has the focus), then Enter; only
# its folder is used, in upper case, which the directory field must show
# afterwards ($2). The folder is empty, so the dialog (told to prompt before a
# new file) asks whether to create the file: Enter, "Yes".
choose_backup_directory() {
  local typed=$1 shown=$2
  click_control 'button:...'
  timeout 30 xdotool search --sync --onlyvisible --name '^Open$' >/dev/null ||
    fail "the file dialog did not open"
  xdotool type --delay 30 "$typed"
  xdotool key Return
  # On a busy machine a key can arrive before the question has the focus: as an
  # operator would, press Enter again while the dialog stays without its question.
  local answered="" pressed=$SECONDS deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    # A search can miss a window while another one is being destroyed (the
    # question closing): the dialog has gone only when a second look agrees.
    if ! xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then
      sleep 0.5
      xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || break
    fi
    # Wine titles that question "Error".
    if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then
      if ((SECONDS - pressed >= 1)) || [[ -z "$answered" ]]; then
        sleep 0.3
        xdotool key Return
        answered=yes
        pressed=$SECONDS
      fi
    elif ((SECONDS - pressed >= 3)); then
      xdotool key Return
      pressed=$SECONDS
    fi
    sleep 0.1
  done
  [[ -n "$answered" ]] || fail "the dialog did not ask before the new file"
  xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 && fail "the file dialog stays open"
  probe idle || fail "the window does not serve messages after the dialog"
  [[ $(probe text directory) == "$shown" ]] ||
    fail "the directory field shows '$(probe text directory)' after the dialog"
  probe enabled 'button:Begin' || fail '"Begin" is not enabled after the directory was chosen'
}

# Types the password into the real field, after deleting what it holds.
type_password() {
  local i
  click_control password
  xdotool key End
  for ((i = 0; i < 32; i++)); do xdotool key BackSpace; done
  xdotool type --delay 30 "$1"
}

# The log files of the run in date order, as they are on disk.
# shellcheck disable=SC2154  # program_dir is the caller's
log_bytes() {
  local files=()
  mapfile -t files < <(cd "$program_dir" && ls -tr ou*.log 2>/dev/null)
  [[ ${#files[@]} -gt 0 ]] || return 0
  (cd "$program_dir" && cat "${files[@]}")
}

# Their lines, line ends dropped, each entry's time stamp replaced by <stamp>.
log_lines() {
  log_bytes | tr -d '\r' |
    sed -E 's#^[0-9]{2}/[0-9]{2}/[0-9]{4} [ 0-9][0-9]:[0-9]{2}:[0-9]{2}  #<stamp>#'
}

# The journal as the view shows it: stamps turned into the view's two
# leading spaces.
journal_from_log() {
  log_lines | sed 's#^<stamp>  #  #'
}
