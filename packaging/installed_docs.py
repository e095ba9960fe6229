#!/usr/bin/env python3
"""Lays out the documents particles-dev installs, and the reference's start page.

usage: installed_docs.py SOURCE_ROOT STAGE EXAMPLES_PLACE

STAGE receives README.md, docs/ (its Markdown and pictures) and the
phone remote's README at the same relative places as in the source tree, so
their links between each other keep working once installed beside the
examples (installed separately as examples/). A link to anything that is not
installed (benchmarks, tests, sources) would be dead on a reader's machine:
it becomes its plain text. STAGE/runtime/installation.md is the installation
guide as the particles package carries it, alone. STAGE/start.md is the HTML reference's main page:
the framework guide, then the gallery, then where the examples live
(EXAMPLES_PLACE), with links rewritten for a page that sits in html/.
"""
import os
import re
import shutil
import sys

# The installed set, as paths relative to the source root (folders end in /).
INSTALLED = ("README.md", "docs/", "examples/", "tools/phone-remote/README.md")
# Debian keeps a package's licence in its copyright file, which is installed
# beside these documents: a link to the licence leads there.
RENAMED = {"LICENSE": "copyright"}
COPIED_MARKDOWN = ("README.md", "tools/phone-remote/README.md")
LINK = re.compile(r"(!?)\[([^\]]*)\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
CODE_SPAN = re.compile(r"`+[^`]*`+")


def is_url(target):
    return re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE) is not None


def installed(path, places=INSTALLED):
    """Whether a source-relative path is among what is installed."""
    return any(path == p.rstrip("/") or (p.endswith("/") and path.startswith(p)) for p in places)


def rewrite_links(text, rewrite):
    """Applies rewrite(match) to each link outside code blocks and code spans."""
    out, fenced = [], False
    for line in text.split("\n"):
        if FENCE.match(line):
            fenced = not fenced
        if fenced or FENCE.match(line):
            out.append(line)
            continue
        spans = [m.span() for m in CODE_SPAN.finditer(line)]

        def one(m):
            if any(a <= m.start() < b for a, b in spans):
                return m.group(0)
            return rewrite(m)

        out.append(LINK.sub(one, line))
    return "\n".join(out)


def source_path(document, target):
    """The source-relative path a link in document (source-relative) names."""
    file_part = target.partition("#")[0]
    if not file_part:
        return document
    return os.path.normpath(os.path.join(os.path.dirname(document), file_part))


def unlinked(label, path):
    """A dead link's text, naming the source file when the text does not."""
    if path in label.strip("`"):
        return label
    return "%s (`%s` in the source tree)" % (label, path)


def for_installation(document, text, places=INSTALLED):
    """Links to what is not installed (in places) become their text."""

    def rewrite(m):
        bang, label, target = m.groups()
        path = source_path(document, target)
        if is_url(target) or installed(path, places):
            return m.group(0)
        if path in RENAMED:
            return "%s[%s](%s)" % (bang, label, os.path.relpath(RENAMED[path], os.path.dirname(document) or "."))
        return unlinked(label, path) if not bang else ""

    return rewrite_links(text, rewrite)


def for_start_page(document, text):
    """Links rewritten for a page in html/, beside docs/ and examples/.

    Pictures are named by their file name alone: Doxygen finds them on its
    IMAGE_PATH and copies them into html/ itself.
    """

    def rewrite(m):
        bang, label, target = m.groups()
        if is_url(target):
            return m.group(0)
        path = source_path(document, target)
        if bang:
            return "![%s](%s)" % (label, os.path.basename(path))
        if not installed(path):
            return unlinked(label, path)
        fragment = target.partition("#")[2]
        href = "../%s%s" % (path, "#" + fragment if fragment else "")
        # Doxygen takes a Markdown link to a .md file for a page of its own
        # and fails on one it was not given: a plain HTML link it leaves be.
        if path.endswith(".md"):
            return '<a href="%s">%s</a>' % (href, label)
        return "[%s](%s)" % (label, href)

    return rewrite_links(text, rewrite)


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def write(stage, path, text):
    os.makedirs(os.path.dirname(os.path.join(stage, path)), exist_ok=True)
    with open(os.path.join(stage, path), "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root, stage, examples_place = argv[1:]
    if os.path.isdir(stage):
        shutil.rmtree(stage)
    os.makedirs(stage)
    markdown = list(COPIED_MARKDOWN)
    for directory, _, names in os.walk(os.path.join(root, "docs")):
        for name in sorted(names):
            path = os.path.relpath(os.path.join(directory, name), root)
            if name.endswith(".md"):
                markdown.append(path)
            else:
                os.makedirs(os.path.dirname(os.path.join(stage, path)), exist_ok=True)
                shutil.copy(os.path.join(root, path), os.path.join(stage, path))
    for path in markdown:
        write(stage, path, for_installation(path, read(root, path)))

    guide = for_start_page("docs/framework.md", read(root, "docs/framework.md"))
    gallery = for_start_page("docs/gallery.md", read(root, "docs/gallery.md"))
    # One page: the gallery's title becomes a section of the guide's.
    gallery = re.sub(r"^# ", "## ", gallery, count=1)
    where = (
        "## Where the examples are\n\n"
        "The examples are installed with `particles-dev` in `%s`: one folder each,\n"
        "which builds where it is copied to (`cmake -S . -B build && cmake --build build`).\n"
        "These documents are installed beside them, in `%s`.\n" % (examples_place, os.path.dirname(examples_place))
    )
    # The particles package carries the installation guide alone, flat in
    # its folder: every link out of it becomes text there.
    runtime = os.path.join(stage, "runtime")
    os.makedirs(runtime)
    with open(os.path.join(runtime, "installation.md"), "w", encoding="utf-8") as f:
        guide_text = read(root, "docs/installation.md")
        f.write(for_installation("docs/installation.md", guide_text, ("docs/installation.md",)))
    write(stage, "start.md", "%s\n%s\n%s" % (guide.rstrip() + "\n", gallery.rstrip() + "\n", where))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
