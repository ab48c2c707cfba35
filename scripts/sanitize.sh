#!/usr/bin/env bash
# The unit and GL tests and a few hundred frames of korvella-render at every
# detail, built with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; the first report fails the run. Builds only
# what it runs, into build-san/ (or $KORVELLA_SAN_BUILD), videos included.
# --build-only stops after the build (scripts/test.sh builds it beside the
# Linux tests).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
# The preset's flags: -O1 with line tables only, what the sanitizers need for
# exact reports, in half the build time of an optimised build with full debug
# information; -Wno-mismatched-new-delete because the allocation-counting test
# pairs its own new and delete through malloc and free, which GCC at -O1
# takes for a mismatch.
cmake -S "$top" --preset sanitize -B "$san_build" >/dev/null
cmake --build "$san_build" -j"$(nproc)" --target korvella_tests korvella-render
[ "${1:-}" = "--build-only" ] && exit 0

# intercept_tls_get_addr=0: GCC 12's sanitizer runtime records each dynamic
# TLS block that __tls_get_addr hands out, and takes one that starts 16 bytes
# into a page for glibc 2.19's layout, reading its start and length from the
# 16 bytes before it. glibc 2.36 takes these blocks from malloc, so when
# Mesa's libLLVM (the one module here whose TLS is dynamic) gets a 32-byte
# chunk at the start of a page, that "header" is the allocator's own and
# LeakSanitizer's tracer faults scanning the range it makes up ("Tracer
# caught signal 11", in ScanRangeForPointers), at random as the heap's order
# varies (google/sanitizers#1322; later runtimes ask the allocator). Nothing
# is lost: LeakSanitizer still counts the blocks, which ld.so allocates, as
# reachable and scans them.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$top/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# LeakSanitizer stops every thread at exit to scan its stack, and its tracer
# now and then crashes on one of the driver's idle rasteriser threads
# ("Tracer caught signal 11"), failing a test that passed. The saver draws on
# one thread: let Mesa rasterise on it too, and keep no shader-cache thread,
# so that the leak check meets the main thread alone. Pictures do not depend
# on the driver's thread count.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
# The long picture comparisons (thousands of frames, minutes on two cores)
# prove a rule of the pictures, which the plain build checks; the sanitizers
# learn nothing from frames past the first few hundred.
(cd "$san_build" && ctest --output-on-failure -j"$(nproc)" --timeout 600 -E 'IdenticalPicturesLong')

# The real saver over 300 frames at each detail with the landscape, and the
# preview, each a process of its own so that its exit is checked for leaks,
# each writing a video too, in both formats.
render=$(render_tool "$san_build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for detail in 1 2 3 4; do
  printf '[param]\ndetail=%d\nland=1\nhalf=%d\n' "$detail" $((detail == 2)) >"$work/Kvconfig.ini"
  video=$work/detail$detail.$([ $((detail % 2)) = 1 ] && echo mp4 || echo webm)
  "$render" --size 320x240 --frames 300 --config "$work" --png "$work/detail$detail.png" --trace "$work/trace.jsonl" \
    --video "$video"
done
"$render" --preview 152x112 --frames 100 --config "$work" --png "$work/preview.png" --video "$work/preview.mp4"
echo "sanitizer run: no reports"
