#!/usr/bin/env bash
# Draws the start-up scene's consent window and the menu's tabs off-screen and keeps the pictures:
# docs/screenshots/startup-consent.png and menu-*.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/bootstrap
tools/build default
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data/first" \
    --screenshot docs/screenshots/startup-consent.png
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data/later" --pref Tutorial=1 \
    --pref policy_terms_new=1 --script docs/screenshots/menu-tabs.txt
