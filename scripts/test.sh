#!/usr/bin/env bash
# Checks the format of the sources, builds both profiles and runs every test,
# then the tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the form-file fuzzer for a bounded time. The tests on PostgreSQL run
# against a private server that lives for the run (scripts/pgserver.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="$(nproc)"
fuzz_seconds="${KV_FUZZ_SECONDS:-60}"

pg_dir="$(mktemp -d "${TMPDIR:-/tmp}/kv-pg-XXXXXX")"
trap '"$root/scripts/pgserver.sh" stop "$pg_dir"' EXIT
echo "== private PostgreSQL server"
pg_status=0
conninfo="$("$root/scripts/pgserver.sh" start "$pg_dir")" || pg_status=$?
if [[ $pg_status -eq 0 ]]; then
  export KV_PG_CONNINFO="$conninfo"
elif [[ $pg_status -eq 2 ]]; then
  echo "the tests on PostgreSQL are skipped: its server programs are not installed"
  unset KV_PG_CONNINFO
else
  exit "$pg_status"
fi

# How the build folders are made:
# - debug information as line tables alone (-g1): enough for the backtraces of
#   a failing test, of the sanitizers and of the fuzzer, and a third less
#   compile time than full;
# - units compiled in batches (a unity build), each header parsed once a
#   batch: half the compile time (a developer's own build compiles them one by
#   one, and each must stand alone there);
# - Ninja for a new folder (one made before keeps its generator): make builds
#   a target only once the targets it needs are built whole, Ninja compiles
#   while they still link;
# - ccache, where it is installed.
build_options=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  -DCMAKE_CXX_FLAGS_DEBUG="-g1")
if command -v ccache >/dev/null; then
  build_options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
configure() {
  local dir="$1"; shift
  local generator=()
  [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$root" -B "$dir" "${generator[@]}" "${build_options[@]}" "$@" >/dev/null
}
configure_and_test() {
  local dir="$1"; shift
  configure "$root/build/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON "$@"
  cmake --build "$root/build/$dir" -j "$jobs"
  (cd "$root/build/$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== format (.clang-format)"
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

echo "== 16-bit profile"
configure_and_test p16 -DKV_16BIT=ON
echo "== 32-bit profile"
configure_and_test p32 -DKV_16BIT=OFF
echo "== sanitizers (32-bit profile)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  configure_and_test asan -DKV_16BIT=OFF -DKV_SANITIZE=ON -DKV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

echo "== form-file fuzzer (${fuzz_seconds}s)"
CC=clang CXX=clang++ configure "$root/build/fuzz" -DKV_FUZZ=ON -DKV_16BIT=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build/fuzz" -j "$jobs" --target formfile_fuzzer
mkdir -p "$root/build/fuzz/corpus"
"$root/build/fuzz/tests/fuzz/formfile_fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
  "$root/build/fuzz/corpus" "$root/tests/fuzz/corpus" "$root/build/fuzz/tests/fuzz/seeds"
echo "all tests passed"
