#!/usr/bin/env bash
# Draws the end of a level off-screen (no display needed) and keeps the pictures:
# docs/screenshots/reward-panel.png (the cottage finished), and challenge-count-in.png,
# challenge-countdown.png and challenge-time-out.png (the cottage as a 12-second challenge, from a
# copy of the content folder whose catalogue adds that world).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
data="$(mktemp -d)"
content="$(mktemp -d)"
trap 'rm -rf "$data" "$content"' EXIT
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage --pref Tutorial=1 \
    --script docs/screenshots/level-end-reward.txt --print-state

cp -r content/. "$content"
python3 - "$content/catalogue.json" <<'PY'
import json, sys
path = sys.argv[1]
catalogue = json.load(open(path))
challenge = dict(next(w for w in catalogue["worlds"] if w["iD"] == "cottage"))
challenge.update({"iD": "cottage-challenge", "levelType": 1, "minute": 0, "seconds": 12,
                  "indexLevel": len(catalogue["worlds"]), "levelString": str(len(catalogue["worlds"]))})
catalogue["worlds"].append(challenge)
json.dump(catalogue, open(path, "w"), indent=1)
PY
rm -rf "$data" && mkdir -p "$data"
VELMORA_CONTENT_DIR="$content" build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" \
    --world cottage-challenge --pref Tutorial=1 \
    --script docs/screenshots/level-end-challenge.txt --print-state
