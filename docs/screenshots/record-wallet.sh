#!/usr/bin/env bash
# Draws the toast and a burst of coins in flight off-screen (no display needed) and keeps the
# pictures: docs/screenshots/toast.png and coin-burst.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage --pref Tutorial=1 \
    --script docs/screenshots/wallet-notices.txt --print-state
