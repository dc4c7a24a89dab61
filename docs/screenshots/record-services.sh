#!/usr/bin/env bash
# Takes the pictures of the local store, the house advertisements and a world's download off-screen:
# docs/screenshots/services-banner.png, services-store-sheet.png, services-house-ad.png and
# download-panel.png (against the local services, which hold the download back halfway).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
for script in services services-ad; do
    data="$(mktemp -d)"
    build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage \
        --script "docs/screenshots/$script.txt"
    rm -rf "$data"
done

# The download panel mid-download: the local services send the first 2000 bytes of the building's
# model and then hold the rest back, so the picture shows the bar where those bytes put it.
work="$(mktemp -d)"
mkfifo "$work/started"
python3 tools/services/serve.py --port 0 --analytics-log "$work/received.jsonl" --exit-with-parent \
    >"$work/started" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r line <"$work/started"
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$work/data" --ads no-fill \
    --pref policy_terms_new=1 --pref Tutorial=1 --services "${line#listening on }/faults/pause-2000" \
    --script docs/screenshots/download-panel.txt
