#!/usr/bin/env bash
# Runs a command and passes when it exits with CODE and its output (standard
# output and error together) holds a line matching PATTERN (an extended
# regular expression, as grep -E reads it). CTest's command tests use it, so
# that a case checks the exit code as well as the message.
#
#   scripts/expect-exit.sh CODE PATTERN COMMAND [ARGUMENT...]
#
# Exits 0 when both hold, 1 otherwise (saying which did not), 2 on bad usage.
set -uo pipefail
if (($# < 3)) || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
code="$1"
pattern="$2"
shift 2
out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
if ((status != code)); then
  echo "expect-exit.sh: exit code $status, expected $code (the output is above)"
  exit 1
fi
if ! grep -E -q -e "$pattern" <<<"$out"; then
  echo "expect-exit.sh: exit code $status as expected, but no line of the output above matches: $pattern"
  exit 1
fi
