# Shared by the scripts: where the checkout and its build live.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QIVOBUS_BUILD_DIR:-$root/build}

# Chromium inside Qt WebEngine refuses to run as root without its sandbox off;
# only then do we turn it off.
if [ "$(id -u)" -eq 0 ]; then
  case " ${QTWEBENGINE_CHROMIUM_FLAGS:-} " in
    *" --no-sandbox "*) ;;
    *) export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox" ;;
  esac
fi

configure_and_build() {
  cmake -S "$root" -B "$build_dir" -G Ninja "$@"
  cmake --build "$build_dir" -j2
}
