#!/usr/bin/env bash
# Runs a command with an Xvfb display of its own instead of the run's shared
# one, so that GUI tests clicking with the real mouse can run side by side
# without their windows overlapping. The display is handed on in
# KELDPREP_OWN_DISPLAY (with_provisioned_prefix.sh gives it to the prefix it
# provisions) and ended afterwards. The command's exit status is this script's.
#
# Usage: with_own_display.sh COMMAND [ARG...]
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

xvfb_pid=""
# shellcheck disable=SC2317  # called by the trap below
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The first free number from 200 on (tests/wine/prefix.sh takes 90 to 189);
# when two scripts pick the same one, the later Xvfb ends and the next is tried.
started=""
for ((n = 200; n < 300; n++)); do
  [[ -z "$started" ]] || break
  if [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; then
    continue
  fi
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if xdpyinfo -display ":$n" >/dev/null 2>&1; then
      started=":$n"
      break
    fi
    sleep 0.1
  done
  if [[ -z "$started" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
done
[[ -n "$started" ]] || {
  echo "no Xvfb display could be started" >&2
  exit 1
}

status=0
KELDPREP_OWN_DISPLAY="$started" DISPLAY="$started" "$@" </dev/null || status=$?
exit "$status"
