# Shared settings of the project's scripts (sourced, not run).
SUNMERE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SUNMERE_CACHE=${SUNMERE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sunmere}
SUNMERE_WINEPREFIX=${SUNMERE_WINEPREFIX:-$SUNMERE_CACHE/wineprefix}
SUNMERE_BUILD=${SUNMERE_BUILD:-$SUNMERE_ROOT/build}
export SUNMERE_ROOT SUNMERE_CACHE SUNMERE_WINEPREFIX SUNMERE_BUILD

# The folder of the cross-built libraries, or nothing before the first setup.
sunmere_deps() {
    local k
    k=$(cat "$SUNMERE_CACHE/deps.key" 2>/dev/null) || return 1
    [ -d "$SUNMERE_CACHE/deps-$k" ] && echo "$SUNMERE_CACHE/deps-$k"
}
