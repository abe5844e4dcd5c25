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

# Version of the Wine prefix's registry settings (scripts/setup applies them
# again to a prefix stamped with another version).
SUNMERE_WINE_SETTINGS=2

# True when the Wine prefix is made and carries the current settings.
sunmere_prefix_current() {
    [ -f "$SUNMERE_WINEPREFIX/.sunmere-ready" ] &&
        [ "$(cat "$SUNMERE_WINEPREFIX/.sunmere-settings" 2>/dev/null)" = "$SUNMERE_WINE_SETTINGS" ]
}
