# Shared by run.sh and test.sh: installs missing Debian packages and configures the build.
set -euo pipefail

LIRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LIRA_BUILD="${LIRA_BUILD:-$LIRA_ROOT/build}"

LIRA_BUILD_PACKAGES=(
    cmake g++ make pkg-config ccache
    juce-modules-source
    libasound2-dev libjack-jackd2-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev
    libgtest-dev libbenchmark-dev libsoundtouch-dev libaubio-dev
)
LIRA_TEST_PACKAGES=(xvfb xauth libgl1-mesa-dri xdotool python3
    lilv-utils sordi lv2-dev jalv jackd2 ardour)
# The ThreadSanitizer runtime for the thread test's own build (tools/tsan.sh).
LIRA_TSAN_PACKAGES=(libtsan2)

lira_install_missing() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

lira_configure() {
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$LIRA_ROOT" CCACHE_NOHASHDIR=1
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$LIRA_ROOT" -B "$LIRA_BUILD" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
}

lira_jobs() { nproc 2>/dev/null || echo 2; }
