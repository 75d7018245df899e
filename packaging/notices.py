#!/usr/bin/env python3
"""The licence and third-party notices of a program, made from the build's own list.

  notices.py make  --program NAME --version V --licence LICENSE --notices OUT
                   [--copyright OUT] [--linkage BINARY]... [--embedded FILE]... [--vcpkg DIR]
  notices.py check --notices FILE [--vcpkg DIR] BINARY_OR_FOLDER...

make: the components come from the build. --linkage names a binary linked like the program
(`ldd` lists every shared library it loads); --embedded names a file compiled into it (fonts,
header-only libraries). On Debian each of them is traced to the package that owns it (`dpkg -S`)
and that package's /usr/share/doc/<package>/copyright; with --vcpkg (the installed tree of one
triplet) to the vcpkg port whose file list holds it and that port's share/<port>/copyright, and
every port that installs a library counts as linked. An embedded file that neither owns is
accepted only with a COPYRIGHT file beside it. Writes the notices file (plain text that reads as
Markdown: the program's licence, then one section per component with its licence and where its
text is) and, with --copyright, the Debian copyright file of the package (DEP-5).

check: fails when a library the given binaries load (`ldd`), or a DLL in the given folders
(with --vcpkg), belongs to no component the notices file names. Every failure is printed and
ends the script with status 1.
"""

import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys
import textwrap

DEP5_FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
PROJECT = "ZelmoDesktop"
HOLDER = "the ZelmoDesktop authors"
# What the Windows installer carries from Microsoft rather than from a vcpkg port: the C++
# runtime of Visual Studio (CMake's InstallRequiredSystemLibraries) and the Direct3D shader
# compiler of the Windows SDK, which Qt's deployment may add.
MSVC_RUNTIME = re.compile(r"^((msvcp|vcruntime|concrt|vccorlib|vcomp)[0-9_a-z]*|d3dcompiler_[0-9]+)\.dll$", re.I)

# Debian packages whose copyright file is not machine-readable: their main licence, as that
# file states it (the file stays the authoritative text).
FREE_FORM_LICENCES = {
    "glibc": "LGPL-2.1+ (with parts under other free licences)",
    "gcc-12": "GPL-3+ with the GCC Runtime Library Exception 3.1",
    "fontconfig": "MIT-style (fontconfig licence)",
    "libgcrypt20": "LGPL-2.1+",
    "krb5": "MIT-style (Kerberos licence)",
    "libproxy": "LGPL-2.1+",
    "libx11": "MIT/X11",
    "libxau": "MIT/X11",
    "libxdmcp": "MIT/X11",
    "libxcb": "MIT/X11",
    "libxkbcommon": "MIT",
}


class Failure(Exception):
    pass


# ---- DEP-5 ----------------------------------------------------------------------------------

def paragraphs(text):
    """The paragraphs of a deb822 text as lists of (field, value lines), in order."""
    result, current, field = [], [], None
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if current:
                result.append(current)
            current, field = [], None
        elif line[0] in " \t" and field is not None:
            current[-1][1].append(line)
        elif ":" in line:
            field, value = line.split(":", 1)
            current.append((field.strip(), [value.strip()]))
        else:
            return None  # not deb822
    if current:
        result.append(current)
    return result


def field(paragraph, name):
    for key, lines in paragraph:
        if key.lower() == name.lower():
            return lines
    return None


