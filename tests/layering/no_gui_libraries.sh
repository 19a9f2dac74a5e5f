#!/usr/bin/env bash
# Fails when any given program loads an X11 or OpenGL library: the headless core's programs
# (lira-render, the engine tests, the engine benchmarks) must run on a machine without either.
set -euo pipefail
status=0
for program in "$@"; do
    libraries="$(ldd "$program")"
    if found="$(grep -E 'lib(X11|GL|GLX|OpenGL|EGL)\.so' <<<"$libraries")"; then
        echo "$program loads:"
        echo "$found"
        status=1
    fi
done
exit $status
