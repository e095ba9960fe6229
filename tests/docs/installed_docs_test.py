#!/usr/bin/env python3
"""The installed documents' layout against a small source tree of its own:
links to what is installed stay links, links to what is not become text that
still names the file, the licence leads to Debian's copyright file, and the
start page's links work from html/ with its pictures named for Doxygen."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "installed_docs.py")
EXAMPLES_PLACE = "/usr/share/doc/particles-dev/examples"

# (Markdown line in docs/page.md of the source, the same line installed)
CASES = [
    ("[guide](framework.md#one)", "[guide](framework.md#one)"),
    ("[an example](../examples/one/main.cpp)", "[an example](../examples/one/main.cpp)"),
    ("[figures](../bench/README.md)", "figures (`bench/README.md` in the source tree)"),
    ("[`bench/README.md`](../bench/README.md)", "`bench/README.md`"),
    ("`[in a code span](../bench/README.md)`", "`[in a code span](../bench/README.md)`"),
    ("[web](https://example.org/x.md)", "[web](https://example.org/x.md)"),
    ("[licence](../LICENSE)", "[licence](../copyright)"),
    ("kept [a](../src/a.cpp) and [b](gallery.md)", "kept a (`src/a.cpp` in the source tree) and [b](gallery.md)"),
]

SOURCE = {
    "README.md": "# Top\n[guide](docs/framework.md) [licence](LICENSE) [bench](bench/README.md)\n",
    "LICENSE": "MIT\n",
    "bench/README.md": "# Bench\n",
    "src/a.cpp": "",
    "examples/one/main.cpp": "",
    "tools/phone-remote/README.md": "![phone](../../docs/shot.png)\n",
    "docs/shot.png": "",
    "docs/gallery/one.png": "",
    "docs/framework.md": "# Guide\n## One\nSee the [gallery](gallery.md) and [bench](../bench/README.md).\n",
    "docs/installation.md": "See [the remote](../tools/phone-remote/README.md).\n",
    "docs/gallery.md": "# Gallery\n| ![one](gallery/one.png) | [one](../examples/one/main.cpp) |\n",
}


def make_tree(root, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)


def lay_out(source):
    stage = os.path.join(source, "stage")
    subprocess.run([sys.executable, SCRIPT, source, stage, EXAMPLES_PLACE], check=True)
    return stage


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class InstalledDocs(unittest.TestCase):
    def test_each_link(self):
        for line, installed in CASES:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as source:
                make_tree(source, dict(SOURCE, **{"docs/page.md": line + "\n"}))
                stage = lay_out(source)
                self.assertEqual(read(os.path.join(stage, "docs/page.md")), installed + "\n")

    def test_installed_tree_links_resolve(self):
        with tempfile.TemporaryDirectory() as source:
            make_tree(source, SOURCE)
            stage = lay_out(source)
            # As installed: the examples and Debian's copyright file beside.
            make_tree(stage, {"examples/one/main.cpp": "", "copyright": ""})
            self.assertEqual(check_links.broken_links(stage), [])
            for picture in ("docs/shot.png", "docs/gallery/one.png"):
                self.assertTrue(os.path.isfile(os.path.join(stage, picture)), picture)
            self.assertFalse(os.path.exists(os.path.join(stage, "bench")))
            # The particles package has the installation guide alone.
            self.assertEqual(
                read(os.path.join(stage, "runtime/installation.md")),
                "See the remote (`tools/phone-remote/README.md` in the source tree).\n",
            )

    def test_start_page(self):
        with tempfile.TemporaryDirectory() as source:
            make_tree(source, SOURCE)
            page = read(os.path.join(lay_out(source), "start.md"))
            self.assertTrue(page.startswith("# Guide\n"), page)
            self.assertIn("\n## Gallery\n", page)
            self.assertIn(EXAMPLES_PLACE, page)
            # From html/: one folder up to docs/ and examples/; a .md as plain
            # HTML, which Doxygen does not take for a page of its own.
            self.assertIn('<a href="../docs/gallery.md">gallery</a>', page)
            self.assertIn("[one](../examples/one/main.cpp)", page)
            self.assertIn("![one](one.png)", page)
            self.assertIn("bench (`bench/README.md` in the source tree)", page)


if __name__ == "__main__":
    unittest.main()
