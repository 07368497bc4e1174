# Sourced by the build scripts: one compiler cache for every build folder of the checkout, its
# paths taken relative to the checkout so that a fresh clone elsewhere reuses it. Needs $raiz.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$raiz"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
