# Sourced by the test and run scripts: Wine settings and a prefix made once
# (a template in the cache folder) and copied per run.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono/Gecko installer dialogs
export WINEARCH=win64
WINE=/usr/lib/wine/wine64
ZW_CACHE=${ZW_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/zeigwerk}

# zw_wine_template: the prepared prefix; built once, about 10 s.
zw_wine_template() {
  local tpl=$ZW_CACHE/wine-template
  if [ ! -f "$tpl/.zw-ready" ]; then
    rm -rf "$tpl"; mkdir -p "$tpl"
    WINEPREFIX=$tpl $WINE wineboot --init >/dev/null 2>&1 || true
    # GDI+ finds no "Segoe UI" in a fresh prefix; map the faces the program
    # uses onto installed fonts so text and screenshots are stable.
    local f
    for f in "Segoe UI:DejaVu Sans" "Segoe UI Symbol:DejaVu Sans" "Consolas:DejaVu Sans Mono"; do
      WINEPREFIX=$tpl $WINE reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${f%%:*}" /t REG_SZ \
        /d "${f#*:}" /f >/dev/null 2>&1 || true
    done
    WINEPREFIX=$tpl wineserver -w
    touch "$tpl/.zw-ready"
  fi
  echo "$tpl"
}

# zw_wine_prefix DIR: a fresh copy of the template at DIR, exported as WINEPREFIX.
zw_wine_prefix() {
  local dir=$1 tpl
  tpl=$(zw_wine_template)
  if [ -d "$dir" ]; then WINEPREFIX=$dir wineserver -k 2>/dev/null || true; WINEPREFIX=$dir wineserver -w 2>/dev/null || true; rm -rf "$dir"; fi
  mkdir -p "$(dirname "$dir")"
  cp -a "$tpl" "$dir"
  export WINEPREFIX=$dir
}

# zw_wine_stop: ends this prefix's wineserver (and only this prefix's).
zw_wine_stop() {
  [ -n "${WINEPREFIX:-}" ] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
}
