#!/usr/bin/env bash
# The authored content as a maintainer checks it: the building files are what the building tool
# writes, every model, shipped or downloadable, passes `velmora --check-building`, and the
# downloadable ones play from their files.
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

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A downloaded world arrives as its model file: each plays to its end opened directly, its parts
# dragged in file order.
for model in "$root"/tools/services/worlds/*.json; do
    name="$(basename "$model" .json)"
    python3 -c 'import json,sys
m = json.load(open(sys.argv[1]))
print("\n".join("drag-part %d" % p["id"]["iD"] for s in m["sections"] for p in s["parts"]))' "$model" >"$work/$name.txt"
    state="$("$velmora" --headless --data-dir "$work/$name" --building "$model" --pref Tutorial=1 \
        --script "$work/$name.txt" --print-state 2>"$work/$name.log")" || fail "$name did not play: $(tail -5 "$work/$name.log")"
    [[ "$state" == *'"complete":true'* ]] || fail "$name is not complete: $state"
done

# A broken model names its file and the JSON path of the problem.
python3 - "$root/content/buildings/cottage.json" "$work/bad.json" <<'PY'
import json, sys
model = json.load(open(sys.argv[1]))
model["sections"][0]["parts"][1]["id"]["targets"] = [999]
json.dump(model, open(sys.argv[2], "w"))
PY
if out="$("$velmora" --check-building "$work/bad.json" 2>&1)"; then fail "a target naming no part passed"; fi
[[ "$out" == *"bad.json"*'$.sections[0].parts[1].id.targets[0]'* ]] || fail "unclear message: $out"
echo "ok: $count models"
