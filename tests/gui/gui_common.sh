# What the GUI tests share, sourced by each: the tools that drive the screen,
# the run's display, and ending the program a test started (its pid in
# app_pid) however the test ends. The caller defines fail() and sets
# artifacts before it calls these.

gui_require_tools() {
  local tool
  for tool in xdotool import convert wine; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

# The folder for screenshots and outputs, as a full path.
gui_prepare_artifacts() {
  mkdir -p "$artifacts"
  artifacts=$(realpath "$artifacts")
}

# The wine prefix fixture started the display together with the wineserver and
# wrote its name beside the prefix.
gui_use_run_display() {
  local display_file="$WINEPREFIX.display"
  [[ -f "$display_file" ]] || fail "no display recorded in $display_file (is the wine fixture running?)"
  DISPLAY=$(cat "$display_file")
  export DISPLAY
}

app_pid=""
gui_end_program() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
}
trap gui_end_program EXIT
