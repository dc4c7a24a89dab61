#!/usr/bin/env bash
# The local store and the house advertisements through the command line, played with taps on
# their panels' buttons: a video watched to its end pays and one closed early does not; without fill no
# advertisement comes up; "Buy" on the store's sheet removes the banner for good, "Cancel" changes
# nothing.
#   HeadlessAdsAndStoreTest.sh VELMORA
set -uo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
run() {  # name, script text, further options
    local name="$1" text="$2"
    shift 2
    printf '%b' "$text" >"$work/$name.txt"
    "$velmora" --headless --data-dir "$work/$name" --world cottage --script "$work/$name.txt" "$@" \
        >"$work/$name.out" 2>"$work/$name.log" || fail "$name: velmora failed: $(tail -3 "$work/$name.log")"
}

run watched "wait 1\nwatch-video hint\nwait 3\ntap Close\nwait 0.5\n" --ad-seconds 2
grep -q "video reward: hint" "$work/watched.log" || fail "a video watched to its end did not pay"
grep -q '"ad_unit":"9104d2b14fb62b51"' "$work/watched/attribution.jsonl" || fail "no revenue for the video"

run early "wait 1\nwatch-video hint\nwait 1\ntap Close\nwait 0.5\n" --ad-seconds 5
grep -q "video without reward: hint" "$work/early.log" || fail "a video closed early was not a cancel"
grep -q "video reward: hint" "$work/early.log" && fail "a video closed early paid"

run nofill "wait 1\nwatch-video hint\nwait 1\n" --ads no-fill
grep -q "result : not_available" "$work/nofill.log" || fail "without fill the flow did not stop at once"
grep -q "Rewarded ad failed to load with error code: NoFill" "$work/nofill.log" || fail "no failed load logged"

run cancel "wait 1\nbuy velmora.noads\nwait 0.5\ntap Cancel\nwait 0.5\n"
grep -q "purchase: velmora.noads failed: Unknown" "$work/cancel.log" || fail "Cancel did not fail the purchase"

run bought "wait 1\nbuy velmora.noads\nwait 0.5\ntap Buy\nwait 0.5\n" --print-state
grep -q "purchase: velmora.noads bought" "$work/bought.log" || fail "Buy did not buy"
grep -q '"ads_removed":true' "$work/bought.out" || fail "the state line does not show the ads removed"
# The next start over the same data: no banner is made.
cp -r "$work/bought" "$work/again"
printf 'wait 2\n' >"$work/again.txt"
"$velmora" --headless --data-dir "$work/again" --world cottage --script "$work/again.txt" >/dev/null \
    2>"$work/again.log" || fail "the next start failed"
grep -q "Banner ad loaded" "$work/again.log" && fail "a banner came back after the purchase"
grep -q "Banner ad loaded" "$work/cancel.log" || fail "the banner is missing where nothing was bought"

[ "$failures" = 0 ] || exit 1
echo "ok"
