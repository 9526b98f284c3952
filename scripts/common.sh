# What scripts/run, scripts/test and .ci/run share. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

say() { echo "korvo: $*" >&2; }
fail() { say "$@"; exit 1; }

# install_packages STEP...: installs what scripts/packages.txt lists for those steps and is not there yet.
install_packages() {
  command -v dpkg-query >/dev/null || {
    say "this is not Debian; assuming that the equivalents of scripts/packages.txt are installed"
    return
  }
  local step package missing=() as_root=()
  while read -r step package; do
    [[ -n $package && " $* " == *" $step "* ]] || continue
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
  done <"$root/scripts/packages.txt"
  ((${#missing[@]})) || return 0

  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "please install, as root: ${missing[*]}"
    as_root=(sudo)
  fi
  say "installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}" >/dev/null
}

# build PRESET [CMAKE-OPTION...] [-- TARGET...]: configures when needed, and builds.
build() {
  local preset=$1 options=() directory=$root/build
  shift
  while (($#)) && [[ $1 != -- ]]; do options+=("$1"); shift; done
  (($#)) && shift
  [[ $preset == release ]] || directory+=/$preset

  say "building ($preset)"
  mkdir -p "$directory"
  (
    flock 9  # Two commands started at once must not build in the same place.
    if [[ ! -f $directory/build.ninja ]] || ((${#options[@]})); then
      cmake -S "$root" --preset "$preset" "${options[@]}" >/dev/null
    fi
    ninja -C "$directory" "$@" >&2
  ) 9>"$directory/.lock"
}

# run_tests DIRECTORY [CTEST-OPTION...]
run_tests() {
  ctest --test-dir "$1" --parallel "$(nproc)" --output-on-failure --no-tests=error "${@:2}"
}
