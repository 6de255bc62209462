# Shared by scripts/test and scripts/play: install what is missing, then configure and build.
# Usage: configure_and_build <build-dir> [extra cmake arguments...]
# The job count is the machine's cores unless VITROK_JOBS says otherwise.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

jobs() {
    if [ -n "${VITROK_JOBS:-}" ]; then
        echo "$VITROK_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

configure_and_build() {
    local build_dir="$1"
    shift
    "$root/scripts/deps"
    cmake -S "$root" -B "$build_dir" -G Ninja "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(jobs)"
}

# The web page and the game's headless WebAssembly build, in <build-dir>: the libraries built
# from source first (once per build folder), then the game.
build_web() {
    local build_dir="$1"
    # Each step is checked here: a caller may test this function, which turns `set -e` off.
    "$root/scripts/deps" --web || return 1
    source "$root/scripts/web-libraries.sh"
    # Debian's emscripten finds its JavaScript parser among Debian's node modules.
    export NODE_PATH=/usr/share/nodejs
    web_libraries "$build_dir" || return 1
    emcmake cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || return 1
    cmake --build "$build_dir" --parallel "$(jobs)" || return 1
    # The browser tests' driver, from npm, beside the page.
    if [ ! -f "$build_dir/node/node_modules/puppeteer-core/package.json" ] ||
        ! cmp -s "$root/tests/web/package.json" "$build_dir/node/package.json"; then
        mkdir -p "$build_dir/node"
        cp "$root/tests/web/package.json" "$build_dir/node/package.json"
        npm install --prefix "$build_dir/node" --no-audit --no-fund --loglevel=error >/dev/null || return 1
    fi
}
