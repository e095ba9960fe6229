#!/usr/bin/env python3
"""The link check against a small tree of its own: each case is one line of
Markdown in docs/page.md, and whether the check must call it broken."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

# (Markdown line in docs/page.md, broken?)
CASES = [
    ("[there](other.md)", False),
    ("[missing](nothing.md)", True),
    ("![picture](missing.png)", True),
    ("[up a folder](../README.md)", False),
    ("[folder](../tools/)", False),
    ("[heading](other.md#a-heading-with-code-and-commas)", False),
    ("[second of two alike](other.md#twice-1)", False),
    ("[no such heading](other.md#not-there)", True),
    ("[this page](#on-this-page)", False),
    ("[not on this page](#elsewhere)", True),
    ("[web](https://example.org/nothing.md)", False),
    ("`[in a code span](nothing.md)`", False),
    ("[titled](other.md \"a title\")", False),
    ("two [fine](other.md) and [one broken](gone.md) on a line", True),
]

OTHER = """# A heading with `code`, and commas!
## Twice
## Twice
"""


class LinkCheck(unittest.TestCase):
    def test_each_case(self):
        for line, broken in CASES:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "docs"))
                os.makedirs(os.path.join(root, "tools"))
                with open(os.path.join(root, "README.md"), "w") as f:
                    f.write("# Root\n")
                with open(os.path.join(root, "docs", "other.md"), "w") as f:
                    f.write(OTHER)
                with open(os.path.join(root, "docs", "page.md"), "w") as f:
                    f.write("# On this page\n\n" + line + "\n")
                found = check_links.broken_links(root)
                self.assertEqual(bool(found), broken, found)

    def test_fenced_code_is_not_read_and_every_folder_is(self):
        with tempfile.TemporaryDirectory() as root:
            for folder in ("docs", "tools/x", "bench/y", "examples/z"):
                os.makedirs(os.path.join(root, folder))
                with open(os.path.join(root, folder, "README.md"), "w") as f:
                    f.write("```\n[in a fence](nothing.md)\n```\n[out of it](gone.md)\n")
            with open(os.path.join(root, "README.md"), "w") as f:
                f.write("[root](missing.md)\n")
            found = sorted(where for where, _, _, _ in check_links.broken_links(root))
            self.assertEqual(found, ["README.md", "bench/y/README.md", "docs/README.md",
                                     "examples/z/README.md", "tools/x/README.md"])


if __name__ == "__main__":
    unittest.main()
