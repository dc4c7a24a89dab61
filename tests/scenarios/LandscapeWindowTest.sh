#!/usr/bin/env bash
# The game drawn off-screen in a landscape window: a part is played onto the building, and the
# picture at the end is the whole window, the portrait play area between its bars.
set -euo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'drag-part 1\nframes 10\n' >"$work/script.txt"
# The GL driver keeps allocations it never frees once the program unloads it at exit; under the
# sanitizers this one run skips the leak check (the in-process window tests keep it).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if ! state="$("$velmora" --offscreen --size 1280x720 --data-dir "$work/data" --world cottage --pref Tutorial=1 \
    --script "$work/script.txt" --screenshot "$work/end.png" --print-state 2>"$work/log.txt")"; then
    if grep -q "OpenGL ES 3\|video system does not start" "$work/log.txt"; then
        echo "skipped: nothing can be drawn off-screen here: $(tail -1 "$work/log.txt")"
        exit 77
    fi
    fail "velmora failed: $(tail -5 "$work/log.txt")"
fi
echo "$state" | grep -q '"placed":\[1\]' || fail "the floor was not placed in landscape: $state"
# The PNG header's size: the window's, not the play area's.
size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/end.png")"
[ "$size" = "1280x720" ] || fail "the picture is $size, expected the window's 1280x720"
echo "ok"
