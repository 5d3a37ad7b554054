#!/usr/bin/env bash
# Short, bounded runs of every fuzz target, for CI: builds the targets with
# clang in their own build directory, then runs each one from its seed corpus
# for a few seconds. Skips (exit 77) when clang is missing or cannot be
# configured; fails when a target does not build or finds a crash, a leak or
# a hang.
set -u
src=$1
build=$2
seconds=${3:-10}
jobs=${4:-2}

command -v clang++ >/dev/null || { echo "clang++ not found: fuzz runs skipped"; exit 77; }
# Configured at every run (quick once the cache exists), so that a fuzz
# target added since the last run is a target of the build.
if ! CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVARNOK_FUZZ=ON -DVARNOK_TESTS=OFF >"$build.configure.log" 2>&1; then
    rm -f "$build/CMakeCache.txt"
    echo "fuzz build not configured (see $build.configure.log): skipped"; exit 77
fi
targets=()
for f in "$src"/fuzz/*.cpp; do
    grep -q LLVMFuzzerTestOneInput "$f" && targets+=("fuzz_$(basename "$f" .cpp)")
done
if ! cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$build.build.log" 2>&1; then
    echo "fuzz build failed:"; tail -40 "$build.build.log"; exit 1
fi

status=0
for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    name=$(basename "$exe"); name=${name#fuzz_}
    work=$(mktemp -d)
    [ -d "$src/fuzz/corpus/$name" ] && cp "$src/fuzz/corpus/$name"/* "$work"/ 2>/dev/null
    echo "== $name: $seconds s"
    # Every seed must reach the reader under test (targets that can tell say
    # so through fuzz_plan::reached); a seed that does not fuzzes nothing.
    if [ -d "$src/fuzz/corpus/$name" ] &&
       ! (cd "$work" && VARNOK_FUZZ_SEED_CHECK=1 timeout -k 5 120 "$exe" "$src/fuzz/corpus/$name"/* \
            -close_fd_mask=2 >"$build/$name.seeds.log" 2>&1); then
        echo "fuzz target $name: a seed does not reach its reader; its log:"
        tail -20 "$build/$name.seeds.log"
        status=1
    fi
    # libFuzzer checks its total time between inputs; the outer timeout
    # bounds the run even when one input is slow.
    if ! (cd "$work" && timeout -k 5 $((seconds + 60)) "$exe" "$work" -max_total_time="$seconds" \
            -timeout=10 -rss_limit_mb=2048 -max_len=20000 -close_fd_mask=2 \
            -artifact_prefix="$build/$name-" >"$build/$name.log" 2>&1); then
        echo "fuzz target $name failed; its log:"; grep -A30 "ERROR\|SUMMARY" "$build/$name.log" | head -60
        status=1
    fi
    rm -rf "$work"
done
exit $status
