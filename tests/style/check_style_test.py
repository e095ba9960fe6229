#!/usr/bin/env python3
"""The brace rule against small snippets: each case is a piece of C++ and the
lines the check must call braceless."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_style  # noqa: E402

# (C++, lines with a body not in braces)
CASES = [
    ("if (a) {\n    b();\n}\n", []),
    ("if (a)\n    b();\n", [1]),
    ("if (a) b();\n", [1]),
    ("for (int i = 0; i < n; ++i)\n    f(i);\n", [1]),
    ("for (int i = 0;\n     i < n; ++i) {\n    f(i);\n}\n", []),
    ("while (f(g(x)))\n    h();\n", [1]),
    ("do {\n    f();\n} while (g());\n", []),
    ("if (a) {\n} else\n    b();\n", [2]),
    ("if (a) {\n} else if (b) {\n} else {\n}\n", []),
    ("if (a) {\n} else if (b)\n    c();\n", [2]),
    ("if constexpr (N > 1)\n    f();\n", [1]),
    ("if constexpr (N > 1) {\n    f();\n}\n", []),
    ("#if DEBUG\nint x;\n#else\nint y;\n#endif\n", []),
    ("// if (a) b();\nint x;\n", []),
    ("/* for (;;) f();\n   while (x) g(); */\n", []),
    ('const char* s = "if (a) b();";\n', []),
    ("const char* s = R\"(if (a) b();\nelse c();)\";\n", []),
    ("char c = '(';\nif (c == ')')\n    f();\n", [2]),
    ("int elseif = 0, ifx = 1, forward = 2;\n", []),
    ("auto f = [](int a) { if (a) { return 1; } return 0; };\n", []),
]


class BraceRule(unittest.TestCase):
    def test_cases(self):
        for code, lines in CASES:
            with self.subTest(code=code):
                self.assertEqual(check_style.braceless_bodies(code), lines)


if __name__ == "__main__":
    unittest.main()
