#!/usr/bin/env bash
# A world that is not on the device, played through `velmora --headless` against the local
# services on a free port: the download's bytes in the state line while the services hold it back,
# its progress rising to the whole world and the level opening, the same world opened offline in a
# later launch, the panel's cancel, and bad answers that leave nothing behind.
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

mkfifo "$work/started"
python3 "$serve" --port 0 --analytics-log "$work/received.jsonl" --exit-with-parent >"$work/started" &
server=$!
read -r -t 20 line <"$work/started" || fail "the local services did not start"
url="${line#listening on }"
model_bytes=$(wc -c <"$(dirname "$serve")/worlds/beach_hut.json")
picture_bytes=$(wc -c <"$(dirname "$serve")/worlds/beach_hut.png")
total=$((model_bytes + picture_bytes))

# play DATA SERVICES SCRIPT-TEXT: a launch to the menu that plays the script; the state line goes
# to DATA.state, the log to DATA.log.
play() {
    local data="$1" services="$2"
    printf '%b' "$3" >"$data.script"
    local args=(--headless --data-dir "$data" --ads no-fill --pref policy_terms_new=1 --pref Tutorial=1
                --script "$data.script" --print-state)
    [ -n "$services" ] && args+=(--services "$services")
    "$velmora" "${args[@]}" >"$data.state" 2>"$data.log" || fail "velmora failed: $(tail -5 "$data.log")"
}
field() { python3 -c 'import json,sys; v=json.load(open(sys.argv[1])); print(json.dumps(eval(sys.argv[2], {}, {"v": v})))' "$@"; }
worlds_files() { find "$1/worlds" -type f 2>/dev/null | sort | sed "s|$1/worlds/||" | tr '\n' ' '; }

# Held back after 300 bytes of each file: the state line shows exactly where it stands.
play "$work/held" "$url/faults/pause-300" 'open-world beach_hut\nwait-download 600\n'
[ "$(field "$work/held.state" 'v["download"]')" = \
  "{\"world\": \"beach_hut\", \"scene\": \"beach_hut\", \"bytes\": 600, \"total\": $total, \"state\": \"downloading\", \"cancelled\": false}" ] ||
    fail "held download: $(field "$work/held.state" 'v.get("download")')"
[ "$(field "$work/held.state" '"DownloadPanel" in v["panels"] and "CancelDownload" in v["buttons"]')" = true ] ||
    fail "the panel is not up: $(field "$work/held.state" '[v["panels"], v["buttons"]]')"
[ -z "$(worlds_files "$work/held")" ] || fail "an unfinished download left $(worlds_files "$work/held")"

# In pieces: the bytes rise, the whole world comes and the level opens from it.
play "$work/ok" "$url/faults/slow" 'open-world beach_hut\nwait-download 1000\nwait-download 3000\nwait-download\nframes 120\n'
grep -o 'download: [0-9]*/[0-9?]* [a-z]*' "$work/ok.log" >"$work/ok.progress"
python3 - "$work/ok.progress" "$total" <<'PY' || fail "progress: $(cat "$work/ok.progress")"
import sys
lines = [l.split() for l in open(sys.argv[1])]
got = [int(l[1].split("/")[0]) for l in lines]
assert len(got) == 3 and got == sorted(got) and got[0] >= 1000 and got[1] >= 3000, got
assert lines[-1][1] == f"{sys.argv[2]}/{sys.argv[2]}" and lines[-1][2] == "done", lines[-1]
PY
[ "$(field "$work/ok.state" 'v["scene"]')" = '"beach_hut"' ] || fail "the level did not open: $(head -c 300 "$work/ok.state")"
[ "$(field "$work/ok.state" 'len(v["ids"])')" = 4 ] || fail "not the downloaded building: $(field "$work/ok.state" 'v["ids"]')"
[ "$(worlds_files "$work/ok")" = "beach_hut.json beach_hut.png " ] || fail "kept: $(worlds_files "$work/ok")"
cmp -s "$work/ok/worlds/beach_hut.json" "$(dirname "$serve")/worlds/beach_hut.json" || fail "the model changed on the way"

# A later launch without the network opens the world from the data folder.
play "$work/ok" "" 'open-world beach_hut\nframes 120\n'
[ "$(field "$work/ok.state" 'v["scene"]')" = '"beach_hut"' ] || fail "offline: $(head -c 300 "$work/ok.state") $(grep -i error "$work/ok.log")"
[ "$(field "$work/ok.state" '"download" in v')" = false ] || fail "offline, something was downloaded again"

# Cancel: the player stays in the menu; the download goes on and the world is kept all the same.
play "$work/cancel" "$url/faults/slow" 'open-world beach_hut\nwait-download 500\ntap CancelDownload\nwait-download\nframes 30\n'
[ "$(field "$work/cancel.state" '[v["scene"], v["download"]["state"], v["download"]["cancelled"], v["panels"]]')" = \
  '["Menu", "done", true, []]' ] || fail "cancel: $(field "$work/cancel.state" 'v.get("download")')"
[ "$(worlds_files "$work/cancel")" = "beach_hut.json beach_hut.png " ] || fail "cancelled, kept: $(worlds_files "$work/cancel")"

# Bad answers: the connection notice, the menu, and nothing in the worlds folder.
for kind in status-404 status-500 cut not-json oversize; do
    play "$work/$kind" "$url/faults/$kind" 'open-world beach_hut\nwait-download\nframes 30\n'
    [ "$(field "$work/$kind.state" '[v["scene"], v["download"]["state"]]')" = '["Menu", "failed"]' ] ||
        fail "$kind: $(field "$work/$kind.state" 'v.get("download")')"
    grep -q "notice: Please check your internet connection." "$work/$kind.log" || fail "$kind: no notice"
    [ -z "$(worlds_files "$work/$kind")" ] || fail "$kind left $(worlds_files "$work/$kind")"
done

# Offline: the tap only asks for the connection.
play "$work/offline" "" 'open-world beach_hut\nwait-download\n'
grep -q "notice: Please check your internet connection." "$work/offline.log" || fail "offline: no notice"
[ "$(field "$work/offline.state" '"download" in v')" = false ] || fail "offline, a download started"
echo "ok"
