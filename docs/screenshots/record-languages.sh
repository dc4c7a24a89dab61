#!/usr/bin/env bash
# Plays the cottage to the end off-screen in Russian and in Thai and keeps the last frame of each:
# docs/screenshots/cottage-finished-russian.png and cottage-finished-thai.png (the record banner
# shows the language's phrase in its font).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
for language in Russian Thai; do
    data="$(mktemp -d)"
    build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage --pref Tutorial=1 \
        --language "$language" --script docs/screenshots/play-cottage-finished.txt \
        --screenshot "docs/screenshots/cottage-finished-${language,,}.png"
    rm -rf "$data"
done
