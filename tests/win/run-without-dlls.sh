#!/usr/bin/env bash
# Runs the suite DISABLED_WithoutSystemDlls of the Windows-layer test program
# on a system that lacks the DLLs the program's features load on demand: a
# copy of the program under a name of its own, for which Wine's settings per
# program (AppDefaults) make those DLLs missing. Per program, not through
# WINEDLLOVERRIDES, which would also reach Wine's own processes (explorer,
# services) whenever this run is the one that starts them.
# WINEPREFIX must be exported by the caller. Usage: run-without-dlls.sh zw_wintests.exe
set -uo pipefail
: "${WINEPREFIX:?export WINEPREFIX first}"
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
wine=${ZW_WINE:-/usr/lib/wine/wine64}
name=zw_without_dlls.exe
app="HKCU\\Software\\Wine\\AppDefaults\\$name"
tmp=$(mktemp -d)
cleanup() {
  timeout 60 "$wine" reg delete "$app" /f >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT
cp "$exe" "$tmp/$name"
for dll in winhttp crypt32 oleacc shell32 dwmapi uiautomationcore; do
  # An empty load order: the DLL is not there.
  timeout 60 "$wine" reg add "$app\\DllOverrides" /v "$dll" /d "" /f >/dev/null 2>&1 ||
    { echo "Wine's setting for $dll could not be written"; exit 1; }
done
bash "$here/run-wintests.sh" "$tmp/$name" --gtest_also_run_disabled_tests --gtest_filter='DISABLED_WithoutSystemDlls.*'
