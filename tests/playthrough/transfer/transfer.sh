#!/bin/sh
# Moves progress between two data folders through the transfer code, as a
# player moves it to a new phone, and checks what each step promises:
#   1. a code exported from A and taken into a fresh B gives B the same gallery;
#   2. a damaged code (one character changed, or cut short) is refused and B's
#      store is not touched;
#   3. the import can be undone once.
# usage: transfer.sh QUIZZLEWICK FIXTURE WORKDIR SCRIPT
set -eu
game=$1 fixture=$2 work=$3 script=$4
rm -rf "$work" && mkdir -p "$work/a" "$work/b"
cp "$fixture" "$work/a/prefs.sqlite3"
fail() { echo "transfer: $*" >&2; exit 1; }
# A plays on first, so that A holds a solve with its time and hints too.
"$game" --headless --ads off --play "$(dirname "$0")/../upgrade/rated.play" --data-dir "$work/a" --screenshots "$work" \
  || fail "the rated fixture did not play"

"$game" --data-dir "$work/a" --export-progress "$work/code.txt" > "$work/export.out"
echo yes | "$game" --data-dir "$work/b" --import-progress "$work/code.txt" > "$work/import.out"
"$game" --headless --ads off --play "$script" --data-dir "$work/a" | grep -v '^.*dump at' > "$work/a.dump"
"$game" --headless --ads off --play "$script" --data-dir "$work/b" | grep -v '^.*dump at' > "$work/b.dump"
grep -q '1 Jan · 💡 0' "$work/a.dump" || fail "the gallery of A shows no solve record: $work/a.dump"
cmp -s "$work/a.dump" "$work/b.dump" || { diff "$work/a.dump" "$work/b.dump" >&2; fail "the galleries differ"; }

# Damaged codes change nothing in B.
cp "$work/b/prefs.sqlite3" "$work/b-before.sqlite3"
code=$(cat "$work/code.txt")
first=$(printf '%s' "$code" | cut -c10)
other=$( [ "$first" = "7" ] && echo 8 || echo 7 )
printf '%s%s%s\n' "$(printf '%s' "$code" | cut -c1-9)" "$other" "$(printf '%s' "$code" | cut -c11-)" > "$work/typo.txt"
printf '%s\n' "$(printf '%s' "$code" | cut -c1-40)" > "$work/short.txt"
for bad in typo short; do
  if echo yes | "$game" --data-dir "$work/b" --import-progress "$work/$bad.txt" > "$work/$bad.out" 2> "$work/$bad.err"; then
    fail "the $bad code was taken"
  fi
  grep -q 'Nothing was changed' "$work/$bad.err" || fail "the $bad code was refused without saying so: $(cat "$work/$bad.err")"
  cmp -s "$work/b/prefs.sqlite3" "$work/b-before.sqlite3" || fail "the $bad code changed the store"
done
grep -q 'does not check out' "$work/typo.err" || fail "a mistyped code is not called one: $(cat "$work/typo.err")"
grep -q 'cut short' "$work/short.err" || fail "a cut code is not called one: $(cat "$work/short.err")"

# Undo brings B's empty start back, once.
"$game" --data-dir "$work/b" --undo-import > "$work/undo.out"
grep -q 'puzzle 1 current, 0 solved, 2 hints' "$work/undo.out" || fail "undo: $(cat "$work/undo.out")"
if "$game" --data-dir "$work/b" --undo-import > /dev/null 2>&1; then fail "a second undo was taken"; fi
echo "transfer: all held"
