#!/usr/bin/env bash
# Draws the shop's item pages off-screen while a finger holds them half way between the first and
# the second page, and keeps the picture: docs/screenshots/store-pager.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/bootstrap
tools/build default
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --pref Tutorial=1 \
    --pref policy_terms_new=1 --script docs/screenshots/store-pager.txt
