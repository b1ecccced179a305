#!/bin/sh
# Takes a transfer code in through the game itself, as a player does on a new
# phone: Menu, "Enter a code", typing the code. Checks that
#   1. a damaged code (one character changed, or cut short) typed in is
#      refused by name and the store is not touched;
#   2. a good one, once confirmed, replaces the progress and the game reloads
#      on it at once: the gallery is the exporting game's, and so is the hint count;
#   3. "Undo" brings the progress from before back, once.
# usage: enter_code.sh QUIZZLEWICK FIXTURE WORKDIR GALLERY_SCRIPT SHOTS
set -eu
game=$1 fixture=$2 work=$3 gallery=$4 shots=$5
here=$(dirname "$0")
rm -rf "$work" && mkdir -p "$work/a" "$work/b" "$shots"
cp "$fixture" "$work/a/prefs.sqlite3"
fail() { echo "enter_code: $*" >&2; exit 1; }
play() {  # play DATA SCRIPT [OUT]: runs a script on a data folder; its output goes to OUT
  "$game" --headless --ads off --data-dir "$1" --play "$2" --screenshots "$shots" > "${3:-/dev/null}" \
    || fail "$2 did not play through: $(cat "${3:-/dev/null}" 2>/dev/null)"
}

# A plays on and shows its code in the game: Menu, Move progress.
play "$work/a" "$here/../upgrade/rated.play"
cat > "$work/export.play" <<'PLAY'
wait 1
press "Menu"
wait 0.5
press "Move progress"
wait 1
press "OK"
wait 1
PLAY
play "$work/a" "$work/export.play"
code=$(tr -d '\n' < "$work/a/progress-code.txt")
[ -n "$code" ] || fail "A wrote no code"
a_holds=$("$game" --data-dir "$work/a" --export-progress "$work/a-code.txt" | sed -n 's/^The progress code (\(.*\)) is in .*/\1/p')
cmp -s "$work/a/progress-code.txt" "$work/a-code.txt" || fail "the menu's code is not the command line's"
play "$work/a" "$gallery" "$work/a.dump"
grep -v '^.*dump at' "$work/a.dump" > "$work/a.gallery"

# B starts fresh; damaged codes typed into its panel are refused and change nothing.
printf 'wait 1\n' > "$work/start.play"
play "$work/b" "$work/start.play"
cp "$work/b/prefs.sqlite3" "$work/b-before.sqlite3"
tenth=$(printf '%s' "$code" | cut -c10)
other=$( [ "$tenth" = "7" ] && echo 8 || echo 7 )
typo="$(printf '%s' "$code" | cut -c1-9)$other$(printf '%s' "$code" | cut -c11-)"
short=$(printf '%s' "$code" | cut -c1-40)
refuse() {  # refuse NAME CODE MESSAGE
  cat > "$work/$1.play" <<PLAY
wait 1
press "Menu"
wait 0.5
press "Enter a code"
wait 0.5
expect-text "Type or paste the code from \"Move progress\" on your other phone."
type "$2"
press "OK"
wait 0.5
expect-text "$3 Nothing was changed."
expect-no-text "Yes"
screenshot enter_code_$1
press "Cancel"
wait 0.5
expect-no-text "Cancel"
PLAY
  play "$work/b" "$work/$1.play"
  cmp -s "$work/b/prefs.sqlite3" "$work/b-before.sqlite3" || fail "the $1 code changed the store"
}
refuse typo "$typo" "The code does not check out: a character is wrong. Compare it with the original."
refuse short "$short" "The code is cut short: some of it is missing. Copy all of it."

# No first (the code stays typed), then Yes: the game reloads on A's progress and shows A's gallery.
cat > "$work/take.play" <<PLAY
wait 1
expect-pref-int HintKey 2
press "Menu"
wait 0.5
press "Enter a code"
wait 0.5
type "$(printf '%s' "$code" | tr 'A-Z' 'a-z')"
press "OK"
wait 0.5
expect-text "This replaces your progress (puzzle 1 current, 0 solved, 2 hints) with the code's ($a_holds). Undo brings yours back once. Go on?"
screenshot enter_code_confirm
press "No"
wait 0.5
expect-text "Nothing was changed. Type or paste the code from \"Move progress\" on your other phone."
press "OK"
wait 0.5
press "Yes"
wait 3
expect-no-text "Cancel"
expect-pref-int HintKey 7
expect-text "Progress taken in: $a_holds."
press "Save notice"
wait 0.5
press "Levels"
wait 0.5
dump
PLAY
cmp -s "$work/b/prefs.sqlite3" "$work/b-before.sqlite3" || fail "the store changed before Yes"
"$game" --headless --ads off --data-dir "$work/b" --play "$work/take.play" --screenshots "$shots" > "$work/take.out" \
  || fail "taking the code in: $(cat "$work/take.out")"
# The same run, without a restart, already shows what A shows: puzzle, hint count, gallery.
grep -v '^.*dump at' "$work/take.out" > "$work/take.gallery"
cmp -s "$work/a.gallery" "$work/take.gallery" \
  || { diff "$work/a.gallery" "$work/take.gallery" >&2; fail "the game did not reload on the code's progress"; }
play "$work/b" "$gallery" "$work/b.dump"
grep -v '^.*dump at' "$work/b.dump" > "$work/b.gallery"
cmp -s "$work/a.gallery" "$work/b.gallery" || { diff "$work/a.gallery" "$work/b.gallery" >&2; fail "the galleries differ"; }

# Undo, once: the fresh start is back and the button is gone.
cat > "$work/undo.play" <<'PLAY'
wait 1
expect-pref-int HintKey 7
press "Menu"
wait 0.5
press "Enter a code"
wait 0.5
screenshot enter_code_panel
press "Undo"
wait 3
expect-pref-int HintKey 2
expect-puzzle 1
expect-text "Your progress is back: puzzle 1 current, 0 solved, 2 hints."
press "Save notice"
wait 0.5
press "Menu"
wait 0.5
press "Enter a code"
wait 0.5
expect-no-text "↩  Undo"
PLAY
play "$work/b" "$work/undo.play"
"$game" --data-dir "$work/b" --export-progress "$work/b-after.txt" | grep -q '(puzzle 1 current, 0 solved, 2 hints)' \
  || fail "undo did not bring the fresh start back"
echo "enter_code: all held"
