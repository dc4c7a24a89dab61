#!/usr/bin/env bash
# A first-time player through the command line, no preferences given: the cottage's progress is
# ignored until the tutorial world is finished, and comes back on every launch after that.
set -euo pipefail
velmora="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
field() { python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])[sys.argv[2]]))' "$1" "$2"; }
play() {  # world, then the part identifiers to drag
    local world="$1"
    shift
    : >"$work/script.txt"
    for id in "$@"; do echo "drag-part $id" >>"$work/script.txt"; done
    "$velmora" --headless --data-dir "$work/data" --world "$world" --script "$work/script.txt" --print-state \
        2>"$work/log.txt" || fail "velmora failed on $world: $(tail -5 "$work/log.txt")"
}
visit() { "$velmora" --headless --data-dir "$work/data" --world "$1" --print-state 2>/dev/null; }

play cottage 1 2 >/dev/null
state="$(visit cottage)"
[ "$(field "$state" counter)" = '"0/10"' ] || fail "progress came back before the tutorial was finished: $state"
[ "$(field "$state" placed)" = "[1, 2]" ] || fail "the ignored progress is no longer saved: $state"

ids="$(python3 -c 'import json,sys; print(" ".join(map(str, json.loads(sys.argv[1])["ids"])))' "$(visit tutorial)")"
[ -n "$ids" ] || fail "the tutorial world has no parts"
# shellcheck disable=SC2086
state="$(play tutorial $ids)"
[ "$(field "$state" complete)" = "true" ] || fail "the tutorial world is not complete: $state"

play cottage 1 2 3 >/dev/null
state="$(visit cottage)"
[ "$(field "$state" placed)" = "[1, 2, 3]" ] || fail "the cottage's parts did not come back: $state"
[ "$(field "$state" counter)" = '"3/10"' ] || fail "the counter does not show the restored parts: $state"
echo "ok"
