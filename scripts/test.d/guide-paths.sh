#!/usr/bin/env bash
# Every path the house guide (docs/architecture.md) names must exist: its links, and the paths
# it writes as code (`src/...`, `tests/...`, `scripts/...`), unless they hold a placeholder
# (<m>, *, …) or name something the build makes (build/...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
python3 - "$root" <<'PY'
import os, re, sys
root = sys.argv[1]
guide = os.path.join(root, "docs", "architecture.md")
text = open(guide, encoding="utf-8").read()
missing = []
for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", text):
    if re.match(r"[a-z]+://", target):
        continue
    if not os.path.exists(os.path.normpath(os.path.join(root, "docs", target))):
        missing.append(f"link {target}")
tops = ("src/", "tests/", "scripts/", "tools/", "docs/", "res/", "packaging/", "cmake/", "server/", ".github/")
for code in re.findall(r"`([^`\n]+)`", text):
    for word in code.split():
        word = word.rstrip(",.;:)")
        if not word.startswith(tops) or re.search(r"[<>*…{}$]", word):
            continue
        if not os.path.exists(os.path.join(root, word)):
            missing.append(f"path {word}")
if missing:
    print("guide-paths: docs/architecture.md names what does not exist:", file=sys.stderr)
    for item in sorted(set(missing)):
        print(f"  {item}", file=sys.stderr)
    sys.exit(1)
print("guide-paths: every path docs/architecture.md names exists")
PY
