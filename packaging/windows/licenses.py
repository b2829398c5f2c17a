#!/usr/bin/env python3
"""The licences and notices of what a Windows installation of ordavia ships
that others made, and the offer of the source that their licences ask for.

    licenses.py stage STAGE --version VERSION --qt QT --qt-source FOLDER
                      --compiler CXX --objdump OBJDUMP --deployed RECORD
                      --source-package DSC...
        writes STAGE/licenses/: README.txt, the list of the installation's
        files that others made, with what each holds (Qt, the libraries
        built into Qt, the compiler's runtime, Qt's translation), under
        which licence, and where its texts are; beside it each component's
        licence texts and copyright notices, taken from this machine:
        Debian's copyright files of the packages the files come from (and
        the texts of /usr/share/common-licenses that they name), and, for
        the libraries built into Qt, Qt's own notices (qt_attribution.json)
        and licence files in its Debian source. Last, where the source of
        Qt and its translation is and what it holds.

    licenses.py offer FOLDER --version VERSION --qt QT --toolchain FILE
                      --source-package DSC...
        makes FOLDER, the source that the licences of Qt and its translation
        ask for, to go beside the zip and the installer: the Debian source
        packages the Windows Qt and its translation were made from, the
        options and the toolchain Qt was built with, and README.txt, which
        tells how to build it again and use what it makes.

STAGE is the staged installation (cmake --install); QT the Windows Qt (its
ordavia-build.txt names the options); RECORD the files Deploy.cmake copied
into STAGE, a line each: the file as STAGE names it, a tab, where it came
from. Every file of STAGE that is neither in RECORD nor under licenses/ is
ordavia's own. Texts are UTF-8; the ones written here have a byte order
mark and CR LF line ends, for Windows' editors.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# What Qt's DLLs hold of its third-party parts, as built with the options
# of scripts/windows: their ids in the qt_attribution.json files of Qt's
# source. Core and Gui alone hold any; the plugins draw on them.
QT_BUILT_IN = {
    "Qt6Core.dll": [
        "blake2", "doubleconversion", "easing", "md4", "md5", "pcre2", "pcre2-sljit", "rfc6234", "sha1",
        "sha3_endian", "sha3_keccak", "siphash", "tinycbor", "unicode-character-database", "unicode-cldr", "zlib",
    ],
    "Qt6Gui.dll": [
        "aglfn", "freetype", "freetype-bdf", "freetype-pcf", "grayraster", "harfbuzz-ng",
        "icc-sRGB-color-profile", "libpng", "md4c", "smooth-scaling-algorithm", "webgradients", "xserverhelper",
    ],
}

# Licence texts that a component's own licence file only points to.
QT_MORE_LICENSE_FILES = {
    "freetype": ["docs/FTL.TXT"],
    "grayraster": ["../../3rdparty/freetype/docs/FTL.TXT"],
}

# What a component's licence asks to be said where it is shipped.
QT_ACKNOWLEDGEMENTS = {
    "freetype": "Portions of this software are copyright (C) The FreeType Project (https://freetype.org). "
                "All rights reserved.",
    "grayraster": "Portions of this software are copyright (C) The FreeType Project (https://freetype.org). "
                  "All rights reserved.",
}

# The Debian source packages whose files an installation ships, by the name
# and licence the list gives them, and the texts of common-licenses/ that
# the licence is (beside Debian's copyright file, which names more, for
# parts of the source that are not shipped; those go along too).
DEBIAN_COMPONENTS = {
    "qt6-base": ("Qt", "LGPL-3.0-only", ["LGPL-3", "GPL-3"]),
    "qt6-translations": ("Qt translations", "GPL-3.0-only WITH Qt-GPL-exception-1.0", ["GPL-3"]),
    "gcc-mingw-w64": ("GCC runtime libraries (libstdc++, libgcc)", "GPL-3.0-or-later WITH GCC-exception-3.1",
                      ["GPL-3"]),
    "mingw-w64": ("mingw-w64 runtime (CRT, winpthreads)", "ZPL-2.1 AND MIT AND BSD-3-Clause, parts public domain",
                  []),
}

DOC = "/usr/share/doc"
COMMON_LICENSES = "/usr/share/common-licenses"
DASH = " — "


def fail(message):
    print(f"licenses.py: {message}", file=sys.stderr)
    sys.exit(1)


def write_text(path, lines, for_windows=True):
    """A text to read on Windows: UTF-8 with a byte order mark, CR LF line
    ends; else, for the tools that read it, plain UTF-8 with LF."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8-sig" if for_windows else "utf-8",
              newline="\r\n" if for_windows else "\n") as file:
        file.write("\n".join(lines).rstrip("\n") + "\n")


