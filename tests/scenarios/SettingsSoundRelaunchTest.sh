#!/usr/bin/env bash
# The sound switches through the real program: the player switches music and effects off in the
# level's settings panel; the next launch on the same data folder sends the sound device nothing
# but silence, until the music is switched back on. The SDL disk driver writes what the device
# is given, so the test hears the mixer's real output.
set -euo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=disk

# Plays a script in the cottage off-screen, the device's samples going to $work/NAME.raw.
play() {
    local name="$1"
    shift
    printf '%s\n' "$@" >"$work/$name.txt"
    if ! SDL_DISKAUDIOFILE="$work/$name.raw" "$velmora" --offscreen --size 360x640 --data-dir "$work/data" \
        --world cottage --pref Tutorial=1 --script "$work/$name.txt" >"$work/$name.out" 2>"$work/$name.log"; then
        if grep -q "OpenGL ES 3\|video system does not start" "$work/$name.log"; then
            echo "skipped: nothing can be drawn off-screen here: $(tail -1 "$work/$name.log")"
            exit 77
        fi
        fail "velmora failed: $(tail -5 "$work/$name.log")"
    fi
    grep -q "Audio: disk driver" "$work/$name.log" || fail "no sound device: $(grep Audio "$work/$name.log")"
}

# The loudest sample the device was given (32-bit floats).
peak() {
    python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
n = len(d) // 4
print(max([abs(v) for v in struct.unpack("<%df" % n, d[: n * 4])] or [0.0]))' "$work/$1.raw"
}
loud() { python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 0.05 else 1)' "$1"; }
silent() { python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) < 1e-6 else 1)' "$1"; }

play first 'frames 30' 'wait 3' 'tap Settings' 'tap MusicToggle' 'tap EffectsToggle' 'tap CloseSettings' 'frames 10'
loud "$(peak first)" || fail "a fresh install plays nothing: peak $(peak first)"

play second 'frames 30' 'drag-part 1' 'wait 6'
silent "$(peak second)" || fail "the relaunch is not silent: peak $(peak second)"

play third 'frames 30' 'tap Settings' 'tap MusicToggle' 'wait 6'
loud "$(peak third)" || fail "music switched back on is not heard: peak $(peak third)"
echo "ok"
