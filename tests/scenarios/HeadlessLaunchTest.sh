#!/usr/bin/env bash
# A player's launches through `velmora --headless` with no level named: the consent window and the
# tutorial level first, then the menu, where the coins decide whether the townhouse opens.
set -euo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# No advertisement fills in these launches: an app-open one at start would cover the consent
# window and the menu the taps are meant for.
run() {
    "$velmora" --headless --ads no-fill --print-state "$@" 2>"$work/log.txt" ||
        fail "velmora $*: $(tail -3 "$work/log.txt")"
}

echo "accept-terms" >"$work/accept.txt"
state="$(run --data-dir "$work/first" --script "$work/accept.txt")"
echo "$state" | grep -q '^{"ids":\[' || fail "accepting did not open the tutorial level: $state"
grep -q "tracking authorization: 3" "$work/log.txt" || fail "no tracking request was made"

# The consent is kept: the next launch goes straight on, to the tutorial again until it is done.
state="$(run --data-dir "$work/first")"
echo "$state" | grep -q '^{"ids":\[' || fail "a second launch did not reopen the tutorial: $state"

printf 'open-world townhouse\n' >"$work/townhouse.txt"
state="$(run --data-dir "$work/later" --pref Tutorial=1 --pref policy_terms_new=1 --script "$work/townhouse.txt")"
echo "$state" | grep -q '"scene":"Menu"' || fail "too few coins left the menu: $state"
echo "$state" | grep -q '{"iD":"townhouse","priceType":"coin","unlocked":false,"completed":false}' ||
    fail "the townhouse was unlocked without coins: $state"
grep -q "notice: Not enough coins" "$work/log.txt" || fail "no notice for too few coins"

printf 'menu-tab Shop\nmenu-tab House\n' >"$work/tabs.txt"
state="$(run --data-dir "$work/later" --script "$work/tabs.txt")"
echo "$state" | grep -q '"menu_tab":"House"' || fail "the tab chosen is not in the state: $state"

printf 'menu-tab Lobby\n' >"$work/bad.txt"
if "$velmora" --headless --data-dir "$work/later" --script "$work/bad.txt" 2>"$work/err.txt"; then
    fail "an unknown tab passed"
fi
grep -q "bad.txt:1" "$work/err.txt" || fail "unclear message: $(cat "$work/err.txt")"
# A catalogue with a problem stops the launch with its JSON path.
cp -r "$VELMORA_CONTENT_DIR" "$work/content"
python3 - "$work/content/catalogue.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["ages"][0]["levelTable"]["worlds"][1]["world"]["priceType"] = 9
json.dump(doc, open(sys.argv[1], "w"))
PY
if VELMORA_CONTENT_DIR="$work/content" "$velmora" --headless --data-dir "$work/broken" 2>"$work/err.txt"; then
    fail "a broken catalogue launched"
fi
grep -q '\$.ages\[0\].levelTable.worlds\[1\].world.priceType: 9 is not one of 0..5' "$work/err.txt" ||
    fail "unclear message: $(cat "$work/err.txt")"
echo "ok"
