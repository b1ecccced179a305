#!/bin/sh
# An empty file name after --export-progress or --import-progress (a script's
# variable left unset) is refused by name, and the game does not start
# instead as if neither had been given; an empty --data-dir is refused too,
# rather than read as the player's own data folder, whose progress an import
# would then replace. --quit-after-first-frame makes a game
# that starts anyway end at once, so the check fails rather than waits.
# usage: empty_names.sh QUIZZLEWICK WORKDIR
set -eu
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work/data"
fail() { echo "empty_names: $*" >&2; exit 1; }
for flag in --export-progress --import-progress; do
  rc=0
  "$game" --data-dir "$work/data" --quit-after-first-frame "$flag" "" < /dev/null > "$work/out" 2> "$work/err" || rc=$?
  [ "$rc" = 2 ] || fail "$flag \"\" ended with $rc, not 2: $(cat "$work/err")"
  grep -q -- "$flag needs a file name" "$work/err" || fail "$flag \"\" did not say what was wrong: $(cat "$work/err")"
done
rc=0
"$game" --data-dir "" --export-progress "$work/code.txt" < /dev/null > "$work/out" 2> "$work/err" || rc=$?
[ "$rc" = 2 ] || fail "--data-dir \"\" ended with $rc, not 2: $(cat "$work/out" "$work/err")"
grep -q -- "--data-dir needs a folder name" "$work/err" || fail "--data-dir \"\" did not say what was wrong: $(cat "$work/err")"
[ ! -e "$work/code.txt" ] || fail "--data-dir \"\" still wrote a code"
echo "empty_names: all held"
