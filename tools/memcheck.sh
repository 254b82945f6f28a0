#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program under valgrind's memcheck on a headless X server, lets the
# drill window show its first frame, closes it, and reports the leaks that
# start-up and shut-down leave. Fails on a definite leak whose stack passes
# through the program's own code, or on a memory error.
# Usage: tools/memcheck.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$(build_folder "${1:-}")"
cmake --build "$build" --target ladovik_startup_probe >/dev/null

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
cd "$build/run"
xvfb-run -a -s "-screen 0 1280x800x24" \
    valgrind --leak-check=full --show-leak-kinds=definite --num-callers=40 --error-exitcode=3 \
             --errors-for-leak-kinds=none --child-silent-after-fork=yes --suppressions="$repo_root/tools/valgrind.supp" \
             "$build/bench/ladovik_startup_probe" >/dev/null 2>"$log" || status=$?

grep -E "ERROR SUMMARY|definitely lost:|indirectly lost:|possibly lost:|still reachable:" "$log" | sed 's/^==[0-9]*== *//' | sort -u
# A leak is the program's own when the code that asked for the memory (the first
# frame past the allocator) is the program's, not a library's.
own=$(awk '/definitely lost in/{block=1; next}
           block && /(at|by) 0x/ {
               if ($0 ~ /(malloc|calloc|realloc|operator new)/) next
               if ($0 !~ /\(in \//) { n++; print > "/dev/stderr" }
               block=0 }
           END{print n+0}' "$log")
echo "definite leaks through the program's own code: $own"
[ "${status:-0}" -eq 0 ] && [ "$own" -eq 0 ]
