#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need.
# clang and libclang-rt-14-dev (libFuzzer's runtime) serve tools/fuzz.sh.
# lld links; python3 runs the layering check; poppler-utils (pdftotext) reads printed PDFs
# back in the tests; xmllint (libxml2-utils) is the reference the UserData benchmarks run
# beside them; qt6-translations-l10n holds Qt's translations of its own dialogs (print, page
# set-up, file choice, standard buttons) that the program loads for the language in use.
# Idempotent: checks with dpkg first and only runs apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config lld python3
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite
  qt6-charts-dev qt6-webengine-dev qt6-webengine-dev-tools
  qt6-websockets-dev qt6-httpserver-dev qt6-tools-dev qt6-tools-dev-tools qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  libqrencode-dev libzxing-dev zlib1g-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  wkhtmltopdf poppler-utils xvfb xauth fonts-dejavu-core fonts-liberation
  clang libclang-rt-14-dev
  libxml2-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup-deps: installing needs root: run this as root once, or install sudo" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
