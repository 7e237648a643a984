# Shared by ./run and ./test: installs the Debian packages listed in packages.txt that are missing,
# and picks the number of build jobs. Source it; it defines functions and changes nothing else.

DRAVIK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DRAVIK_JOBS="${DRAVIK_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Prints the package names of packages.txt, one a line, without comments or blank lines.
dravik_listed_packages() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' "$DRAVIK_ROOT/packages.txt" | grep -v '^$'
}

# Prints the listed packages that dpkg does not report as installed.
dravik_missing_packages() {
  local package
  while read -r package; do
    if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
      echo "$package"
    fi
  done < <(dravik_listed_packages)
}

# Installs what is missing. Returns non-zero, after saying what to do, when it cannot.
# DRAVIK_NO_INSTALL=1 skips the step, for machines whose packages are kept by other means.
dravik_install_packages() {
  [[ "${DRAVIK_NO_INSTALL:-0}" == "1" ]] && return 0

  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "dravik: this is not a Debian system (no dpkg-query or apt-get)." >&2
    echo "dravik: install the equivalents of these Debian packages, then run again with DRAVIK_NO_INSTALL=1:" >&2
    dravik_listed_packages | tr '\n' ' ' | fold -s -w 100 | sed 's/^/  /' >&2
    echo >&2
    return 1
  fi

  local -a missing
  mapfile -t missing < <(dravik_missing_packages)
  [[ ${#missing[@]} == 0 ]] && return 0

  local -a asRoot
  if [[ "$(id -u)" == "0" ]]; then
    asRoot=(env)
  elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
    asRoot=(sudo env)
  else
    echo "dravik: these packages are missing: ${missing[*]}" >&2
    echo "dravik: install them as root with: apt-get update && apt-get install -y ${missing[*]}" >&2
    return 1
  fi

  echo "dravik: installing ${missing[*]}"
  "${asRoot[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${asRoot[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" || {
    echo "dravik: could not install: ${missing[*]}" >&2
    return 1
  }

  local -a still
  mapfile -t still < <(dravik_missing_packages)
  if [[ ${#still[@]} != 0 ]]; then
    echo "dravik: still missing after the install: ${still[*]}" >&2
    return 1
  fi
}
