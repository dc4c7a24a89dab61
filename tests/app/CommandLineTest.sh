#!/usr/bin/env bash
# The velmora command line as a player or maintainer meets it: --help names every option, and
# --headless alone starts the game as a player's launch does.
#   CommandLineTest.sh VELMORA
set -uo pipefail
velmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

options=(--window --offscreen --headless --size --screenshot --data-dir --world --building --script
    --print-state --pref --fixed-dt --frames --ads --ad-seconds --store --clock --zone --seed --check-building --render-pictures --contact-sheet --help)
"$velmora" --help >"$work/help.txt" 2>&1 || fail "--help exited non-zero"
for option in "${options[@]}"; do
    grep -q -- "^  ${option}[ ,]" "$work/help.txt" || fail "--help does not describe $option"
done
# A bad option shows the same text.
"$velmora" --no-such-option >/dev/null 2>"$work/bad.txt" && fail "an unknown option passed"
grep -q -- "--window" "$work/bad.txt" || fail "a bad option's usage leaves out the window options"

# The local services' modes: each known one plays, a wrong one is refused with exit code 2.
for good in "--ads fill" "--ads no-fill" "--ads offline" "--ad-seconds 0.5" "--store ok" "--store offline" \
    "--store error" "--clock 2026-12-31T23:59:00" "--clock 2028-02-29T00:00:00" "--zone Europe/Berlin" \
    "--zone UTC" "--seed 0" "--seed 18446744"; do
    # shellcheck disable=SC2086 # the option and its value are two words
    "$velmora" --headless --data-dir "$work/modes" --frames 1 $good >/dev/null 2>&1 || fail "'$good' did not play"
done
for bad in "--ads" "--ads sometimes" "--ad-seconds 0" "--ad-seconds -3" "--ad-seconds x" "--store" "--store free" \
    "--clock" "--clock 2026-12-31" "--clock 2027-02-29T10:00:00" "--clock 2026-12-31T24:00:00" \
    "--zone Mars/Olympus" "--zone ../../etc/passwd" "--zone" "--seed -1" "--seed x"; do
    # shellcheck disable=SC2086
    "$velmora" --headless --data-dir "$work/modes" $bad >/dev/null 2>&1
    [ $? = 2 ] || fail "'$bad' was not refused as a bad option"
done

# The script line that moves the wall clock: each unit plays, a duration without its "+" is refused.
printf 'clock +90s\nclock +45m\nclock +25h\nclock +3d\nframes 2\n' >"$work/clock.txt"
"$velmora" --headless --data-dir "$work/clock" --world cottage --clock 2026-12-31T23:59:00 --zone Europe/Berlin \
    --script "$work/clock.txt" >/dev/null 2>"$work/clock.log" || fail "the clock lines did not play: $(tail -3 "$work/clock.log")"
printf 'clock 3d\n' >"$work/badclock.txt"
"$velmora" --headless --data-dir "$work/clock" --world cottage --script "$work/badclock.txt" >/dev/null 2>&1
[ $? = 2 ] || fail "'clock 3d' was not refused"

# --headless alone: the launch. A first launch waits at the consent window; a player who has
# accepted it and finished the tutorial lands in the menu, on the 'MyWorld' tab.
"$velmora" --headless --data-dir "$work/alone" >"$work/alone.txt" 2>"$work/log.txt" ||
    fail "--headless alone failed: $(tail -3 "$work/log.txt")"
[ -s "$work/alone.txt" ] && fail "--headless alone printed '$(cat "$work/alone.txt")' without --print-state"
# (No advertisement fills there: an app-open one would cover the window at start.)
"$velmora" --headless --data-dir "$work/first" --ads no-fill --print-state >"$work/first.txt" 2>/dev/null ||
    fail "--headless --print-state failed"
[[ "$(cat "$work/first.txt")" == '{"scene":"Loading",'*'"buttons":["Accept"]'* ]] || fail "a first launch printed '$(cat "$work/first.txt")'"
"$velmora" --headless --data-dir "$work/later" --pref Tutorial=1 --pref policy_terms_new=1 --print-state \
    >"$work/later.txt" 2>/dev/null || fail "a later launch failed"
grep -q '^{"scene":"Menu","menu_tab":"MyWorld","worlds":\[{"iD":"cottage"' "$work/later.txt" ||
    fail "a later launch printed '$(cat "$work/later.txt")'"
# --world still opens a world directly.
"$velmora" --headless --data-dir "$work/named" --world cottage --print-state >"$work/named.txt" 2>/dev/null ||
    fail "--headless --world cottage failed"
grep -q '^{"ids":\[[0-9]' "$work/named.txt" || fail "no state line for the cottage: $(cat "$work/named.txt")"

# The contact sheet of every world finished: a picture, the coming-soon card named as left out.
"$velmora" --contact-sheet "$work/sheet.png" >"$work/sheet.txt" 2>&1 || fail "--contact-sheet failed: $(cat "$work/sheet.txt")"
[ "$(head -c 4 "$work/sheet.png" | tail -c 3)" = "PNG" ] || fail "--contact-sheet wrote no PNG"
grep -q "no finished picture, left out" "$work/sheet.txt" || fail "--contact-sheet named no card left out"

[ "$failures" = 0 ] || exit 1
echo "ok"
