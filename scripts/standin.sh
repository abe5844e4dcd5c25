# Starts and stops the local stand-in service (sourced, not run).
# sunmere_standin_start starts one in the background, waits until it listens and
# exports SUNMERE_STANDIN_URL, SUNMERE_STANDIN_TLS_URL, SUNMERE_API_BASE,
# SUNMERE_BAIDU_BASE, SUNMERE_YOUDAO_BASE, SUNMERE_VOLC_BASE and
# SUNMERE_STANDIN_CA (the certificate file of the HTTPS port, a Windows path);
# sunmere_standin_stop ends it. The stand-in also ends by itself when the shell
# that started it is gone.

# The online services' credentials that the build compiled in (CMake cache), so
# that the stand-in checks signatures with the same values; without a cache the
# stand-in's defaults are the build's defaults.
sunmere_service_credentials() {
    local line
    [ -f "$SUNMERE_BUILD/CMakeCache.txt" ] || return 0
    while IFS= read -r line; do
        export "${line%%:*}=${line#*=}"
    done < <(grep -E '^SUNMERE_(BAIDU|YOUDAO|VOLC)_[A-Z_]+:STRING=' "$SUNMERE_BUILD/CMakeCache.txt")
}

sunmere_standin_start() {
    sunmere_service_credentials
    SUNMERE_STANDIN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/sunmere-standin.XXXXXX") || return 1
    python3 "$SUNMERE_ROOT/standin/standin.py" --watch-parent \
        --port-file "$SUNMERE_STANDIN_DIR/ports" 2>"$SUNMERE_STANDIN_DIR/stderr" </dev/null &
    SUNMERE_STANDIN_PID=$!
    local i
    for ((i = 0; i < 200; i++)); do    # at most 10 s
        [ -s "$SUNMERE_STANDIN_DIR/ports" ] && break
        if ! kill -0 "$SUNMERE_STANDIN_PID" 2>/dev/null; then
            echo "stand-in service failed to start:" >&2
            cat "$SUNMERE_STANDIN_DIR/stderr" >&2
            sunmere_standin_stop
            return 1
        fi
        sleep 0.05
    done
    local http tls
    read -r http tls <"$SUNMERE_STANDIN_DIR/ports" 2>/dev/null || true
    if [ -z "$http" ] || [ -z "$tls" ]; then
        echo "stand-in service did not report its ports within 10 s" >&2
        sunmere_standin_stop
        return 1
    fi
    export SUNMERE_STANDIN_URL="http://127.0.0.1:$http"
    export SUNMERE_STANDIN_TLS_URL="https://127.0.0.1:$tls"
    export SUNMERE_API_BASE="$SUNMERE_STANDIN_URL"
    # The online services, on the plain port: whether a client trusts the test
    # certificate is then no condition of reaching them.
    export SUNMERE_BAIDU_BASE="$SUNMERE_STANDIN_URL" SUNMERE_YOUDAO_BASE="$SUNMERE_STANDIN_URL" \
        SUNMERE_VOLC_BASE="$SUNMERE_STANDIN_URL"
    # Loopback never goes through a proxy that the machine may have configured.
    export no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}"
    # The stand-in's test certificate, as a Windows program under Wine names it.
    local ca="$SUNMERE_ROOT/standin/tls/cert.pem"
    export SUNMERE_STANDIN_CA="Z:${ca//\//\\}"
}

# The environment a Windows program of the project runs in under Wine: the
# project's prefix, no debug output, no Mono or Gecko installer, and the locale
# given (zh_CN.UTF-8 gives the ANSI code page 936 of a Chinese Windows).
# scripts/run, scripts/wine-test and through it every test use it.
sunmere_wine_env() {
    export WINEPREFIX="$SUNMERE_WINEPREFIX" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL="$1"
}

sunmere_standin_stop() {
    if [ -n "${SUNMERE_STANDIN_PID:-}" ]; then
        kill "$SUNMERE_STANDIN_PID" 2>/dev/null || true
        wait "$SUNMERE_STANDIN_PID" 2>/dev/null || true
        SUNMERE_STANDIN_PID=
    fi
    if [ -n "${SUNMERE_STANDIN_DIR:-}" ]; then
        rm -rf "$SUNMERE_STANDIN_DIR" || true
        SUNMERE_STANDIN_DIR=
    fi
    return 0
}
