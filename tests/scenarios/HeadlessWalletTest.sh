#!/usr/bin/env bash
# The wallet, the notices and taps by name through `velmora --headless`: the state line's fields,
# the same run twice giving the same state, and a tap on an unknown name that the run goes past.
set -euo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
field() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])[sys.argv[2]]))' "$1" "$2"; }

script="$work/wallet.txt"
cat >"$script" <<'LINES'
reward coin 7
reward diamond 3
wait 2
notice Not enough coins
frames 10
tap Nothing-called-this
tap Zoom
frames 30
LINES

run() {
    "$velmora" --headless --data-dir "$work/$1" --world cottage --pref Tutorial=1 --pref RemoveAds=1 \
        --script "$script" --print-state 2>"$work/$1.log"
}
first="$(run one)" || fail "velmora failed: $(tail -5 "$work/one.log")"
second="$(run two)" || fail "velmora failed: $(tail -5 "$work/two.log")"
[ "$first" = "$second" ] || fail "two runs differ: $first / $second"

[ "$(field "$first" wallet)" = '{"coin": 7, "diamond": 3, "tip": 3, "time": 3}' ] || fail "wallet: $first"
[ "$(field "$first" panels)" = '["Toast"]' ] || fail "panels: $first"
[ "$(field "$first" ads_removed)" = 'true' ] || fail "ads_removed: $first"
[ "$(field "$first" language)" = '""' ] || fail "language: $first"
[ "$(field "$first" scene)" = '"Cottage"' ] || fail "scene: $first"
# The zoom slides the top bar and the tray off the screen: nothing is left to tap.
[ "$(field "$first" buttons)" = '[]' ] || fail "buttons: $first"
echo "$first" | grep -q '^{"ids":\[1,2,3,4,5,6,7,8,9,10\],"placed":\[\],"counter":"0/10","tab":1,' ||
    fail "the earlier fields changed: $first"
grep -q "tap Nothing-called-this: nothing shown and enabled is called that; tappable: Hint, Settings, Restart, Zoom, Back" \
    "$work/one.log" || fail "no list of tappable names: $(cat "$work/one.log")"

echo "tap" >"$work/bad.txt"
if "$velmora" --headless --data-dir "$work/bad" --world cottage --script "$work/bad.txt" 2>"$work/err.txt"; then
    fail "a tap without a name passed"
fi
grep -q "bad.txt:1: tap: expected tap NAME" "$work/err.txt" || fail "unclear message: $(cat "$work/err.txt")"
echo ok