class Copyright:
    """A Debian copyright file; `machine` tells whether it is in the DEP-5 format."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8", errors="replace") as f:
            self.text = f.read()
        parsed = paragraphs(self.text)
        self.machine = bool(parsed) and field(parsed[0], "Format") is not None
        self.files, self.licences = [], {}
        if not self.machine:
            return
        for paragraph in parsed[1:]:
            licence = field(paragraph, "License")
            if licence is None:
                continue
            files = field(paragraph, "Files")
            if files is None:
                self.licences.setdefault(licence[0], licence[1:])
            else:
                self.files.append({
                    "files": " ".join(files).split(),
                    "copyright": field(paragraph, "Copyright") or [],
                    "licence": licence[0],
                    "text": licence[1:],
                })

    @staticmethod
    def of(path):
        try:
            return Copyright(path)
        except OSError as error:
            raise Failure("cannot read the copyright file %s: %s" % (path, error.strerror))

    def main(self):
        """The paragraph of `Files: *`, or the first one."""
        for entry in self.files:
            if "*" in entry["files"]:
                return entry
        return self.files[0] if self.files else None

    def other_licences(self):
        main = self.main()
        names = []
        for entry in self.files:
            if entry is main or all(f.startswith("debian/") for f in entry["files"]):
                continue
            if entry["licence"] != main["licence"] and entry["licence"] not in names:
                names.append(entry["licence"])
        return names

    def licence_text(self, name):
        """The text lines (deb822 continuation lines) of the licence `name`."""
        if self.licences.get(name):
            return self.licences[name]
        for entry in self.files:
            if entry["licence"] == name and entry["text"]:
                return entry["text"]
        return None


def licence_names(expression):
    """The short names in a licence expression ("GPL-2+ or LGPL-3 with X exception")."""
    names = []
    for part in re.split(r"\s+(?:or|and)\s+|,\s*", expression):
        part = re.sub(r"\s+with\s+.*$", "", part.strip())
        if part and part not in names:
            names.append(part)
    return names


# ---- who owns a file -------------------------------------------------------------------------

def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(command), result.stderr.strip()))
    return result.stdout


def ldd(binary):
    """The files of the shared libraries `binary` loads."""
    libraries = []
    for line in run(["ldd", binary]).splitlines():
        line = line.strip()
        if "=>" in line:
            target = line.split("=>", 1)[1].split("(")[0].strip()
            if target == "not found" or not target:
                raise Failure("%s: %s is not found" % (binary, line.split()[0]))
            libraries.append(target)
        elif line.startswith("/"):
            libraries.append(line.split()[0])
    return libraries


class Debian:
    """Components are Debian packages, grouped by their source package."""

    kind = "Debian packages"

    def __init__(self):
        self.cache = {}

    def owner(self, path):
        return self.owners([path])[path]

    def owners(self, paths):
        """The package that owns each path (None for none), in one query."""
        variants = {}
        for path in paths:
            candidates = [path, os.path.realpath(path)]
            for candidate in list(candidates):
                # With a merged /usr, the loader may name /lib/... for what dpkg knows as /usr/lib/...
                candidates.append(candidate[4:] if candidate.startswith("/usr/") else "/usr" + candidate)
            variants[path] = list(dict.fromkeys(candidates))
        wanted = sorted({c for cs in variants.values() for c in cs if c not in self.cache})
        if wanted:
            # Exit status 1 only says that some of them are owned by nobody.
            result = subprocess.run(["dpkg-query", "-S"] + wanted, capture_output=True, text=True)
            found = {}
            for line in result.stdout.splitlines():
                owners, _, owned = line.partition(": ")
                if "," not in owners:
                    found[owned.strip()] = owners.split(":")[0].strip()
            for candidate in wanted:
                self.cache[candidate] = found.get(candidate)
        return {path: next((self.cache[c] for c in cs if self.cache[c]), None) for path, cs in variants.items()}

    def describe(self, packages):
        """Version, source package and summary of each package."""
        out = run(["dpkg-query", "-W", "-f", "${Package}\t${Version}\t${source:Package}\t${binary:Summary}\n"]
                  + sorted(packages))
        info = {}
        for line in out.splitlines():
            name, version, source, summary = line.split("\t")
            if name in packages:
                info[name] = {"version": version, "source": source or name, "summary": summary}
        return info

    def components(self, packages):
        info = self.describe(packages)
        groups = collections.OrderedDict()
        for package in sorted(packages, key=lambda p: (info[p]["source"], p)):
            groups.setdefault(info[package]["source"], []).append(package)
        result = []
        for source, members in groups.items():
            copyright = Copyright.of("/usr/share/doc/%s/copyright" % members[0])
            main = copyright.main() if copyright.machine else None
            if main:
                licence = main["licence"]
                others = copyright.other_licences()
            elif source in FREE_FORM_LICENCES:
                licence, others = FREE_FORM_LICENCES[source], []
            else:
                licence, others = "stated in its copyright file (not machine-readable)", []
            result.append({
                "name": source,
                "version": info[members[0]]["version"],
                "summary": "; ".join(dict.fromkeys(info[p]["summary"] for p in members)),
                "members": ["%s %s" % (p, info[p]["version"]) for p in members],
                "licence": licence,
                "other_licences": others,
                "copyright": copyright,
                "text_at": copyright.path,
                "source_hint": "Debian's source package %s (apt-get source %s)" % (source, source),
                "replace_hint": "the package's shared libraries can be replaced by another build of "
                                "a compatible version",
            })
        return result


class Vcpkg:
    """Components are the ports of one installed vcpkg triplet."""

    kind = "vcpkg ports"

    def __init__(self, triplet_dir):
        self.triplet_dir = os.path.abspath(triplet_dir)
        self.triplet = os.path.basename(self.triplet_dir)
        info_dir = os.path.join(os.path.dirname(self.triplet_dir), "vcpkg", "info")
        self.files = {}      # lower-case path below the triplet folder -> port
        self.basenames = {}  # lower-case DLL name -> port
        self.versions = {}
        self.libraries = set()
        for listing in glob.glob(os.path.join(info_dir, "*_%s.list" % self.triplet)):
            stem = os.path.basename(listing)[: -len("_%s.list" % self.triplet)]
            port, _, version = stem.partition("_")
            self.versions[port] = version
            with open(listing, encoding="utf-8") as f:
                for line in f:
                    entry = line.strip().replace("\\", "/")
                    if not entry.startswith(self.triplet + "/") or entry.endswith("/"):
                        continue
                    relative = entry[len(self.triplet) + 1:]
                    self.files[relative.lower()] = port
                    if relative.lower().endswith(".dll") and not relative.lower().startswith("debug/"):
                        self.basenames[os.path.basename(relative).lower()] = port
                        self.libraries.add(port)
        if not self.versions:
            raise Failure("no vcpkg file lists for %s in %s" % (self.triplet, info_dir))

    def owner(self, path):
        full = os.path.abspath(path)
        if full.lower().startswith(self.triplet_dir.lower() + os.sep):
            relative = full[len(self.triplet_dir) + 1:].replace("\\", "/").lower()
            if relative in self.files:
                return self.files[relative]
        return self.basenames.get(os.path.basename(path).lower())

    def owners(self, paths):
        return {path: self.owner(path) for path in paths}

    def licence_of(self, port):
        spdx = os.path.join(self.triplet_dir, "share", port, "vcpkg.spdx.json")
        try:
            with open(spdx, encoding="utf-8") as f:
                for package in json.load(f).get("packages", []):
                    if package.get("name") == port:
                        for key in ("licenseDeclared", "licenseConcluded"):
                            if package.get(key) and package[key] != "NOASSERTION":
                                return package[key]
        except (OSError, ValueError):
            pass
        return "as stated in its copyright text below"

    def components(self, ports):
        result = []
        for port in sorted(ports):
            path = os.path.join(self.triplet_dir, "share", port, "copyright")
            if not os.path.exists(path):
                raise Failure("the vcpkg port %s has no share/%s/copyright" % (port, port))
            result.append({
                "name": port,
                "version": self.versions.get(port, ""),
                "summary": "",
                "members": ["%s %s" % (port, self.versions.get(port, ""))],
                "licence": self.licence_of(port),
                "other_licences": [],
                "copyright": Copyright.of(path),
                "text_at": None,  # the text travels inside the notices
                "source_hint": "the vcpkg port %s %s" % (port, self.versions.get(port, "")),
                "replace_hint": "its DLLs beside the program can be replaced by another build of a "
                                "compatible version",
            })
        return result


# ---- make --------------------------------------------------------------------------------------

def indented(text):
    return "\n".join(("    " + line).rstrip() for line in text.splitlines()) + "\n"


def deb822_text(lines):
    return "\n".join(line.rstrip() if line.strip() else " ." for line in lines)


def apache_dep5_text():
    return deb822_text([" " + line if line else "" for line in [
        'Licensed under the Apache License, Version 2.0 (the "License"); you may not',
        "use this software except in compliance with the License. Unless required by",
        "applicable law or agreed to in writing, software distributed under the License",
        'is distributed on an "AS IS" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY',
        "KIND, either express or implied. See the License for the specific language",
        "governing permissions and limitations under the License.",
        "",
        "On Debian systems, the complete text of the Apache License, Version 2.0 can be",
        'found in "/usr/share/common-licenses/Apache-2.0".',
    ]])


def section(component, embedded_files=None):
    lines = ["### %s %s" % (component["name"], component["version"]), ""]
    if component["summary"]:
        lines += [component["summary"] + ".", ""]
    if embedded_files:
        lines += ["Compiled into the program: %s." % ", ".join(os.path.basename(f) for f in embedded_files)]
    lines += ["Licence: %s." % component["licence"]]
    if component["other_licences"]:
        lines += ["Some of its parts: %s." % ", ".join(component["other_licences"])]
    if re.search(r"\bLGPL", component["licence"]):
        lines += ["Used under the LGPL: the program links it dynamically, so %s; its source is %s."
                  % (component["replace_hint"], component["source_hint"])]
    lines += ["%s: %s." % (component["kind"], ", ".join(component["members"]))]
    if component["text_at"] and not embedded_files:
        lines += ["Text: %s." % component["text_at"], ""]
    else:
        where = component["text_at"] or "its copyright text"
        lines += ["Its copyright file (%s):" % where, "", indented(component["copyright"].text)]
    # The list of members stays on one line: the check reads it.
    keep = ("    ", component["kind"] + ":")
    return "\n".join(line if line.startswith(keep) else
                     textwrap.fill(line, 100, break_on_hyphens=False, break_long_words=False)
                     for line in lines) + "\n"


def dep5(program, embedded, licence_owner):
    """The Debian copyright file: the program's own licence and the components compiled in."""
    out = ["Format: " + DEP5_FORMAT,
           "Upstream-Name: " + PROJECT,
           "Comment: %s also links shared libraries of other Debian packages, each with its" % program,
           " own copyright file in /usr/share/doc. /usr/share/doc/%s/NOTICES.txt names them" % program,
           " all with their licences.",
           "",
           "Files: *",
           "Copyright: " + HOLDER,
           "License: Apache-2.0",
           ""]
    texts = collections.OrderedDict([("Apache-2.0", apache_dep5_text())])
    for component, files in embedded:
        main = component["copyright"].main() if component["copyright"].machine else None
        if not main:
            raise Failure("%s is compiled in, but its copyright file %s is not machine-readable"
                          % (component["name"], component["copyright"].path))
        out += ["Files: " + " ".join(f.lstrip("/") for f in files),
                "Copyright: " + (main["copyright"][0] if main["copyright"] else "its authors")]
        out += [" " + line.strip() for line in main["copyright"][1:]]
        out += ["License: " + main["licence"],
                "Comment: Compiled into the program from the Debian package %s;" % ", ".join(component["members"]),
                " %s names the authors of all its parts." % component["copyright"].path,
                ""]
        for name in licence_names(main["licence"]):
            if name in texts:
                continue
            text = component["copyright"].licence_text(name)
            if not text:
                raise Failure("%s: no text of the licence %s" % (component["copyright"].path, name))
            texts[name] = deb822_text(text)
    for name, text in texts.items():
        out += ["License: " + name, text, ""]
    return "\n".join(out).rstrip("\n") + "\n"