def query(package, field):
    done = subprocess.run(["dpkg-query", "-W", "-f=${" + field + "}", package], capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"{package} is not installed: {done.stderr.strip()}")
    return done.stdout.strip()


def owning_package(path):
    """The installed Debian package that holds `path` (links followed)."""
    for candidate in dict.fromkeys([path, os.path.realpath(path)]):
        done = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if done.returncode == 0:
            return done.stdout.split(":")[0].strip()
    fail(f"no Debian package holds {path}, so its licence is not known")


def debian_copyright(package):
    path = os.path.realpath(os.path.join(DOC, package, "copyright"))
    if not os.path.isfile(path):
        fail(f"{package} has no {DOC}/{package}/copyright")
    return path


def read_dsc(dsc):
    """The source package's name, version and files (name, sha256, size)."""
    with open(dsc, encoding="utf-8") as file:
        text = file.read()
    source = re.search(r"^Source: (\S+)$", text, re.MULTILINE).group(1)
    version = re.search(r"^Version: (\S+)$", text, re.MULTILINE).group(1)
    listed = re.search(r"^Checksums-Sha256:\n((?: .*\n?)+)", text, re.MULTILINE).group(1)
    files = [tuple(line.split()) for line in listed.splitlines() if line.strip()]
    folder = os.path.dirname(dsc)
    for digest, _, name in files:
        with open(os.path.join(folder, name), "rb") as part:
            if hashlib.sha256(part.read()).hexdigest() != digest:
                fail(f"{name} is not the file that {os.path.basename(dsc)} names")
    with open(dsc, "rb") as file:
        own = hashlib.sha256(file.read()).hexdigest()
    return {"source": source, "version": version, "files": [(os.path.basename(dsc), own)] +
            [(name, digest) for digest, _, name in files]}


