#!/usr/bin/env bash
# Pictures of the windows as the window tests leave them (each page they visit, the
# screen-size tests at 1366x768 and 1600x1000), saved as PNG files to look at.
#   tools/shots.sh [folder]        (default: shots/ in the test build folder)
# Builds the window test executables of the test build first (tools/test.sh's build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYNVALE_TEST_BUILD_DIR:-$root/build-test}"
out="${1:-$build/shots}"

if [ ! -f "$build/build.ninja" ]; then
  bash "$root/tools/setup-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug -DLYNVALE_SANITIZE=ON -DLYNVALE_BUILD_BENCH=ON
fi
suites=(horsewindows_ui_tests feedwindows_ui_tests shell_ui_tests app_ui_tests)
cmake --build "$build" -j "${LYNVALE_JOBS:-$(nproc)}" --target "${suites[@]}"

mkdir -p "$out"
export LYNVALE_SHOT_DIR="$out"
export LYNVALE_SOURCE_DIR="$root"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:suppressions=$root/tools/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for suite in "${suites[@]}"; do
  exe="$(find "$build/tests" -type f -name "$suite" -perm -u+x | head -n1)"
  [ -n "$exe" ] || continue
  (cd "$(dirname "$exe")" && "$exe" --gtest_brief=1) || status=1
done
echo "$(find "$out" -name '*.png' | wc -l) pictures in $out"
exit "$status"
