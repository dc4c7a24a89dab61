#!/usr/bin/env bash
# A first-time player through the command line, no preferences given: the cottage's progress is
# ignored until the tutorial world is finished, and comes back on every launch after that.
set -euo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
field() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])[sys.argv[2]]))' "$1" "$2"; }
run() {  # world, then the script's lines
    local world="$1"
    shift
    printf '%s\n' "$@" >"$work/script.txt"
    "$velmora" --headless --data-dir "$work/data" --world "$world" --script "$work/script.txt" --print-state \
        2>"$work/log.txt" || fail "velmora failed on $world: $(tail -5 "$work/log.txt")"
}
play() {  # world, then the part identifiers to drag
    local world="$1" lines=()
    shift
    for id in "$@"; do lines+=("drag-part $id"); done
    run "$world" "${lines[@]}"
}
visit() { "$velmora" --headless --data-dir "$work/data" --world "$1" --print-state 2>/dev/null; }

play cottage 1 2 >/dev/null
state="$(visit cottage)"
[ "$(field "$state" counter)" = '"0/10"' ] || fail "progress came back before the tutorial was finished: $state"
[ "$(field "$state" placed)" = "[1, 2]" ] || fail "the ignored progress is no longer saved: $state"

read -r -a ids <<<"$(python3 -c 'import json,sys; print(" ".join(map(str, json.loads(sys.argv[1])["ids"])))' "$(visit tutorial)")"
[ "${#ids[@]}" -ge 2 ] || fail "the tutorial world has too few parts"
# The guided steps: the first part, the tray scrolled to its end, the last part; then the rest.
last=$((${#ids[@]} - 1))
middle=()
for id in "${ids[@]:1:$((last - 1))}"; do middle+=("drag-part $id"); done
state="$(run tutorial "drag-part ${ids[0]}" "press 1000 160" "move 300 160 12" "release" "frames 30" \
    "drag-part ${ids[$last]}" "${middle[@]}")"
[ "$(field "$state" complete)" = "true" ] || fail "the tutorial world is not complete: $state"

play cottage 1 2 3 >/dev/null
state="$(visit cottage)"
[ "$(field "$state" placed)" = "[1, 2, 3]" ] || fail "the cottage's parts did not come back: $state"
[ "$(field "$state" counter)" = '"3/10"' ] || fail "the counter does not show the restored parts: $state"
echo "ok"
