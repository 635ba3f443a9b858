#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need (and
# zenity, the editor's file chooser and message boxes on Linux), or
# with arguments those packages instead; only what is missing. A name for
# i386 adds that architecture.
# usage: install-packages.sh [PACKAGE...]
set -eu
packages="
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev libsoxr-dev libfftw3-dev
  libstb-dev fonts-liberation
  zlib1g-dev libz-mingw-w64-dev
  libx11-dev libxtst-dev xvfb xauth
  zenity
  lv2-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64
  clang libclang-rt-14-dev
"
[ $# -eq 0 ] || packages="$*"
missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  case $missing in *:i386*) dpkg --add-architecture i386 ;; esac
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
