#!/bin/sh
# Builds the libFuzzer targets (fuzz preset, clang) and runs each one briefly from its seed corpus.
# Usage: scripts/fuzz-smoke.sh [seconds per target, default 20]
set -eu

seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz-smoke: clang++ not found; the seed corpora are still checked by the test binary" >&2
    exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6 --target fuzz_json fuzz_record fuzz_armature fuzz_envelope

status=0
for name in json record armature envelope; do
    # Work on a copy so new inputs found by the run stay out of the repository.
    work="build/fuzz/corpus-$name"
    rm -rf "$work"
    mkdir -p "$work"
    cp "tests/fuzz/corpus/$name"/* "$work"/
    echo "fuzz-smoke: fuzz_$name for ${seconds}s"
    if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
        "build/fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="build/fuzz/crash-$name-" -print_final_stats=1 "$work" \
        >"build/fuzz/fuzz_$name.log" 2>&1; then
        echo "fuzz-smoke: fuzz_$name FAILED; see build/fuzz/fuzz_$name.log and build/fuzz/crash-$name-*" >&2
        tail -n 40 "build/fuzz/fuzz_$name.log" >&2
        status=1
    else
        grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/fuzz_$name.log" || true
    fi
done
exit $status
