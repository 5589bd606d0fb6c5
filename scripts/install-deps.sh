#!/usr/bin/env bash
# Installs everything the project needs to build, run and test on Debian 12.
# This is the one list of packages; every other script calls this one.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ make git pkg-config
  # the toolkit, and the offscreen platform the widget tests use
  qt6-base-dev qt6-qpa-plugins
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # locale sources, so tests can build a decimal-comma locale
  locales
  # the C library's messages in other languages, for the tests run in German
  libc-l10n
  # real package managers and package builders for end-to-end runs
  dpkg-dev rpm
  # X server and tools for running the installer for real
  xvfb xauth x11-xserver-utils xterm xdotool
  # xprop, with which a test reads what the virtual X server keeps
  x11-utils
  # the pager through which the distribution dialog reads /etc/issue
  less
)

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${PACKAGES[@]}"
