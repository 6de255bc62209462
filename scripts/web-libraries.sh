# Sourced by scripts/web: the libraries the page needs that have no WebAssembly build in Debian,
# built from Debian's own source packages into the build folder, once per build folder.
#   web_libraries <build-dir>    fetches, checks, unpacks and builds what is not built yet
#
# Sources are fetched by apt with a private sources list and private state inside the build
# folder: the machine's apt configuration is read (for its mirrors and keys), never changed.

# The source package of each library and the binary package whose version the desktop build
# links, so that both builds run the same code where the archive still has that version.
web_source_packages=(bullet:libbullet-dev openssl:libssl-dev benchmark:libbenchmark-dev)

# Deb-src twins of the machine's deb822 sources, with the same mirrors and keys.
web_apt_prepare() {
    local apt_dir="$1"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
    done
    if [ -s /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/machine.list"
    fi
}

web_apt() {
    local apt_dir="$1"
    shift
    apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" "$@"
}

web_apt_cache() {
    local apt_dir="$1"
    shift
    apt-cache -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" "$@"
}

# Every file that a .dsc lists must be there with the size and SHA-256 it gives. apt checked the
# .dsc itself against the signed index it fetched.
web_check_dsc() {
    local dsc="$1" folder
    folder="$(dirname "$dsc")"
    local listed=0 hash size name
    while read -r hash size name; do
        [ -n "$name" ] || continue
        listed=$((listed + 1))
        if [ ! -f "$folder/$name" ] || [ "$(stat -c %s "$folder/$name")" != "$size" ] ||
            [ "$(sha256sum "$folder/$name" | cut -d' ' -f1)" != "$hash" ]; then
            echo "web: $name does not match $(basename "$dsc")" >&2
            return 1
        fi
    done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$dsc")
    if [ "$listed" -eq 0 ]; then
        echo "web: $(basename "$dsc") lists no files" >&2
        return 1
    fi
}

# Fetches one source package: the version the machine has installed where the archive still
# offers it, otherwise the newest version offered that downloads. Prints the unpacked folder.
web_fetch_source() {
    local apt_dir="$1" sources="$2" package="$3" binary="$4"
    local installed
    installed="$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)"
    local versions=()
    [ -n "$installed" ] && versions+=("$installed")
    mapfile -t -O "${#versions[@]}" versions < <(web_apt_cache "$apt_dir" showsrc "$package" |
        sed -n 's/^Version: //p' | sort -rV)
    local version
    for version in "${versions[@]}"; do
        local dsc
        dsc="$(ls "$sources/${package}_${version#*:}.dsc" 2>/dev/null || true)"
        if [ -z "$dsc" ]; then
            (cd "$sources" && web_apt "$apt_dir" source --download-only "$package=$version" \
                >"$sources/$package.log" 2>&1) || continue
            dsc="$sources/${package}_${version#*:}.dsc"
        fi
        web_check_dsc "$dsc" || return 1
        if [ "$version" != "$installed" ]; then
            echo "web: $package $installed is no longer in the archive; building $version" >&2
        fi
        local folder="$sources/$package"
        rm -rf "$folder"
        dpkg-source --no-check -x "$dsc" "$folder" >"$sources/$package.log" 2>&1
        echo "$folder"
        return 0
    done
    echo "web: cannot fetch the source package $package (see $sources/$package.log)" >&2
    return 1
}

web_build_bullet() {
    local source="$1" out="$2"
    emcmake cmake -S "$source" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DUSE_GRAPHICAL_BENCHMARK=OFF >"$out/configure.log" 2>&1
    cmake --build "$out/build" --parallel "$(jobs)" --target BulletDynamics BulletCollision LinearMath \
        >"$out/build.log" 2>&1
    mkdir -p "$out/lib"
    cp "$out/build/src/BulletDynamics/libBulletDynamics.a" "$out/build/src/BulletCollision/libBulletCollision.a" \
        "$out/build/src/LinearMath/libLinearMath.a" "$out/lib/"
    ln -sfn "$source/src" "$out/include"
}

# libcrypto alone: no assembly, threads, sockets or loadable modules, and only the algorithms
# the stores use (AES-256-CBC, SHA-256, Base64, the random source) with what they pull in.
web_build_openssl() {
    local source="$1" out="$2"
    local disabled=(asm threads shared dso sock engine tests afalgeng ui-console async ktls legacy
        comp srp ct ocsp cms ts sm2 sm3 sm4 idea mdc2 rc2 rc4 rc5 seed whirlpool bf cast camellia
        aria des dsa dh ec chacha poly1305 siphash blake2 scrypt cmac ssl tls dtls srtp psk gost
        nextprotoneg ocb siv md4 rmd160 ecdsa ecdh deprecated)
    (cd "$source" && ./Configure linux-generic32 "${disabled[@]/#/no-}" CC=emcc AR=emar RANLIB=emranlib \
        >"$out/configure.log" 2>&1 &&
        make -j"$(jobs)" build_generated libcrypto.a >"$out/build.log" 2>&1)
    mkdir -p "$out/lib"
    cp "$source/libcrypto.a" "$out/lib/"
    ln -sfn "$source/include" "$out/include"
}

web_build_benchmark() {
    local source="$1" out="$2"
    local version
    version="$(head -1 "$source/debian/changelog" | sed 's/^[^(]*(\([^)-]*\).*/\1/')"
    # Cross-compiled feature checks cannot run, so their answers for emscripten are given.
    emcmake cmake -S "$source" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DGIT_VERSION="$version" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=OFF -DHAVE_STD_REGEX=1 \
        -DHAVE_POSIX_REGEX=0 -DHAVE_GNU_POSIX_REGEX=0 -DHAVE_STEADY_CLOCK=1 \
        -DHAVE_THREAD_SAFETY_ATTRIBUTES=0 >"$out/configure.log" 2>&1
    cmake --build "$out/build" --parallel "$(jobs)" --target benchmark benchmark_main >"$out/build.log" 2>&1
    mkdir -p "$out/lib"
    cp "$out/build/src/libbenchmark.a" "$out/build/src/libbenchmark_main.a" "$out/lib/"
    ln -sfn "$source/include" "$out/include"
}

web_libraries() {
    local build_dir="$1"
    local libs="$build_dir/libs" apt_dir="$build_dir/libs/apt" sources="$build_dir/libs/sources"
    local pending=()
    local entry
    for entry in "${web_source_packages[@]}"; do
        [ -f "$libs/${entry%%:*}/built" ] || pending+=("$entry")
    done
    [ ${#pending[@]} -gt 0 ] || return 0
    mkdir -p "$sources"
    web_apt_prepare "$apt_dir"
    echo "web: fetching the source packages of ${pending[*]%%:*}"
    web_apt "$apt_dir" update >"$apt_dir/update.log" 2>&1 ||
        { echo "web: apt cannot read the source indexes (see $apt_dir/update.log)" >&2; return 1; }
    for entry in "${pending[@]}"; do
        local package="${entry%%:*}" folder
        folder="$(web_fetch_source "$apt_dir" "$sources" "$package" "${entry#*:}")"
        local out="$libs/$package"
        rm -rf "$out"
        mkdir -p "$out"
        echo "web: building $package for WebAssembly"
        if ! "web_build_$package" "$folder" "$out"; then
            echo "web: building $package failed; its logs are in $out" >&2
            return 1
        fi
        touch "$out/built"
    done
}
