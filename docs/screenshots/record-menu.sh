#!/usr/bin/env bash
# Draws the start-up scene's consent window and the menu's tabs off-screen and keeps the pictures:
# docs/screenshots/startup-consent.png, menu-*.png and big-map.png, and the sheet of every world
# finished, worlds-finished.png.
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
# every price kind, the tutorial's hand on the Journey tab and the sticky age header
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data/prices" --pref Tutorial=1 \
    --pref policy_terms_new=1 --pref cottage=1 --pref harbour_house=1 --pref townhouseFirst_Time=1 \
    --script docs/screenshots/menu-prices.txt
# the big map built in part, in its level and on the Journey page
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data/journey" --pref Tutorial=1 \
    --pref policy_terms_new=1 --script docs/screenshots/menu-journey.txt
# every age's header in sight (the first age folded up): menu-ages.png
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data/ages" --pref Tutorial=1 \
    --pref policy_terms_new=1 --pref cottage=1 --pref harbour_house=1 --script docs/screenshots/menu-ages.txt
# every catalogue world's finished picture with its name on one sheet: worlds-finished.png
build/default/app/velmora --contact-sheet docs/screenshots/worlds-finished.png
