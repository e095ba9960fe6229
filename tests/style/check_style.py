#!/usr/bin/env python3
"""Every C++ file of the project holds to .clang-format, and to the rule it
cannot say itself: the body of an if, else, for or while is always in braces.

usage: check_style.py <source dir> [<clang-format>]
Prints each file out of format and each braceless body (file:line) and
exits 1 when there is any.
"""
import pathlib
import re
import subprocess
import sys

SKIPPED_FOLDERS = {"node_modules", ".git"}
KEYWORDS = re.compile(r"\b(if|for|while|else)\b")


def cpp_files(root):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root).parts
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        if any(part in SKIPPED_FOLDERS or part.startswith("build") for part in relative[:-1]):
            continue
        yield path


def code_only(text):
    """The text with comments, strings and character literals blanked out,
    line breaks kept, so positions and line numbers still match."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_end = text.find("(", i)
            delimiter = text[i + 2:open_end]
            end = text.find(")" + delimiter + '"', open_end)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def braceless_bodies(text):
    """Line numbers (1-based) of if, else, for and while bodies not in braces."""
    code = code_only(text)
    found = []
    for match in KEYWORDS.finditer(code):
        keyword, i = match.group(1), match.end()
        if re.search(r"#\s*$", code[max(0, match.start() - 8):match.start()]):
            continue  # the preprocessor's #if and #else
        if keyword == "else":
            rest = code[i:].lstrip()
            if rest.startswith("{") or re.match(r"if\b", rest):
                continue
            found.append(code.count("\n", 0, match.start()) + 1)
            continue
        rest = code[i:]
        constexpr = re.match(r"\s*constexpr\b", rest)
        if constexpr:
            i += constexpr.end()
        while i < len(code) and code[i].isspace():
            i += 1
        if i >= len(code) or code[i] != "(":
            continue
        depth = 0
        while i < len(code):
            depth += {"(": 1, ")": -1}.get(code[i], 0)
            i += 1
            if depth == 0:
                break
        rest = code[i:].lstrip()
        if rest.startswith("{"):
            continue
        if keyword == "while" and rest.startswith(";"):
            continue  # the end of a do-while
        found.append(code.count("\n", 0, match.start()) + 1)
    return found


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    clang_format = sys.argv[2] if len(sys.argv) == 3 else "clang-format"
    files = list(cpp_files(root))
    problems = []
    for path in files:
        for line in braceless_bodies(path.read_text(encoding="utf-8")):
            problems.append(f"{path.relative_to(root)}:{line}: a body without braces")
    result = subprocess.run([clang_format, "--dry-run", "--Werror", f"--style=file:{root / '.clang-format'}"]
                            + [str(p) for p in files], capture_output=True, text=True)
    unformatted = sorted({line.split(":")[0] for line in result.stderr.splitlines() if ": error:" in line})
    problems += [f"{pathlib.Path(p).relative_to(root)}: not as .clang-format says (clang-format -i it)"
                 for p in unformatted]
    if result.returncode != 0 and not unformatted:
        problems.append(f"clang-format failed: {result.stderr.strip()[:500]}")
    for problem in problems:
        print(problem)
    print(f"{len(files)} files read, {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
