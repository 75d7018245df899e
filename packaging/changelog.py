#!/usr/bin/env python3
"""The changelog of a Debian package, made from CHANGELOG.md.

  changelog.py CHANGELOG.md --package NAME --version V --maintainer "Name <address>"
               --date YYYY-MM-DD --output changelog.gz

Every "## <version>" section of CHANGELOG.md becomes one entry, newest first, as Debian's
changelog format has it: the text before the first "### " heading becomes the first item, each
"### Group" a "[ Group ]" line and each "- " item a "*" item, wrapped at 78 columns. The top
section must be the version being built. A section heading may carry its date
("## 1.2.0 - 2027-03-01"); the top one falls back to --date. The output is compressed the way
Debian wants it (gzip -9, no name, no time stamp). Fails with status 1 and a message otherwise.
"""

import argparse
import datetime
import email.utils
import gzip
import os
import re
import sys
import textwrap

HEADING = re.compile(r"^## +([0-9][0-9A-Za-z.+~-]*)(?:\s+[-\u2013\u2014]+\s+(\d{4}-\d{2}-\d{2}))?\s*$")


class Failure(Exception):
    pass


def sections(text):
    """[(version, date or None, body lines)] in file order."""
    result = []
    for line in text.splitlines():
        heading = HEADING.match(line)
        if heading:
            result.append((heading.group(1), heading.group(2), []))
        elif line.startswith("## "):
            raise Failure("not a version heading: %s" % line)
        elif result:
            result[-1][2].append(line)
    return result


def plain(text):
    """Markdown inline marks out: `code`, **bold**, [text](link)."""
    text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
    return text.replace("`", "").replace("**", "")


def items(body):
    """[(group or None, item text)] from a section's lines."""
    result, group, current, prose = [], None, None, []

    def finish():
        nonlocal current
        if current is not None:
            result.append((group, " ".join(current)))
        current = None

    for line in body:
        stripped = line.strip()
        if line.startswith("### "):
            finish()
            group = plain(line[4:].strip())
        elif stripped.startswith("- "):
            finish()
            current = [plain(stripped[2:])]
        elif not stripped:
            finish()
        elif current is not None:
            current.append(plain(stripped))
        elif group is None:
            prose.append(plain(stripped))
    finish()
    if prose:
        result.insert(0, (None, " ".join(prose)))
    return result


def entry(package, version, date, maintainer, body):
    lines = ["%s (%s) unstable; urgency=medium" % (package, version), ""]
    group = None
    for item_group, text in items(body):
        if item_group != group:
            if group is not None or lines[-1] != "":
                lines.append("")
            lines.append("  [ %s ]" % item_group)
            group = item_group
        lines += textwrap.wrap(text, 78, initial_indent="  * ", subsequent_indent="    ",
                               break_on_hyphens=False, break_long_words=False)
    if len(lines) == 2:
        raise Failure("the section %s says nothing" % version)
    when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
    lines += ["", " -- %s  %s" % (maintainer, email.utils.format_datetime(when)), ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("changelog")
    parser.add_argument("--package", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--maintainer", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    try:
        with open(args.changelog, encoding="utf-8") as f:
            found = sections(f.read())
        if not found:
            raise Failure("%s has no version section" % args.changelog)
        if found[0][0] != args.version:
            raise Failure("the top section of %s is %s, not the version being built, %s"
                          % (args.changelog, found[0][0], args.version))
        text = []
        for index, (version, date, body) in enumerate(found):
            if date is None and index > 0:
                raise Failure("the section %s has no date" % version)
            text.append(entry(args.package, version, date or args.date, args.maintainer, body))
        temporary = args.output + ".tmp"
        with open(temporary, "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as f:
                f.write("\n".join(text).encode("utf-8"))
        os.replace(temporary, args.output)
    except (Failure, OSError, ValueError) as failure:
        print("changelog: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
