#!/usr/bin/env bash
# `velmora --headless --services URL` against the local services: the start-up fetch is activated
# and kept in the data folder, and the level's events are uploaded and acknowledged before the run
# ends. A bad address is refused.
set -euo pipefail
velmora="$1"
serve="$2"
work="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

echo '{"ads_time": 120, "middle_ads": true}' >"$work/remote.json"
mkfifo "$work/started"
python3 "$serve" --port 0 --remote-config "$work/remote.json" --analytics-log "$work/received.jsonl" \
    --exit-with-parent >"$work/started" &
server=$!
read -r -t 20 line <"$work/started" || fail "the local services did not start"
url="${line#listening on }"

"$velmora" --headless --data-dir "$work/data" --world cottage --pref Tutorial=1 --services "$url/" \
    2>"$work/log.txt" || fail "velmora failed: $(tail -5 "$work/log.txt")"
grep -q "Fetch completed successfully!" "$work/log.txt" || fail "no fetch: $(grep -i fetch "$work/log.txt")"
python3 -c 'import json,sys; v=json.load(open(sys.argv[1])); sys.exit(v.get("ads_time") != 120)' \
    "$work/data/remote-config.json" || fail "the activated values were not kept: $(cat "$work/data/remote-config.json")"
grep -q '"event":"level_start"' "$work/received.jsonl" || fail "level_start was not uploaded"
[ ! -s "$work/data/analytics-outbox.jsonl" ] || fail "acknowledged events still wait: $(cat "$work/data/analytics-outbox.jsonl")"

status=0
"$velmora" --headless --data-dir "$work/bad" --world cottage --services ftp://example 2>"$work/err.txt" || status=$?
[ "$status" = 2 ] || fail "a bad --services address gave status $status"
grep -q -- "--services needs an http:// or https:// address" "$work/err.txt" || fail "unclear: $(cat "$work/err.txt")"
echo "ok"
