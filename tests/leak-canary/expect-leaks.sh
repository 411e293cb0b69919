#!/usr/bin/env bash
# Runs the leak canary and passes only when LeakSanitizer fails it, reporting both of its leaks
# (4096 bytes from the timer's lambda, 2048 from the slot) with the canary's own frames.
set -uo pipefail
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
fail() {
  echo "leak canary: $1" >&2
  exit 1
}
[ "$status" -ne 0 ] || fail "the program that leaks on purpose exited 0: leaks go unreported"
grep -q 'ERROR: LeakSanitizer: detected memory leaks' <<<"$output" ||
  fail "exited $status without a LeakSanitizer report"
for bytes in 4096 2048; do
  grep -A12 "Direct leak of $bytes byte" <<<"$output" | grep -q 'LeakCanary.cpp' ||
    fail "the $bytes-byte leak is not reported with the canary's frames (suppressed?)"
done
echo "leak canary: LeakSanitizer failed the program for both leaks, as it should"
