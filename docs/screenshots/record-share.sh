#!/usr/bin/env bash
# Draws the share screen off-screen (no display needed) and keeps the pictures:
# docs/screenshots/share-offer.png (the screen with the building's pictures before and after) and
# share-screen.png (its photograph of the finished cottage with the share buttons). The cottage is
# finished once before (the share screen is offered from the second completion on) and lit.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage --pref Tutorial=1 \
    --pref FirstTimeShare=1 --pref light_it_upcottage=1 --script docs/screenshots/play-share.txt
