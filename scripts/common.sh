# Shared by scripts/test and scripts/play: install what is missing, then configure and build.
# Usage: configure_and_build <build-dir> [extra cmake arguments...]

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

jobs() {
    nproc 2>/dev/null || echo 2
}

configure_and_build() {
    local build_dir="$1"
    shift
    "$root/scripts/deps"
    cmake -S "$root" -B "$build_dir" -G Ninja "$@" >/dev/null
    cmake --build "$build_dir" --parallel "$(jobs)"
}
