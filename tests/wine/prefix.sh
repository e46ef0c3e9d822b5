#!/usr/bin/env bash
# start: gives the run a display of its own (Xvfb), makes the test prefix once
# (when missing) and keeps a wineserver alive for the run, so that services
# live, each process starts fast and every window lands on that display.
# The display's name is left in "$WINEPREFIX.display" for the GUI tests.
# stop: ends that wineserver and the display.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"

display_file="$WINEPREFIX.display"
xvfb_pid_file="$WINEPREFIX.xvfb-pid"

start_display() {
  local n tries pid
  for ((n = 90; n < 190; n++)); do
    if [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; then
      continue
    fi
    # Detached from the caller's output pipes, which it would hold open.
    setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    pid=$!
    for ((tries = 0; tries < 100; tries++)); do
      kill -0 "$pid" 2>/dev/null || break  # lost the number: try the next one
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        echo "$pid" >"$xvfb_pid_file"
        echo ":$n" >"$display_file"
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "no Xvfb display could be started" >&2
  exit 1
}

stop_display() {
  if [[ -f "$xvfb_pid_file" ]]; then
    kill "$(cat "$xvfb_pid_file")" 2>/dev/null || true
  fi
  rm -f "$xvfb_pid_file" "$display_file"
}

case "${1:-}" in
  start)
    stop_display
    start_display
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
      mkdir -p "$(dirname "$WINEPREFIX")"
      wineboot -i </dev/null >/dev/null 2>&1
      wineserver -w
    fi
    wineserver -p </dev/null >/dev/null 2>&1
    # Wine's own services and desktop start with the first program and live as
    # long as the server; start them here, away from the output pipes of the
    # tests, which they would otherwise hold open.
    wine wineboot </dev/null >/dev/null 2>&1
    echo "prefix $WINEPREFIX on display $DISPLAY"
    ;;
  stop)
    wineserver -k || true
    stop_display
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
