#!/usr/bin/env bash
# Fails when the executable imports a DLL that is not part of Windows itself,
# i.e. when the static link left a MinGW runtime DLL behind.
set -euo pipefail
exe=$1
allowed='^(KERNEL32|USER32|GDI32|gdiplus|ADVAPI32|WINHTTP|CRYPT32|dwmapi|ole32|OLEAUT32|OLEACC|SHELL32|msvcrt|COMCTL32|UxTheme|VERSION|IPHLPAPI|WTSAPI32|api-ms-win-[a-z0-9-]+)\.dll$'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
[ -n "$dlls" ] || { echo "no imports found in $exe"; exit 1; }
bad=0
while read -r d; do
  if ! grep -qiE "$allowed" <<<"$d"; then echo "not a Windows system DLL: $d"; bad=1; fi
done <<<"$dlls"
# Delay-loaded DLLs (winhttp, crypt32, shell32) are named only in their
# descriptors, which objdump does not list: every DLL name the file holds
# must be a system DLL too.
named=$(x86_64-w64-mingw32-strings -a "$exe" | grep -iE '^[A-Za-z0-9_.+-]+\.dll$' | sort -uf)
while read -r d; do
  if ! grep -qiE "$allowed" <<<"$d"; then echo "names a DLL that is not a Windows system DLL: $d"; bad=1; fi
done <<<"$named"
sub=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^Subsystem/ {print $2}')
[ "$sub" = "00000002" ] || { echo "subsystem is $sub, want 2 (GUI)"; bad=1; }
echo "imports: $(tr '\n' ' ' <<<"$dlls")"
echo "DLLs named: $(tr '\n' ' ' <<<"$named")"
exit $bad
