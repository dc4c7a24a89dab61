#!/usr/bin/env bash
# Draws the menu's shop off-screen during a sale and keeps docs/screenshots/menu-shop-sale.png: the
# local services serve the remote values "is_sale" = true and "percent_combo_sale" = 50, and the
# game fetches them at start, as from the real remote configuration.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
tools/bootstrap
tools/build default
work="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
echo '{"is_sale": true, "percent_combo_sale": 50}' >"$work/remote.json"
mkfifo "$work/started"
python3 tools/services/serve.py --port 0 --remote-config "$work/remote.json" \
    --analytics-log "$work/received.jsonl" --exit-with-parent >"$work/started" &
server=$!
read -r -t 20 line <"$work/started"
# Money is written the en-US way ("13.98" before the store's "$").
LANG=en_US.UTF-8 build/default/app/velmora --offscreen --size 720x1280 --data-dir "$work/data" \
    --pref Tutorial=1 --pref policy_terms_new=1 --services "${line#listening on }" \
    --script docs/screenshots/menu-shop-sale.txt
