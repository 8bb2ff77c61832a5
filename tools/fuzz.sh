#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer (address and undefined
# behaviour sanitizers, stopping at the first error) in build-fuzz/ and runs them.
#   tools/fuzz.sh [target] [seconds]
# target: a name such as "feedlist" (tests/fuzz/feedlist_fuzz.cpp) or "all" (default);
# seconds: how long each target runs (default 60). New inputs that fail are copied
# into tests/fuzz/corpus/<target>/ so that every test run replays them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYNVALE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${LYNVALE_JOBS:-4}"
target="${1:-all}"
seconds="${2:-60}"

bash "$root/tools/setup-deps.sh"

if [ "$target" = "all" ]; then
  targets=()
  for f in "$root"/tests/fuzz/*_fuzz.cpp; do
    n="$(basename "$f" _fuzz.cpp)"
    targets+=("$n")
  done
else
  [ -f "$root/tests/fuzz/${target}_fuzz.cpp" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  targets=("$target")
fi

# Several runs may share the build folder (one target each, in parallel): one builds at a time.
mkdir -p "$build"
exec 9>"$build/.build-lock"
flock 9
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DLYNVALE_FUZZ=ON -DLYNVALE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")
flock -u 9

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:suppressions=$root/tools/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

status=0
for t in "${targets[@]}"; do
  corpus="$root/tests/fuzz/corpus/$t"
  work="$build/work/$t"
  artifacts="$build/artifacts/$t/"
  mkdir -p "$corpus" "$work" "$artifacts"
  echo "fuzz.sh: $t for ${seconds}s"
  # New inputs that add coverage go to the work folder; the kept corpus only gets the
  # inputs that failed.
  if ! "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "$corpus" \
       >"$build/fuzz_$t.log" 2>&1; then
    status=1
    echo "fuzz.sh: $t found a failing input (see $build/fuzz_$t.log)"
  fi
  for a in "$artifacts"*; do
    [ -f "$a" ] || continue
    cp "$a" "$corpus/"
    echo "fuzz.sh: kept $(basename "$a") in tests/fuzz/corpus/$t/"
    rm -f "$a"
  done
  grep -E '^stat::number_of_executed_units|^Done|^#[0-9]+.*DONE' "$build/fuzz_$t.log" | tail -2 || true
done
exit $status
