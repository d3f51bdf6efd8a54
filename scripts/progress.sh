#!/usr/bin/env bash
# Runs a build step quietly: on a terminal one status line follows ninja's
# "[n/m]" progress, and one line sums the step up. A failing step prints its
# whole output, so a CI log shows why it failed.
# Usage: scripts/progress.sh [-q|-n] LABEL COMMAND [ARGS...]
#   -q: no summary line; -n: none when nothing had to be built.
set -u
quiet=0 quiet_if_none=0
[[ ${1:-} == -q ]] && { quiet=1; shift; }
[[ ${1:-} == -n ]] && { quiet_if_none=1; shift; }
label=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$SECONDS
tty=0
[[ -t 2 ]] && tty=1
set -o pipefail
"$@" 2>&1 | tee "$log" | while IFS= read -r line; do
  [[ $tty == 1 && $line =~ ^\[([0-9]+)/([0-9]+)\] ]] &&
    printf '\r\033[K%s: step %s of %s' "$label" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
done
rc=${PIPESTATUS[0]}
[[ $tty == 1 ]] && printf '\r\033[K' >&2
if [[ $rc != 0 ]]; then
  cat "$log"
  echo "$label: FAILED (exit $rc)"
  exit "$rc"
fi
[[ $quiet == 1 ]] && exit 0
# "[0/n]" is ninja checking its globs, not a step.
steps=$(grep -cE '^\[[1-9][0-9]*/[0-9]+\]' "$log")
if [[ $steps == 0 ]]; then
  [[ $quiet_if_none == 1 ]] || echo "$label: up to date"
else
  echo "$label: $steps steps, $((SECONDS - start)) s"
fi