def attributions(qt_source):
    """Every qt_attribution.json entry of Qt's source by its id, with the
    folder it lies in."""
    found = {}
    for folder, _, names in os.walk(qt_source):
        if "qt_attribution.json" not in names:
            continue
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as file:
            entries = json.loads(file.read(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            found[entry["Id"]] = dict(entry, folder=folder)
    return found


class Listing:
    """The components each shipped file holds, and the texts written."""

    def __init__(self, stage):
        self.stage = stage
        self.top = os.path.join(stage, "licenses")
        self.common = set()
        self.texts = {}  # a component's key: its texts, relative to licenses/

    def copy_debian(self, source, package):
        """Debian's copyright file of a source package, once, and the common
        licences it names; the texts of its licence."""
        if source not in self.texts:
            origin = debian_copyright(package)
            target = os.path.join(self.top, source, "copyright.txt")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(origin, target)
            with open(origin, encoding="utf-8") as file:
                named = re.findall(re.escape(COMMON_LICENSES) + r"/([A-Za-z0-9.+-]*[A-Za-z0-9+])", file.read())
            for name in dict.fromkeys(named):
                if not os.path.isfile(os.path.join(COMMON_LICENSES, name)):
                    fail(f"{origin} names {COMMON_LICENSES}/{name}, which is not here")
                self.common.add(name)
            main = DEBIAN_COMPONENTS[source][2]
            missing = [name for name in main if name not in self.common]
            if missing:
                fail(f"{origin} does not name {', '.join(missing)}, which its licence is")
            self.texts[source] = [f"{source}\\copyright.txt"] + [f"common-licenses\\{name}.txt" for name in main]
        return self.texts[source]

    def write_common(self):
        for name in sorted(self.common):
            target = os.path.join(self.top, "common-licenses", name + ".txt")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(os.path.realpath(os.path.join(COMMON_LICENSES, name)), target)


def short_version(entry):
    """A component's version as the list shows it: a release number, not a
    commit or an address."""
    version = re.split(r"[+ ]", entry.get("Version", ""))[0]
    return version if re.fullmatch(r"v?[0-9][0-9A-Za-z.~-]{0,15}", version) else ""


def write_built_in(listing, entry, dll):
    """A library built into a Qt DLL: its notice and licence texts in one
    file, as Qt's source gives them."""
    name = f"qt6-base\\{entry['Id']}.txt"
    lines = [f"{entry['Name']} {entry.get('Version', '')}".rstrip(), "",
             f"{dll} に組み込まれています。/ Built into {dll}.", ""]
    if entry.get("Homepage"):
        lines += [f"Homepage: {entry['Homepage']}", ""]
    if entry["Id"] in QT_ACKNOWLEDGEMENTS:
        lines += [QT_ACKNOWLEDGEMENTS[entry["Id"]], ""]
    lines += ["Copyright:"] + entry.get("Copyright", "").strip().splitlines() + [""]
    lines += [f"License: {entry.get('License', '')}" + (f" ({entry['LicenseId']})" if entry.get("LicenseId") else "")]
    files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if entry.get("LicenseFile") else [])
    for relative in files + QT_MORE_LICENSE_FILES.get(entry["Id"], []):
        path = os.path.normpath(os.path.join(entry["folder"], relative))
        if not os.path.isfile(path):
            fail(f"{entry['Id']}: its licence file {path} is not in Qt's source")
        with open(path, encoding="utf-8", errors="replace") as file:
            lines += ["", f"----- {os.path.basename(path)} -----", ""] + file.read().splitlines()
    write_text(os.path.join(listing.top, name.replace("\\", "/")), lines)
    return name


def stage(arguments):
    listing = Listing(arguments.stage)
    if os.path.exists(listing.top):
        shutil.rmtree(listing.top)
    sources = [read_dsc(dsc) for dsc in arguments.source_package]
    by_source = {source["source"]: source for source in sources}
    qt_source = by_source.get("qt6-base") or fail("no qt6-base among the source packages")
    built = query("qt6-base-dev", "source:Version")
    if built != qt_source["version"]:
        fail(f"the copyright file of qt6-base-dev {built} is not that of qt6-base {qt_source['version']}")
    found = attributions(arguments.qt_source)
    qt_name, qt_licence, _ = DEBIAN_COMPONENTS["qt6-base"]
    qt_upstream = qt_source["version"].split("+")[0].split("-")[0]

    # Where each deployed file came from.
    origins = {}
    with open(arguments.deployed, encoding="utf-8") as file:
        for line in file:
            if line.strip():
                relative, origin = line.rstrip("\n").split("\t")
                origins[relative] = origin

    def debian_line(origin):
        """What a file from a Debian package holds: (source package, the
        list's line)."""
        package = owning_package(origin)
        source = query(package, "source:Package")
        if source not in DEBIAN_COMPONENTS:
            fail(f"{origin} comes from {package} ({source}), whose licence this list does not know")
        name, licence, _ = DEBIAN_COMPONENTS[source]
        texts = listing.copy_debian(source, package)
        return source, (name + f" ({package} {query(package, 'Version')})", licence, texts)

    # What the compiler links into every program and DLL it makes.
    runtime = []
    for option in ["-print-libgcc-file-name", "-print-file-name=crt2.o"]:
        path = subprocess.run([arguments.compiler, option], capture_output=True, text=True, check=True).stdout.strip()
        runtime.append(debian_line(path))
    qt_texts = listing.copy_debian("qt6-base", "qt6-base-dev")
    qt_line = ("qt6-base", (f"{qt_name} {qt_upstream} (Debian qt6-base {qt_source['version']})", qt_licence, qt_texts))

    groups = {}  # the components of a file: the files that hold them
    for root, _, names in os.walk(arguments.stage):
        for file_name in names:
            path = os.path.join(root, file_name)
            relative = os.path.relpath(path, arguments.stage).replace(os.sep, "/")
            if relative.startswith("licenses/"):
                continue
            is_pe = relative.lower().endswith((".exe", ".dll"))
            lines = []  # (source package or component, the list's line)
            if relative not in origins:
                if not is_pe:
                    continue  # the read-me, qt.conf, the sample quizzes
                lines.append(("ordavia", (f"ordavia {arguments.version}",
                                          "使用を許諾していません。/ No licence has been granted.", [])))
                # What uses Qt holds code of its headers (templates and
                # inline functions); a program of the windows subsystem that
                # uses it starts in Qt's entry point, which is linked in.
                headers = subprocess.run([arguments.objdump, "-p", path], capture_output=True, text=True,
                                         check=True).stdout
                uses_qt = re.search(r"DLL Name: Qt6\w+\.dll", headers, re.IGNORECASE)
                if uses_qt:
                    lines.append(qt_line)
                if uses_qt and re.search(r"^Subsystem\s+0+2\b", headers, re.MULTILINE):
                    lines.append(("qt6-base entry point",
                                  (f"Qt entry point (Debian qt6-base {qt_source['version']}, src/entrypoint)",
                                   "BSD-3-Clause", [qt_texts[0]])))
            elif os.path.realpath(origins[relative]).startswith(os.path.realpath(arguments.qt) + os.sep):
                lines.append(qt_line)
                for ident in QT_BUILT_IN.get(os.path.basename(relative), []):
                    entry = found.get(ident) or fail(f"Qt's source has no qt_attribution.json entry {ident}")
                    licence = entry.get("LicenseId") or entry.get("License", "")
                    lines.append((ident, (f"{entry['Name']} {short_version(entry)}".rstrip(), licence,
                                          [write_built_in(listing, entry, os.path.basename(relative))])))
            else:
                lines.append(debian_line(origins[relative]))
            # What the compiler linked in, unless the file is of its package.
            if is_pe:
                lines += [line for line in runtime if line[0] not in [source for source, _ in lines]]
            groups.setdefault(tuple((n, l, tuple(t)) for _, (n, l, t) in lines), []).append(relative)
    listing.write_common()

    offer = f"ordavia-{arguments.version}-win64-qt-source"
    out = [
        f"オルダヴィア {arguments.version}（Windows 版）に含まれる、ほかの人たちが作ったもの",
        "",
        "下のファイルには、ordavia 開発チーム以外の人たちが作ったソフトウェアが含まれて",
        "います。ファイルごとに、含まれているもの、そのライセンス、ライセンスの文書と",
        "著作権表示がこのフォルダ（licenses）のどこにあるかを示します。Debian の著作権",
        "ファイルの中で /usr/share/common-licenses/名前 とある文書は、common-licenses\\名前.txt",
        "にあります。ここに挙げていないファイルは ordavia 開発チームのものです。",
        "",
        "Below, each file of this folder that holds software made by others than the",
        "ordavia developers, with what it holds, under which licence, and where in this",
        "folder (licenses) the licence texts and copyright notices are. A text that",
        "Debian's copyright files name as /usr/share/common-licenses/NAME is",
        "common-licenses\\NAME.txt here. Files not listed are the ordavia developers' own.",
    ]
    for lines, files in sorted(groups.items(), key=lambda item: sorted(item[1])):
        out += ["", "■ " + ", ".join(name.replace("/", "\\") for name in sorted(files))]
        for name, licence, texts in lines:
            out.append("・" + DASH.join([name, licence] + ([", ".join(texts)] if texts else [])))
    out += [
        "",
        "■ ソースコード / Source code",
        f"Qt の DLL とプラグイン（{qt_licence}）と translations\\qtbase_ja.qm（{DEBIAN_COMPONENTS['qt6-translations'][1]}）",
        "は、次の Debian のソースパッケージから作りました。この zip またはインストーラー",
        "と同じ場所にある次のフォルダに、そのファイルと、Qt を作ったときの設定、作り直して",
        "置き換える手順（README.txt）があります。",
        "The Qt DLLs and plugins and translations\\qtbase_ja.qm are made from the Debian",
        "source packages below. The folder below, in the same place as this zip or",
        "installer, holds them, the options Qt was built with, and how to build it again",
        "and put what you build in place of these files (README.txt).",
        f"フォルダ / Folder: {offer}",
    ]
    for source in sources:
        for name, digest in source["files"]:
            out.append("・" + DASH.join([name, f"sha256 {digest}"]))
    write_text(os.path.join(listing.top, "README.txt"), out)


def offer(arguments):
    if os.path.exists(arguments.folder):
        shutil.rmtree(arguments.folder)
    partial = arguments.folder + ".partial"
    if os.path.exists(partial):
        shutil.rmtree(partial)
    os.makedirs(partial)
    sources = [read_dsc(dsc) for dsc in arguments.source_package]
    for dsc, source in zip(arguments.source_package, sources):
        for name, _ in source["files"]:
            origin, target = os.path.join(os.path.dirname(dsc), name), os.path.join(partial, name)
            try:
                os.link(origin, target)
            except OSError:
                shutil.copyfile(origin, target)
    by_source = {source["source"]: source for source in sources}
    base, translations = by_source["qt6-base"], by_source["qt6-translations"]
    with open(os.path.join(arguments.qt, "ordavia-build.txt"), encoding="utf-8") as file:
        options = [line.rstrip("\n") for line in file][2:]
    write_text(os.path.join(partial, "qt-build-options.txt"), options, for_windows=False)
    # The toolchain file as Qt's build read it: its last part, which runs
    # what ordavia's own build makes under wine, does nothing for Qt's.
    with open(arguments.toolchain, encoding="utf-8") as file:
        toolchain = file.read()
    kept = toolchain.split("\n# Programs built here run under wine")[0]
    if kept == toolchain:
        fail(f"{arguments.toolchain} has no part that runs programs under wine to leave out")
    write_text(os.path.join(partial, "toolchain.cmake"),
               ["# The toolchain file Qt for ordavia was built with (ordavia's cmake/mingw-w64-x86_64.cmake",
                "# without its last part, which runs the programs of ordavia's own build under wine).", ""] +
               kept.splitlines(), for_windows=False)
    compiler = query("g++-mingw-w64-x86-64-posix", "Version")
    upstream = base["version"].split("-")[0]
    folder = f"qt6-base-{upstream.split(':')[-1]}"
    write_text(os.path.join(partial, "README.txt"), [
        f"オルダヴィア {arguments.version}（Windows 版）の Qt のソース",
        "",
        f"ordavia-{arguments.version}-win64.zip と ordavia-{arguments.version}-setup.exe の Qt の DLL とプラグインは、",
        f"Debian の qt6-base {base['version']} のソースパッケージ（qt6-base_*.dsc と、それが名前",
        "を挙げる二つの tar ファイル。Debian のパッチを含みます）から、qt-build-options.txt の",
        "設定と toolchain.cmake で作りました。translations\\qtbase_ja.qm は、Debian の",
        f"qt6-translations {translations['version']} のソースパッケージから Debian が作った",
        "qt6-translations-l10n パッケージのファイルそのものです。",
        "",
        "作り直すには、Debian 12（bookworm、amd64）で次のようにします。",
        f"1. apt-get install dpkg-dev cmake ninja-build perl python3 g++-mingw-w64-x86-64-posix={compiler}",
        f"   qt6-base-dev={base['version']} qt6-base-dev-tools={base['version']}",
        "   （Qt を作る道具として、同じ版の Linux 用の Qt を使います）",
        f"2. dpkg-source -x qt6-base_{base['version'].split(':')[-1]}.dsc",
        f"3. cmake -S {folder} -B build -DCMAKE_TOOLCHAIN_FILE=$PWD/toolchain.cmake \\",
        "     -DCMAKE_INSTALL_PREFIX=$PWD/qt $(cat qt-build-options.txt)",
        "4. cmake --build build && cmake --install build",
        "5. qt/bin の Qt6Core.dll、Qt6Gui.dll、Qt6PrintSupport.dll、Qt6Widgets.dll と、",
        "   qt/plugins の platforms\\qwindows.dll、platforms\\qoffscreen.dll、",
        "   styles\\qwindowsvistastyle.dll で、オルダヴィアのフォルダの同じ名前のファイルを",
        "   置き換えます。",
        "qtbase_ja.qm は、dpkg-source -x で qt6-translations を展開し、",
        "lrelease translations/qtbase_ja.ts -qm qtbase_ja.qm で作り直せます（lrelease は",
        "Debian の qt6-l10n-tools にあります）。",
        "",
        "",
        f"The source of Qt in ordavia {arguments.version} for Windows",
        "",
        f"The Qt DLLs and plugins of ordavia-{arguments.version}-win64.zip and ordavia-{arguments.version}-setup.exe",
        f"are built from Debian's source package qt6-base {base['version']} (qt6-base_*.dsc and the",
        "two tar files it names, Debian's patches included) with the options in",
        "qt-build-options.txt and toolchain.cmake. translations\\qtbase_ja.qm is the file of",
        "Debian's package qt6-translations-l10n, which Debian built from the source package",
        f"qt6-translations {translations['version']}.",
        "",
        "To build them again, on Debian 12 (bookworm, amd64):",
        f"1. apt-get install dpkg-dev cmake ninja-build perl python3 g++-mingw-w64-x86-64-posix={compiler}",
        f"   qt6-base-dev={base['version']} qt6-base-dev-tools={base['version']}",
        "   (the build uses the same version of Qt for Linux as its tools)",
        f"2. dpkg-source -x qt6-base_{base['version'].split(':')[-1]}.dsc",
        f"3. cmake -S {folder} -B build -DCMAKE_TOOLCHAIN_FILE=$PWD/toolchain.cmake \\",
        "     -DCMAKE_INSTALL_PREFIX=$PWD/qt $(cat qt-build-options.txt)",
        "4. cmake --build build && cmake --install build",
        "5. Put qt/bin's Qt6Core.dll, Qt6Gui.dll, Qt6PrintSupport.dll and Qt6Widgets.dll,",
        "   and qt/plugins' platforms\\qwindows.dll, platforms\\qoffscreen.dll and",
        "   styles\\qwindowsvistastyle.dll in place of the files of the same names in the",
        "   ordavia folder.",
        "To build qtbase_ja.qm again, unpack qt6-translations with dpkg-source -x and run",
        "lrelease translations/qtbase_ja.ts -qm qtbase_ja.qm (lrelease is in Debian's",
        "qt6-l10n-tools).",
    ])
    os.replace(partial, arguments.folder)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    staging = commands.add_parser("stage")
    staging.add_argument("stage")
    staging.add_argument("--version", required=True)
    staging.add_argument("--qt", required=True)
    staging.add_argument("--qt-source", required=True)
    staging.add_argument("--compiler", required=True)
    staging.add_argument("--objdump", required=True)
    staging.add_argument("--deployed", required=True)
    staging.add_argument("--source-package", action="append", required=True)
    offering = commands.add_parser("offer")
    offering.add_argument("folder")
    offering.add_argument("--version", required=True)
    offering.add_argument("--qt", required=True)
    offering.add_argument("--toolchain", required=True)
    offering.add_argument("--source-package", action="append", required=True)
    arguments = parser.parse_args()
    (stage if arguments.command == "stage" else offer)(arguments)
    return 0


if __name__ == "__main__":
    sys.exit(main())
