#!/usr/bin/env bash
# start: makes the test prefix once (when missing) and keeps a wineserver alive
# for the run, so services live and each process starts fast.
# stop: ends that wineserver.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"

case "${1:-}" in
  start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      mkdir -p "$(dirname "$WINEPREFIX")"
      wineboot -i </dev/null >/dev/null 2>&1
      wineserver -w
    fi
    wineserver -p </dev/null >/dev/null 2>&1
    # Wine's own services start with the first program and live as long as
    # the server; start them here, away from the output pipes of the tests,
    # which they would otherwise hold open.
    wine wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    wineserver -k || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
