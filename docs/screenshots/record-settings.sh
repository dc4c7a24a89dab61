#!/usr/bin/env bash
# Draws the level's settings panel off-screen (no display needed) and keeps the picture:
# docs/screenshots/settings-panel.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage --pref Tutorial=1 \
    --script docs/screenshots/play-settings.txt --print-state
