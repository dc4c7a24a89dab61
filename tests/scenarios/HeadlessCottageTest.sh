#!/usr/bin/env bash
# Plays every part of the cottage through `velmora --headless --script` and checks what a player's
# device keeps: the save file read back by velmora-save, and the analytics lines.
set -euo pipefail
velmora="$1"
save_tool="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The part identifiers, in discovery order, from a run without a script.
state="$("$velmora" --headless --data-dir "$work/probe" --world cottage --pref Tutorial=1 --print-state 2>/dev/null)"
ids="$(python3 -c 'import json,sys; print(" ".join(map(str, json.loads(sys.argv[1])["ids"])))' "$state")"
[ -n "$ids" ] || fail "no part identifiers in: $state"

script="$work/cottage.txt"
echo "# place every part of the cottage" >"$script"
for id in $ids; do echo "drag-part $id" >>"$script"; done

state="$("$velmora" --headless --data-dir "$work/data" --world cottage --pref Tutorial=1 --script "$script" \
    --print-state 2>"$work/log.txt")" || fail "velmora failed: $(tail -5 "$work/log.txt")"
echo "$state" | grep -q '"complete":true' || fail "the cottage is not complete: $state"

expected="[$(echo $ids | tr ' ' ',')]"
dumped="$("$save_tool" dump "$work/data/cottage.dat")"
[ "$dumped" = "$expected" ] || fail "save file holds $dumped, expected $expected"

analytics="$work/data/analytics.jsonl"
count() { grep -c "\"event\":\"$1\"" "$analytics" || true; }
[ "$(count level_start)" = 1 ] || fail "expected one level_start in $(cat "$analytics")"
[ "$(count step_complete)" = 1 ] || fail "expected one step_complete (one tab) in $(cat "$analytics")"
[ "$(count level_complete)" = 1 ] || fail "expected one level_complete in $(cat "$analytics")"

# Bad input ends with a message and a non-zero exit.
if "$velmora" --headless --data-dir "$work/bad" --world no-such-world 2>"$work/err.txt"; then fail "a missing world passed"; fi
grep -q "no world 'no-such-world'" "$work/err.txt" || fail "unclear message: $(cat "$work/err.txt")"
echo "jump 1 2" >"$work/bad.txt"
if "$velmora" --headless --data-dir "$work/bad" --world cottage --script "$work/bad.txt" 2>"$work/err.txt"; then
    fail "a bad script passed"
fi
grep -q "bad.txt:1" "$work/err.txt" || fail "unclear message: $(cat "$work/err.txt")"
echo '{"sections": 3}' >"$work/broken.json"
if "$velmora" --headless --data-dir "$work/bad" --building "$work/broken.json" 2>"$work/err.txt"; then
    fail "a broken model passed"
fi
grep -q "broken.json" "$work/err.txt" || fail "unclear message: $(cat "$work/err.txt")"
# Without a level named, --print-state tells where the launch stopped: the consent window. No
# advertisement fills, so that no app-open one covers the window at start.
launch="$("$velmora" --headless --data-dir "$work/launch" --ads no-fill --print-state 2>/dev/null)" ||
    fail "the launch failed"
[[ "$launch" == '{"scene":"Loading",'*'"buttons":["Accept"]'* ]] || fail "a first launch printed $launch"
echo "ok"
