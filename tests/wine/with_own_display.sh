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

# Xvfb picks the first free display number itself and reports it through the
# descriptor given with -displayfd, so scripts started together never race for
# one number.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
started=""
for ((tries = 0; tries < 100; tries++)); do
  kill -0 "$xvfb_pid" 2>/dev/null || break
  number=$(tr -d '[:space:]' <"$number_file")
  if [[ -n "$number" ]] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
    started=":$number"
    break
  fi
  sleep 0.1
done
rm -f "$number_file"
[[ -n "$started" ]] || {
  echo "no Xvfb display could be started" >&2
  exit 1
}

status=0
KELDPREP_OWN_DISPLAY="$started" DISPLAY="$started" "$@" </dev/null || status=$?
exit "$status"
