#!/usr/bin/env python3
"""Checks the package-manager manifests that scripts/manifests.sh writes for
an exe: every field that winget's schema 1.12.0 requires and Scoop needs is there, the hashes
are the exe's, the download addresses follow the release naming
(.../releases/download/v<version>/Zeigwerk.exe), and the version is the one
in the exe's own version resource.
Usage: manifests_test.py EXE BUILD   (BUILD: the CMake tree with packaging/)"""
import hashlib, json, os, re, struct, subprocess, sys, tempfile

failures = []

# What winget's schema 1.12.0 requires of each file of a multi-file manifest
# (manifest.<kind>.1.12.0.json); an installer's type may stand at the root.
SCHEMA = "1.12.0"
REQUIRED = {
    "version": ("PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"),
    "installer": ("PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"),
    "defaultLocale": ("PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
                      "ShortDescription", "ManifestType", "ManifestVersion"),
    "locale": ("PackageIdentifier", "PackageVersion", "PackageLocale", "ManifestType", "ManifestVersion"),
}
INSTALLER_REQUIRED = ("Architecture", "InstallerUrl", "InstallerSha256")


def check(ok, what):
    print(("PASS " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def exe_version(path):
    """major.minor.patch of the product version in VS_FIXEDFILEINFO."""
    data = open(path, "rb").read()
    i = data.find(struct.pack("<I", 0xFEEF04BD))
    if i < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, i + 16)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}"


def flat_yaml(path):
    """The top-level and first-list-item keys of the simple YAML we write,
    and the schema named in its first line."""
    fields, items = {}, {}
    lines = open(path, encoding="utf-8").read().splitlines()
    for line in lines:
        m = re.match(r"^(- |  )?([A-Za-z0-9]+):\s*(.*)$", line)
        if m and not line.startswith("#"):
            (items if m.group(1) else fields).setdefault(m.group(2), m.group(3).strip())
    fields["_items"] = items
    fields["_schema"] = lines[0] if lines else ""
    return fields


def main(exe, build):
    sha = hashlib.sha256(open(exe, "rb").read()).hexdigest()
    version = exe_version(exe)
    check(version is not None and re.fullmatch(r"\d+\.\d+\.\d+", version) is not None,
          f"the exe carries a product version ({version})")
    url_re = re.compile(r"https://github\.com/([^/]+)/([^/]+)/releases/download/v" + re.escape(version or "?")
                        + r"/Zeigwerk\.exe")
    with tempfile.TemporaryDirectory() as out:
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run([os.path.join(here, "../../scripts/manifests.sh"), exe, build, out], check=True)

        # ---- winget: four files, one package and version, schema 1.12.0
        base = os.path.join(out, "winget")
        kinds = {"": "version", ".installer": "installer", ".locale.en-US": "defaultLocale",
                 ".locale.de-DE": "locale"}
        files = {}
        for suffix, kind in kinds.items():
            names = [n for n in os.listdir(base) if re.fullmatch(r"[A-Za-z0-9]+\.[A-Za-z0-9]+" + re.escape(suffix)
                                                                 + r"\.yaml", n)]
            check(len(names) == 1, f"winget {kind} file written ({names})")
            if names:
                files[kind] = flat_yaml(os.path.join(base, names[0]))
                check(names[0] == files[kind].get("PackageIdentifier", "") + suffix + ".yaml",
                      f"winget {kind} file named after its package")
        for kind, f in files.items():
            check(f.get("ManifestType") == kind and f.get("ManifestVersion") == SCHEMA,
                  f"winget {kind}: manifest type and version {SCHEMA}")
            check(f["_schema"].endswith(f"winget-manifest.{kind}.{SCHEMA}.schema.json"),
                  f"winget {kind}: the editor's schema line names {SCHEMA}")
            missing = [k for k in REQUIRED[kind] if f.get(k, "") == "" and not (k == "Installers" and f["_items"])]
            check(not missing, f"winget {kind}: every field {SCHEMA} requires ({missing} missing)")
            check(f.get("PackageVersion") == version, f"winget {kind}: version {f.get('PackageVersion')} is the exe's")
            check(f.get("PackageIdentifier") == files.get("version", {}).get("PackageIdentifier"),
                  f"winget {kind}: same package identifier")
        inst = files.get("installer", {})
        item = inst.get("_items", {})
        missing = [k for k in INSTALLER_REQUIRED if not item.get(k)]
        check(not missing, f"winget installer entry: every field {SCHEMA} requires ({missing} missing)")
        check((item.get("InstallerType") or inst.get("InstallerType")) == "portable", "winget installer type portable")
        check(item.get("InstallerSha256", "") == sha.upper(), "winget InstallerSha256 is the exe's")
        check(url_re.fullmatch(item.get("InstallerUrl", "")) is not None,
              f"winget installer URL follows the release naming ({item.get('InstallerUrl')})")
        check(files.get("version", {}).get("DefaultLocale") == "en-US", "winget default locale en-US")
        for kind, loc in (("defaultLocale", "en-US"), ("locale", "de-DE")):
            f = files.get(kind, {})
            check(f.get("PackageLocale") == loc, f"winget {kind} is {loc}")
            for key in ("Publisher", "PackageName", "License", "ShortDescription"):
                check(f.get(key, "") != "", f"winget {loc}: {key} present")
        check(files.get("locale", {}).get("ShortDescription") != files.get("defaultLocale", {}).get("ShortDescription"),
              "winget de-DE has a description of its own")
        # The program speaks both languages; a description that names only one misleads.
        for kind, words in (("defaultLocale", ("German", "English")), ("locale", ("Deutsch", "Englisch"))):
            desc = files.get(kind, {}).get("Description", "")
            check(all(w in desc for w in words), f"winget {kind}: Description names {' and '.join(words)}")

        # ---- Scoop
        scoop = json.load(open(os.path.join(out, "scoop", "zeigwerk.json"), encoding="utf-8"))
        for key in ("version", "url", "hash", "bin", "checkver", "autoupdate"):
            check(key in scoop, f"scoop: {key} present")
        check(scoop.get("version") == version, "scoop version is the exe's")
        check(scoop.get("hash") == sha, "scoop hash is the exe's")
        check(scoop.get("bin") == "Zeigwerk.exe", "scoop bin is the exe")
        check(all(w in scoop.get("description", "") for w in ("German", "English")),
              "scoop description names German and English")
        m = url_re.fullmatch(scoop.get("url", ""))
        check(m is not None, f"scoop url follows the release naming ({scoop.get('url')})")
        check(m is not None and scoop.get("url") == item.get("InstallerUrl"), "scoop and winget download the same file")
        if m:
            repo = f"https://github.com/{m.group(1)}/{m.group(2)}"
            check(scoop.get("checkver", {}).get("github") == repo, "scoop checkver asks the same repository's releases")
            check(scoop.get("autoupdate", {}).get("url") == scoop["url"].replace("v" + version, "v$version"),
                  "scoop autoupdate url is the release naming with $version")
    print(f"\n{len(failures)} of the checks failed" if failures else "\nall checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
