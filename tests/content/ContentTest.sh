#!/usr/bin/env bash
# The authored content as a maintainer checks it: the building files are what the building tool
# writes, and every model, shipped or downloadable, passes `velmora --check-building`.
set -euo pipefail
velmora="$1"
root="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$root/tools/content/make_buildings.py" --check || fail "the building files are not what the tool writes"

count=0
for model in "$root"/content/buildings/*.json "$root"/tools/services/worlds/*.json; do
    out="$("$velmora" --check-building "$model" 2>&1)" || fail "$model has problems: $out"
    count=$((count + 1))
done
[ "$count" -ge 15 ] || fail "only $count building models"

# A broken model names its file and the JSON path of the problem.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$root/content/buildings/cottage.json" "$work/bad.json" <<'PY'
import json, sys
model = json.load(open(sys.argv[1]))
model["sections"][0]["parts"][1]["id"]["targets"] = [999]
json.dump(model, open(sys.argv[2], "w"))
PY
if out="$("$velmora" --check-building "$work/bad.json" 2>&1)"; then fail "a target naming no part passed"; fi
[[ "$out" == *"bad.json"*'$.sections[0].parts[1].id.targets[0]'* ]] || fail "unclear message: $out"
echo "ok: $count models"
