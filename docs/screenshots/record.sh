#!/usr/bin/env bash
# Plays the cottage to completion in the game's real window on a virtual X display (xvfb-run) and
# keeps its pictures: docs/screenshots/cottage-before.png, -during.png and -after.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/bootstrap
tools/build default
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24 -nolisten tcp" \
    build/default/app/velmora --window --size 540x960 --data-dir "$data" --world cottage --pref Tutorial=1 \
    --script docs/screenshots/play-cottage.txt --print-state
