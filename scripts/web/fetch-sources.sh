#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the browser build links
# (SDL2 and friends, FreeType, HarfBuzz, libpng, zlib, SQLite, utf8proc) into
# a cache folder. apt reads a private copy of this machine's own archive lines
# turned into source lines, with its own lists and cache folders, so the
# machine's apt configuration is never changed.
#   fetch-sources.sh CACHE_DIR PACKAGE...
set -euo pipefail
cache="$1"; shift
apt_dir="$cache/apt"
src_dir="$cache/src"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$src_dir"

# Source lines for the archives this machine already uses.
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
done
rm -f "$apt_dir/parts/"*.sources
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
done

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
)

missing=()
for p in "$@"; do
  [ -e "$src_dir/$p.done" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  echo "web: reading the archive's source index"
  apt-get "${apt_opts[@]}" update -qq
fi
for p in "${missing[@]}"; do
  echo "web: fetching the source of $p"
  rm -rf "$src_dir/$p"; mkdir -p "$src_dir/$p"
  # Newest first; a version the index names may be missing from its pool
  # (seen with security updates), so fall back to the next one.
  got=""
  for v in $(apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if (cd "$src_dir/$p" && apt-get "${apt_opts[@]}" source -qq "$p=$v" >/dev/null 2>&1); then got="$v"; break; fi
    echo "web: $p $v is not in the archive; trying an older version"
    rm -rf "${src_dir:?}/$p"; mkdir -p "$src_dir/$p"
  done
  [ -n "$got" ] || { echo "web: cannot fetch the source of $p" >&2; exit 1; }
  touch "$src_dir/$p.done"
done
