#!/usr/bin/env bash
# Usage: check-layers-test.sh <python> <check-layers> <fixture tree> <real src>
# The fixture has one include that runs upwards (core -> shell), one circle inside a layer
# (overlay <-> overlay/desktop) and includes that are fine (shell -> model -> core).
set -u
python=$1 check=$2 fixture=$3 tree=$4

out=$("$python" "$check" "$fixture" 2>&1) && { echo "the fixture passed:"; echo "$out"; exit 1; }
echo "$out"
grep -qF 'src/core/Upward.h:3: core includes "shell/Top.h" from shell' <<<"$out" ||
    { echo "the upward include was not named"; exit 1; }
grep -qF 'overlay -> overlay/desktop -> overlay' <<<"$out" || { echo "the circle was not named"; exit 1; }
[ "$(wc -l <<<"$out")" -eq 2 ] || { echo "an include that is fine was refused"; exit 1; }

"$python" "$check" "$tree" || { echo "the real tree breaks its layers"; exit 1; }
