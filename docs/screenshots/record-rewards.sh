#!/usr/bin/env bash
# Takes the pictures of the menu's reward panels off-screen: docs/screenshots/rewards-daily-calendar.png
# (the five-day calendar with today's day claimable, the gift packs, the shop, the wheel and the timed
# reward) and rewards-wheel-mid-turn.png (the prize wheel part-way through a spin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/build default
VELMORA_PICTURES_DIR="$PWD/docs/screenshots" VELMORA_CONTENT_DIR="$PWD/content" \
    build/default/tests/velmora_app_tests --gtest_filter='RewardPanelsScreenTest.*'