def make(args):
    backend = Vcpkg(args.vcpkg) if args.vcpkg else Debian()
    linked = set(backend.libraries) if args.vcpkg else set()
    for binary in args.linkage:
        libraries = ldd(binary)
        for library, owner in backend.owners(libraries).items():
            if not owner:
                raise Failure("%s loads %s, which no package owns" % (binary, library))
            linked.add(owner)
    embedded = collections.OrderedDict()  # owner -> files
    local = []                            # (file, COPYRIGHT beside it)
    for path in args.embedded:
        owner = backend.owner(path)
        if owner:
            embedded.setdefault(owner, []).append(path)
            continue
        beside = os.path.join(os.path.dirname(path), "COPYRIGHT")
        if not os.path.exists(beside):
            raise Failure("%s is compiled in, but no package owns it and no COPYRIGHT lies beside it" % path)
        local.append((path, beside))

    components = {c["name"]: c for c in backend.components(linked | set(embedded))}
    for c in components.values():
        c["kind"] = backend.kind
    by_member = {}
    for c in components.values():
        for member in c["members"]:
            by_member[member.split()[0]] = c
    embedded_components = collections.OrderedDict()
    for owner, files in embedded.items():
        component = by_member[owner]
        embedded_components.setdefault(component["name"], (component, []))[1].extend(files)

    with open(args.licence, encoding="utf-8") as f:
        licence_text = f.read()
    title = "%s %s: licence and third-party notices" % (args.program, args.version)
    out = [title, "=" * len(title), "",
           textwrap.fill("%s is Copyright %s and licensed under the Apache License, Version 2.0; "
                         "its text is at the end of this file. It contains and uses the components "
                         "below, each under its own licence." % (args.program, HOLDER), 100), ""]
    if embedded_components or local:
        out += ["Compiled into the program", "-------------------------", ""]
        for component, files in embedded_components.values():
            out.append(section(component, files))
        groups = collections.OrderedDict()
        for path, beside in local:
            groups.setdefault(beside, []).append(path)
        for beside, files in groups.items():
            out += ["### %s" % ", ".join(os.path.basename(f) for f in files), "",
                    "Compiled into the program. Its copyright file (%s):" % os.path.basename(beside), ""]
            with open(beside, encoding="utf-8", errors="replace") as f:
                out.append(indented(f.read()))
    linked_only = [c for name, c in sorted(components.items()) if name not in embedded_components]
    if linked_only:
        out += ["Libraries it links", "------------------", ""]
        for component in linked_only:
            out.append(section(component))
    if args.vcpkg:
        out += ["### Microsoft Visual C++ runtime", "",
                textwrap.fill("The C++ runtime libraries of Visual Studio (msvcp140.dll, vcruntime140.dll "
                              "and their companions) and, where Qt's deployment adds it, the Direct3D "
                              "shader compiler of the Windows SDK (d3dcompiler_47.dll), installed beside "
                              "the program under the Microsoft Software License Terms of Visual Studio "
                              "and of the Windows SDK, which allow them to be redistributed with it.",
                              100), ""]
    out += ["Apache License 2.0", "------------------", "", indented(licence_text)]
    write(args.notices, "\n".join(out))
    if args.copyright:
        if args.vcpkg:
            raise Failure("a Debian copyright file is made from Debian packages only")
        write(args.copyright, dep5(args.program, list(embedded_components.values()), backend))


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, path)


