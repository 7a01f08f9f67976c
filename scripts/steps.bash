# The steps ./play and ./test share, each saying what it does in one line:
# configuring a build directory the first time, and building with a line
# per file compiled or program linked; silent when nothing is out of date.
# Sourced by ./play and ./test.

step() { echo "${0##*/}: $*"; }

# configure DIR CMAKE-ARGS...: configures DIR, saying so the first time.
configure() {
  local dir="$1"
  shift
  [ -f "$dir/CMakeCache.txt" ] || step "configuring $dir/ (the first time takes a few seconds)"
  cmake -S . -B "$dir" "$@" >/dev/null
}

# build DIR CMAKE-BUILD-ARGS...: builds, showing make's lines for what it
# compiles, links or generates (the compiler's messages go to stderr as they
# come) and leaving out its lines for what is up to date.
build() {
  local dir="$1" line said=""
  local compiling='^\[ *([0-9]+)%\] Building [A-Z]+ object .*\.dir/(.*)\.o$'
  local linking='^\[ *([0-9]+)%\] Linking [A-Z]+ [a-z ]+ (.*)$'
  shift
  cmake --build "$dir" "$@" | while IFS= read -r line; do
    case "$line" in
      *"Built target "* | *"Scanning dependencies of target"* | *"Consolidate compiler generated"*) continue ;;
    esac
    [ -n "$said" ] || step "building in $dir/"
    said=yes
    if [[ "$line" =~ $compiling ]]; then
      line="[${BASH_REMATCH[1]}%] compiling ${BASH_REMATCH[2]}"
    elif [[ "$line" =~ $linking ]]; then
      line="[${BASH_REMATCH[1]}%] linking ${BASH_REMATCH[2]}"
    fi
    echo "  $line"
  done
}
