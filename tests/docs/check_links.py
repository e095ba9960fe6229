#!/usr/bin/env python3
"""Checks that every relative link in the project's Markdown resolves.

usage: check_links.py ROOT

Reads README.md at ROOT and every .md file under docs/, tools/, bench/ and
examples/. Each inline link or image whose target is not a URL must name a
file or folder that exists, relative to the file the link is in; a target
with #anchor (or an anchor alone, for the same page) must also name a
heading of that Markdown file, as GitHub makes anchors from headings. Text
in code blocks and code spans is not read. Prints one line per broken link
and exits 1 when there is any.
"""
import os
import re
import sys

FOLDERS = ("docs", "tools", "bench", "examples")
# [text](target) and ![alt](target); a title after the target is allowed.
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
CODE_SPAN = re.compile(r"`+[^`]*`+")
HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")


def markdown_files(root):
    files = [os.path.join(root, "README.md")]
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            files += [os.path.join(directory, n) for n in sorted(names) if n.endswith(".md")]
    return [f for f in files if os.path.isfile(f)]


def prose_lines(text, keep_code_spans=False):
    """The lines outside fenced code blocks, with code spans blanked unless kept."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line if keep_code_spans else CODE_SPAN.sub("", line)


def anchor(heading):
    """GitHub's anchor for a heading: lower case, punctuation dropped, spaces to hyphens."""
    text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", lambda m: m.group(1) or "", heading)
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


def anchors_of(path):
    found, seen = set(), {}
    with open(path, encoding="utf-8") as f:
        for _, line in prose_lines(f.read(), keep_code_spans=True):
            m = HEADING.match(line)
            if m:
                base = anchor(m.group(1))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else "%s-%d" % (base, count))
    return found


def broken_links(root):
    """(file, line, target, why) for every link that does not resolve."""
    broken = []
    for path in markdown_files(root):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for number, line in prose_lines(text):
            for target in LINK.findall(line):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
                    continue  # a URL: https:, mailto: ...
                file_part, _, fragment = target.partition("#")
                resolved = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                where = os.path.relpath(path, root)
                if not os.path.exists(resolved):
                    broken.append((where, number, target, "no such file"))
                elif fragment and resolved.endswith(".md") and fragment not in anchors_of(resolved):
                    broken.append((where, number, target, "no such heading"))
    return broken


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    broken = broken_links(argv[1])
    for where, number, target, why in broken:
        print("%s:%d: %s (%s)" % (where, number, target, why))
    checked = len(markdown_files(argv[1]))
    print("%d broken link(s) in %d Markdown file(s)" % (len(broken), checked))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