# ---- check -------------------------------------------------------------------------------------

def noticed(path):
    """The package or port names the notices file lists."""
    names = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            match = re.match(r"^(?:Debian packages|vcpkg ports): (.*)\.$", line.rstrip("\n"))
            if match:
                names.update(item.split()[0] for item in match.group(1).split(", "))
    return names


def check(args):
    names = noticed(args.notices)
    if not names:
        raise Failure("%s names no component" % args.notices)
    backend = Vcpkg(args.vcpkg) if args.vcpkg else Debian()
    missing = []
    for target in args.targets:
        if args.vcpkg:
            for dll in sorted(glob.glob(os.path.join(target, "**", "*.dll"), recursive=True)):
                owner = backend.owner(dll)
                if owner is None and MSVC_RUNTIME.match(os.path.basename(dll)):
                    continue  # the notices carry the runtime's own section
                if owner not in names:
                    missing.append("%s (%s)" % (os.path.relpath(dll, target), owner or "no vcpkg port"))
        else:
            for library, owner in backend.owners(ldd(target)).items():
                if owner not in names:
                    missing.append("%s: %s (%s)" % (os.path.basename(target), library, owner or "no package"))
    if missing:
        raise Failure("no notice in %s for:\n  %s" % (args.notices, "\n  ".join(missing)))
    print("notices: every library of %s has a notice" % ", ".join(os.path.basename(t) for t in args.targets))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    m = commands.add_parser("make")
    m.add_argument("--program", required=True)
    m.add_argument("--version", required=True)
    m.add_argument("--licence", required=True)
    m.add_argument("--notices", required=True)
    m.add_argument("--copyright")
    m.add_argument("--linkage", action="append", default=[])
    m.add_argument("--embedded", action="append", default=[])
    m.add_argument("--vcpkg")
    c = commands.add_parser("check")
    c.add_argument("--notices", required=True)
    c.add_argument("--vcpkg")
    c.add_argument("targets", nargs="+")
    args = parser.parse_args()
    try:
        (make if args.command == "make" else check)(args)
    except Failure as failure:
        print("notices: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
