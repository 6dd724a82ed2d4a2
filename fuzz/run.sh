#!/usr/bin/env bash
# Builds the libFuzzer targets (in build-fuzz/, with clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each in turn.
#
#   fuzz/run.sh [--seconds N] [--seeds-only] [TARGET...]
#
#   --seconds N    fuzz each target for N seconds (default 60)
#   --seeds-only   run each target once over its seed corpus and stop
#   TARGET         PropertyListFuzzer, OpenStepPropertyListFuzzer, ImageFuzzer,
#                  SceneFuzzer, LiveCommandFuzzer, SettingsCommandFuzzer,
#                  PageDescriptionFuzzer, PreferenceLoaderEntryFuzzer (default: all)
#
# Seeds come from the shared test corpus beside the repository (or
# $LUMIN_CORPUS_DIR), the example scenes and fuzz/seeds/ (command lines,
# OpenStep texts, a JPEG with an Exif orientation, and inputs that once
# crashed a target); what a run finds is kept in build-fuzz/corpus/TARGET and
# used by the next run. A crash's input is saved in build-fuzz/artifacts/;
# each run's log is build-fuzz/logs/TARGET.log.
# Exits 1 if any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

seconds=60
seeds_only=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --seeds-only) seeds_only=1; shift ;;
    -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz/run.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
all=(PropertyListFuzzer OpenStepPropertyListFuzzer ImageFuzzer SceneFuzzer LiveCommandFuzzer
     SettingsCommandFuzzer PageDescriptionFuzzer PreferenceLoaderEntryFuzzer)
if [ ${#targets[@]} -eq 0 ]; then
    targets=("${all[@]}")
fi

corpus="${LUMIN_CORPUS_DIR:-$root/../shared/corpus}"
seeds_of() {
    case "$1" in
    PropertyListFuzzer)
        echo "$corpus/plist $corpus/rootplists $root/fuzz/seeds/plist $root/fuzz/seeds/openstep"
        ;;
    OpenStepPropertyListFuzzer) echo "$root/fuzz/seeds/openstep $corpus/rootplists" ;;
    PageDescriptionFuzzer) echo "$corpus/rootplists $root/fuzz/seeds/openstep" ;;
    PreferenceLoaderEntryFuzzer) echo "$corpus/rootplists $root/fuzz/seeds/openstep" ;;
    ImageFuzzer) echo "$corpus/png $corpus/jpeg $root/fuzz/seeds/image" ;;
    SceneFuzzer) echo "$root/scenes" ;;
    LiveCommandFuzzer) echo "$root/fuzz/seeds/live" ;;
    SettingsCommandFuzzer) echo "$root/fuzz/seeds/settings" ;;
    *) echo "fuzz/run.sh: no target $1 (one of ${all[*]})" >&2; return 1 ;;
    esac
}
for target in "${targets[@]}"; do
    seeds_of "$target" >/dev/null
done

scripts/setup.sh
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMIN_SANITIZE=address,undefined -DLUMIN_BUILD_FUZZERS=ON -DLUMIN_BUILD_TESTS=OFF \
    -DLUMIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" >&2

mkdir -p "$build/logs" "$build/artifacts"
# The layers are shared libraries that need the sanitizers' shared runtime;
# it is loaded as a dependency rather than first, which is fine here.
export ASAN_OPTIONS="verify_asan_link_order=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/cmake/LeakSanitizer.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    read -r -a seeds <<<"$(seeds_of "$target")"
    present=()
    for seed in "${seeds[@]}"; do
        [ -d "$seed" ] && present+=("$seed")
    done
    options=(-rss_limit_mb=2048 -timeout=20 -print_final_stats=1
        "-artifact_prefix=$build/artifacts/$target-")
    if [ "$seeds_only" -eq 1 ]; then
        options+=(-runs=0)
    else
        options+=("-max_total_time=$seconds")
    fi
    log="$build/logs/$target.log"
    status=0
    "$build/bin/$target" "${options[@]}" "$build/corpus/$target" "${present[@]}" >"$log" 2>&1 ||
        status=$?
    # The last coverage line and the totals libFuzzer prints at the end.
    summary="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
    runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)"
    if [ "$status" -eq 0 ]; then
        echo "$target: ok, ${runs:-?} inputs; $summary"
    else
        echo "$target: FAILED (status $status), see $log; $summary"
        grep -E 'ERROR|runtime error|Test unit written' "$log" | head -5 || true
        failed=1
    fi
done
exit "$failed"
