# The steps ./play and ./test share, each saying what it does in one line:
# configuring a build directory by its preset the first time, and building
# with a line per file compiled, program linked or file made; silent when
# nothing is out of date. Every progress line has the form
# "  [ NN%] what is being done". Sourced by ./play and ./test.

step() { echo "${0##*/}: $*"; }

# configure PRESET DIR [CMAKE-ARGS...]: configures DIR (the preset's build
# directory) by the preset, saying so the first time.
configure() {
  local preset="$1" dir="$2"
  shift 2
  [ -f "$dir/CMakeCache.txt" ] || step "configuring $dir/ (the first time takes a few seconds)"
  cmake --preset "$preset" "$@" >/dev/null
}

# build PRESET DIR [CMAKE-BUILD-ARGS...]: builds by the preset, showing
# make's lines for what it compiles, links or makes as progress lines (the
# compiler's messages go to stderr as they come) and leaving out its lines
# for what is up to date.
build() {
  local preset="$1" dir="$2" line said=""
  shift 2
  cmake --build --preset "$preset" "$@" | while IFS= read -r line; do
    case "$line" in
      *"Built target "* | *"Scanning dependencies of target"* | *"Consolidate compiler generated"*) continue ;;
    esac
    [ -n "$said" ] || step "building in $dir/"
    said=yes
    progress_line "$line"
  done
}

# progress_line LINE: one of make's lines as a progress line: a compiled
# file named by its path in the tree (whether the compiler makes .o, .obj
# or a resource's .res), a linked file by its name, a made file by what its
# rule says, without this tree's absolute path.
progress_line() {
  local line="$1" what
  local progress='^\[ *([0-9]+)%\] (.*)$'
  local compiling='^Building [A-Z]+ object (.*)CMakeFiles/[^/]+\.dir/(.*)\.(o|obj|res)$'
  local linking='^Linking [A-Z]+ [a-z ]+ (.*/)?([^/]+)$'
  if ! [[ "$line" =~ $progress ]]; then
    echo "  $line"
    return
  fi
  local percent="${BASH_REMATCH[1]}"
  what="${BASH_REMATCH[2]}"
  if [[ "$what" =~ $compiling ]]; then
    what="compiling ${BASH_REMATCH[1]}${BASH_REMATCH[2]}"
  elif [[ "$what" =~ $linking ]]; then
    what="linking ${BASH_REMATCH[2]}"
  else
    what="${what//"$PWD/"/}"
    what="${what,}"
  fi
  printf '  [%3d%%] %s\n' "$percent" "$what"
}
