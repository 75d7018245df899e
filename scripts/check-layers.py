#!/usr/bin/env python3
"""Checks the layer rules of the client's sources (src/ under the given root).

The build already refuses most upward includes: every layer library compiles against an include
root that holds only its own layer and the layers below it (src/CMakeLists.txt). This scan covers
what that cannot see: headers that no file of their own layer compiles, Windows-only folders that
this machine never builds, and the libraries a layer may use, whose headers all sit on one
include path. Rules, each reported by name:

  layer-order        a file includes a layer that is neither its own nor below it
  presentation-data  presentation includes data or di (only the composition root, src/app, may)
  unknown-root       a quoted include that names no layer of src/ (tests, tools, generated files)
  library            a layer includes a library it does not link (Qt and QCoro modules, libzip, zlib)
  platform           a Windows header outside a folder named win/ and not behind #ifdef Q_OS_WIN
                     (or _WIN32)

Usage: check-layers.py [--qt-include DIR] [ROOT]   (ROOT: the repository, default: this one)
Prints one line per violation, "path:line: rule: what", and exits 1 when there is any.
"""

import argparse
import os
import re
import subprocess
import sys

# Each layer and what it may include of the others.
LAYERS = {
    "core": {"core"},
    "models": {"core", "models"},
    "domain": {"core", "models", "domain"},
    "data": {"core", "models", "domain", "data"},
    "di": {"core", "models", "domain", "data", "di"},
    "presentation": {"core", "models", "domain", "presentation"},
    "app": {"core", "models", "domain", "data", "di", "presentation", "app"},
}

# The libraries each layer links (src/CMakeLists.txt), by the names the scan gives them.
_CORE_LIBS = {"QtCore", "QCoroCore"}
_DATA_LIBS = _CORE_LIBS | {"QtNetwork", "QCoroNetwork", "libzip", "zlib"}
_PRESENTATION_LIBS = _CORE_LIBS | {"QtGui", "QtWidgets", "QtSvg", "QtNetwork", "QCoroNetwork", "zlib"}
LIBRARIES = {
    "core": _CORE_LIBS,
    "models": _CORE_LIBS,
    "domain": _CORE_LIBS,
    "data": _DATA_LIBS,
    "di": _DATA_LIBS,
    "presentation": _PRESENTATION_LIBS,
    "app": None,  # the composition root links everything
}

QCORO_NETWORK = {"QCoroNetwork", "QCoroNetworkReply", "QCoroAbstractSocket", "QCoroTcpServer", "QCoroLocalSocket"}
OTHER_LIBRARIES = {"zip.h": "libzip", "zlib.h": "zlib"}
WINDOWS_HEADERS = {"windows.h", "wincrypt.h", "wintrust.h", "softpub.h", "winver.h", "shellapi.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITION = re.compile(r'^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)')
WINDOWS_MACRO = re.compile(r'\b(Q_OS_WIN|_WIN32)\b')


def default_qt_include():
    for tool in ("qmake6", "qmake"):
        try:
            out = subprocess.run([tool, "-query", "QT_INSTALL_HEADERS"], capture_output=True, text=True, check=True)
            path = out.stdout.strip()
            if os.path.isdir(path):
                return path
        except (OSError, subprocess.CalledProcessError):
            continue
    path = "/usr/include/x86_64-linux-gnu/qt6"
    return path if os.path.isdir(path) else None


class QtModules:
    """Which Qt module a header such as <QWidget> or <QtWidgets/QWidget> belongs to."""

    def __init__(self, root):
        self.by_name = {}
        if not root:
            return
        for module in sorted(os.listdir(root)):
            folder = os.path.join(root, module)
            if module.startswith("Qt") and os.path.isdir(folder):
                for name in os.listdir(folder):
                    self.by_name.setdefault(name, module)

    def module_of(self, header):
        if header.startswith("QCoro"):
            return "QCoroNetwork" if header in QCORO_NETWORK else "QCoroCore"
        first = header.split("/", 1)[0]
        if "/" in header and first.startswith("Qt"):
            return first
        return self.by_name.get(header)


def layer_of(relative):
    parts = relative.split(os.sep)
    return parts[0] if parts and parts[0] in LAYERS else None


def check_file(path, relative, qt, problems):
    layer = layer_of(relative)
    if layer is None:
        return
    in_win_folder = "win" in relative.split(os.sep)[:-1]
    # For each open #if: "win" (#ifdef Q_OS_WIN), "other" (#ifndef _WIN32, #if !defined(...)) or
    # None, and whether its #else branch is the one now read.
    conditions = []

    def in_windows_branch():
        return any((kind == "win") != in_else for kind, in_else in conditions if kind)

    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            condition = CONDITION.match(line)
            if condition:
                directive, rest = condition.groups()
                kind = None
                if WINDOWS_MACRO.search(rest):
                    kind = "other" if directive == "ifndef" or "!" in rest else "win"
                if directive in ("if", "ifdef", "ifndef"):
                    conditions.append((kind, False))
                elif directive == "elif" and conditions:
                    conditions[-1] = (kind, False)
                elif directive == "else" and conditions:
                    conditions[-1] = (conditions[-1][0], True)
                elif directive == "endif" and conditions:
                    conditions.pop()
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{relative}:{number}"
            if kind == '"':
                root = header.split("/", 1)[0] if "/" in header else None
                if root not in LAYERS:
                    problems.append(f"{where}: unknown-root: {header} names no layer of src/")
                elif layer == "presentation" and root in ("data", "di"):
                    problems.append(f"{where}: presentation-data: presentation includes {header}; only src/app joins them")
                elif root not in LAYERS[layer]:
                    problems.append(f"{where}: layer-order: {layer} includes {header} from {root}, which is not below it")
                continue
            base = os.path.basename(header).lower()
            if base in WINDOWS_HEADERS:
                if not in_win_folder and not in_windows_branch():
                    problems.append(f"{where}: platform: <{header}> outside a folder named win/")
                continue
            allowed = LIBRARIES[layer]
            library = OTHER_LIBRARIES.get(header) or qt.module_of(header)
            if allowed is not None and library is not None and library not in allowed:
                problems.append(f"{where}: library: {layer} includes <{header}> of {library}, which it does not link")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--qt-include", default=None, help="Qt's include folder (default: asked from qmake)")
    args = parser.parse_args()
    src = os.path.join(args.root, "src")
    if not os.path.isdir(src):
        print(f"check-layers: no src/ in {args.root}", file=sys.stderr)
        return 2
    qt_root = args.qt_include or default_qt_include()
    if not qt_root:
        print("check-layers: Qt's include folder not found (give --qt-include)", file=sys.stderr)
        return 2
    qt = QtModules(qt_root)
    problems = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                check_file(path, os.path.relpath(path, src), qt, problems)
    for problem in sorted(problems):
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} violation(s) of the layer rules (docs/architecture.md, section 1)",
              file=sys.stderr)
        return 1
    print("check-layers: every include keeps to the layer rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
