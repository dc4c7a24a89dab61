#!/usr/bin/env bash
# `velmora --translate-phrases` against the local services' translator on a copy of the shipped
# phrase tables: a new English phrase reaches every other language file once, an entry already
# there stays, a key English lacks fails the run, and the options are checked.
#   TranslatePhrasesTest.sh VELMORA SERVE_PY CONTENT
set -uo pipefail
velmora="$1"
serve="$2"
content="$3"
work="$(mktemp -d)"
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir -p "$work/content"
cp -r "$content/localization" "$work/content/"
python3 - "$work/content/localization" <<'PY'
import json, sys
folder = sys.argv[1]
def edit(language, change):
    path = f"{folder}/{language}.json"
    phrases = json.load(open(path, encoding="utf-8"))
    change(phrases)
    open(path, "w", encoding="utf-8").write(json.dumps(phrases, indent=4, ensure_ascii=False) + "\n")
edit("English", lambda p: p.update({"shop_sale": "Sale & more: 50% off"}))
edit("Thai", lambda p: p.update({"shop_sale": "ลดราคา"}))
PY
cp "$work/content/localization/Thai.json" "$work/thai-before.json"

mkfifo "$work/started"
python3 "$serve" --port 0 --exit-with-parent >"$work/started" 2>/dev/null &
server=$!
read -r -t 20 line <"$work/started" || { echo "FAIL: the local services did not start" >&2; exit 1; }
url="${line#listening on }"

export VELMORA_CONTENT_DIR="$work/content"
"$velmora" --translate-phrases shop_sale --translate-endpoint "$url" >"$work/out.txt" 2>"$work/err.txt" ||
    fail "the run failed: $(cat "$work/err.txt")"
for language in Russian Spanish Portuguese Vietnamese; do
    grep -q "filled shop_sale ($language)" "$work/out.txt" || fail "$language was not reported filled"
done
python3 - "$work/content/localization" <<'PY' || fail "the files do not hold the translations"
import json, sys
folder = sys.argv[1]
want = {"Russian": "ru", "Spanish": "es", "Portuguese": "pt", "Vietnamese": "vi"}
for language, code in want.items():
    phrases = json.load(open(f"{folder}/{language}.json", encoding="utf-8"))
    assert phrases["shop_sale"] == f"{code}: Sale & more: 50% off", (language, phrases["shop_sale"])
    assert list(phrases)[-1] == "shop_sale", language
PY
cmp -s "$work/thai-before.json" "$work/content/localization/Thai.json" || fail "Thai's own entry was touched"

status=0
"$velmora" --translate-phrases shop_sale nowhere --translate-endpoint "$url" >"$work/again.txt" \
    2>"$work/again-err.txt" || status=$?
[ "$status" = 1 ] || fail "a key English lacks gave status $status"
grep -q "nowhere: the start language English has no text to translate" "$work/again-err.txt" ||
    fail "unclear: $(cat "$work/again-err.txt")"
[ -s "$work/again.txt" ] && fail "entries there already were filled again: $(cat "$work/again.txt")"

status=0
"$velmora" --translate-phrases 2>"$work/none.txt" || status=$?
[ "$status" = 2 ] || fail "--translate-phrases with no key gave status $status"
grep -q -- "--translate-phrases needs at least one phrase key" "$work/none.txt" || fail "unclear: $(cat "$work/none.txt")"

[ "$failures" = 0 ] || exit 1
echo "ok"
