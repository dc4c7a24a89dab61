#!/usr/bin/env bash
# Takes the pictures of the local store and the house advertisements off-screen:
# docs/screenshots/services-banner.png, services-store-sheet.png and services-house-ad.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
for script in services services-ad; do
    data="$(mktemp -d)"
    build/default/app/velmora --offscreen --size 720x1280 --data-dir "$data" --world cottage \
        --script "docs/screenshots/$script.txt"
    rm -rf "$data"
done
