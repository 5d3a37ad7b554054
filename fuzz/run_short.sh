#!/usr/bin/env bash
# Short, bounded runs of every fuzz target, for CI. The targets are built by
# the test configuration's own build (its clang sub-build of the fuzz
# targets); this script builds nothing: it checks that every seed reaches
# its reader, then runs each target from its seed corpus for a few seconds.
#   run_short.sh SOURCE_DIR FUZZ_BUILD_DIR SECONDS BUDGET
# FUZZ_BUILD_DIR "none" skips (exit 77): the build found no clang able to
# build fuzz targets. Fails when a target is not built or finds a crash, a
# leak or a hang, or when the whole run would outlast BUDGET seconds.
set -u
src=$1
build=$2
seconds=${3:-10}
budget=${4:-400}

if [ "$build" = none ]; then
    echo "no clang able to build fuzz targets when the build was configured: fuzz runs skipped"
    exit 77
fi

names=()
for f in "$src"/fuzz/*.cpp; do
    grep -q LLVMFuzzerTestOneInput "$f" && names+=("$(basename "$f" .cpp)")
done
status=0
for name in "${names[@]}"; do
    if [ ! -x "$build/fuzz/fuzz_$name" ]; then
        echo "fuzz target $name is not built ($build/fuzz/fuzz_$name): build the test configuration first"
        status=1
    fi
done
[ $status = 0 ] || exit 1

# Every step is bounded by what is left of the budget, so that a hang or a
# machine too slow for it ends in a message of this script and not in a
# kill from outside.
deadline=$((SECONDS + budget))
work=
trap 'rm -rf "$work"' EXIT
# The seconds a step may take: its own bound, or what is left of the
# budget when that is less (then "cut" is set).
step_bound() {
    local left=$((deadline - SECONDS))
    cut=
    bound=$1
    if [ "$left" -le 5 ]; then
        echo "fuzz runs: the $budget s budget ran out before $2"; exit 1
    fi
    [ "$bound" -lt "$left" ] || { bound=$left; cut=1; }
}
out_of_time() {
    echo "fuzz runs: the $budget s budget ran out during $1"; exit 1
}

for name in "${names[@]}"; do
    exe=$build/fuzz/fuzz_$name
    seeds=$src/fuzz/corpus/$name
    work=$(mktemp -d)
    [ -d "$seeds" ] && cp "$seeds"/* "$work"/ 2>/dev/null
    echo "== $name: $seconds s"
    # Every seed must reach the reader under test (targets that can tell say
    # so through fuzz_plan::reached); a seed that does not fuzzes nothing.
    if [ -d "$seeds" ]; then
        step_bound 120 "the seed check of $name"
        (cd "$work" && VARNOK_FUZZ_SEED_CHECK=1 timeout -k 5 "$bound" "$exe" "$seeds"/* \
            -close_fd_mask=2 >"$build/$name.seeds.log" 2>&1)
        result=$?
        [ $result = 124 ] && [ -n "$cut" ] && out_of_time "the seed check of $name"
        if [ $result != 0 ]; then
            echo "fuzz target $name: a seed does not reach its reader; its log:"
            tail -20 "$build/$name.seeds.log"
            status=1
        fi
    fi
    # libFuzzer checks its total time between inputs; the outer bound ends
    # the run even when one input is slow.
    step_bound $((seconds + 60)) "the fuzz run of $name"
    (cd "$work" && timeout -k 5 "$bound" "$exe" "$work" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=20000 -close_fd_mask=2 \
        -artifact_prefix="$build/$name-" >"$build/$name.log" 2>&1)
    result=$?
    [ $result = 124 ] && [ -n "$cut" ] && out_of_time "the fuzz run of $name"
    if [ $result != 0 ]; then
        echo "fuzz target $name failed; its log:"
        grep -A30 "ERROR\|SUMMARY" "$build/$name.log" | head -60
        tail -5 "$build/$name.log"
        status=1
    fi
    rm -rf "$work"
done
echo "fuzz runs took $SECONDS s"
exit $status
