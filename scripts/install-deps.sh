#!/usr/bin/env bash
# Installs the Debian packages Quizzlewick builds and runs with, skipping
# those already there; uses sudo when not root. Extra package names given as
# arguments are installed too (the browser build's toolchain).
#   install-deps.sh [--arm64] [PACKAGE...]
# --arm64 adds the phone processor's set beside the native one
# (scripts/test-arm64.sh): the cross compiler, qemu-user and the arm64 builds
# of the libraries, through Debian's multiarch. The native set is never
# removed or replaced by it: see install_arm64 below.
set -euo pipefail

arm64=0
if [ "${1:-}" = "--arm64" ]; then
  arm64=1
  shift
fi

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev
  nlohmann-json3-dev libsqlite3-dev libutf8proc-dev libpng-dev
  fonts-dejavu-core fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool time python3
  clang libclang-rt-14-dev
  "$@"
)

# What an arm64 build of the game and its tests links (the benchmarks are
# left out of it). libjack-dev is named because SDL_mixer's MIDI library asks
# for either JACK, and apt's own pick for arm64 (jackd2) would push out the
# native one the machine already has.
arm64_host_packages=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user)
arm64_libraries=(
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libsqlite3-dev libutf8proc-dev libpng-dev libgtest-dev libgmock-dev
  libjack-dev
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Another apt or dpkg run (an unattended upgrade, a second build) holds the
# lock for a while: wait for it rather than fail.
apt_retry() {
  local try log
  log=$(mktemp)
  for try in $(seq 1 60); do
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 0
    fi
    if ! grep -qE 'Could not get lock|Unable to acquire|Unable to lock' "$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    echo "install-deps: apt is busy in another process; waiting (try $try of 60)" >&2
    sleep 10
  done
  cat "$log" >&2
  rm -f "$log"
  return 1
}

updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    apt_retry update -qq
    updated=1
  fi
}

install_native() {
  local missing=() p
  for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is installed"
    return 0
  fi
  echo "install-deps: installing ${missing[*]}"
  apt_update
  apt_retry install -y -qq --no-install-recommends "${missing[@]}"
}

# An arm64 library and its native twin must be the same version (Multi-Arch:
# same), so each arm64 package is asked for at the version the native one
# already has, as long as the archive still serves it. Where it does not (the
# machine is behind its release's updates), the native twin moves up to the
# release's current version with it: a security or point update within the
# same release, which the native build takes as it is. --no-remove makes apt
# stop rather than take anything away.
install_arm64() {
  local missing=() p
  for p in "${arm64_host_packages[@]}"; do
    installed "$p" || missing+=("$p")
  done
  for p in "${arm64_libraries[@]}"; do
    installed "$p:arm64" || missing+=("$p:arm64")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: the arm64 set is installed"
    return 0
  fi
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "install-deps: adding the arm64 architecture"
    $sudo dpkg --add-architecture arm64
    updated=0
  fi
  apt_update
  local request=("${missing[@]}") plan pins round name version base native
  plan=$(mktemp)
  for round in 1 2 3 4 5 6; do
    apt-get install -s --no-install-recommends --no-remove "${request[@]}" >"$plan" 2>&1 || {
      cat "$plan" >&2
      rm -f "$plan"
      echo "install-deps: apt finds no way to install the arm64 set beside the native one" >&2
      return 1
    }
    pins=()
    while read -r name version; do
      base=${name%:arm64}
      native=$(dpkg-query -W -f='${Version}' "$base:amd64" 2>/dev/null || true)
      if [ -n "$native" ] && [ "$native" != "$version" ] &&
         [ -n "$(apt-cache show "$base:arm64=$native" 2>/dev/null)" ]; then
        pins+=("$base:arm64=$native")
      fi
    done < <(awk '$1 == "Inst" && $2 ~ /:arm64$/ { v = $3; if (v ~ /^\[/) v = $4; gsub(/[()]/, "", v); print $2, v }' "$plan")
    [ ${#pins[@]} -eq 0 ] && break
    request+=("${pins[@]}")
  done
  local moved
  moved=$(awk '$1 == "Inst" && $2 !~ /:/ && $3 ~ /^\[/ { printf " %s", $2 }' "$plan")
  rm -f "$plan"
  if [ -n "$moved" ]; then
    echo "install-deps: native packages moving up with their arm64 twins:$moved"
  fi
  echo "install-deps: installing ${missing[*]}"
  apt_retry install -y -qq --no-install-recommends --no-remove "${request[@]}"
}

install_native
if [ "$arm64" -eq 1 ]; then
  install_arm64
fi
