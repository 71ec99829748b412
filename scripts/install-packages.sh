#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running in DOSBox
# need, when any of them is missing; does nothing when all are there.
set -euo pipefail

packages=(
  g++ cmake make binutils pkg-config  # host build and the 16-bit toolchain
  libgtest-dev libunicorn-dev         # unit tests and the testbed
  libcli11-dev nlohmann-json3-dev     # vuzlog: command line and JSON
  dosbox xvfb xdotool maim            # end-to-end runs: DOS, display, keys, screenshots
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-packages: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
echo "install-packages: installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
