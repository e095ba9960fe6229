#!/usr/bin/env python3
"""The limits table of phone-remote's README against PageServerLimits.

usage: limits_table_check.py <PageServerLimits.h> <README.md>

Every field of PageServerLimits with its default, and every row of the
README's table whose first cell is a name in backticks, must name the same
limits with the same values: a duration as "3 s" or "100 ms", anything else
as its number (expressions of earlier limits worked out). Prints each
difference and exits 1 when there is one.
"""
import re
import sys

FIELD = re.compile(r"^\s*(?!using\b)(?:static\s+constexpr\s+)?[\w:]+\s+(\w+)\s*=\s*(.+?);", re.M)
DURATION = re.compile(r"^std::chrono::(seconds|milliseconds)\((\d+)\)$")
ROW = re.compile(r"^\|\s*`(\w+)`\s*\|\s*([^|]+?)\s*\|", re.M)
UNITS = {"seconds": "s", "milliseconds": "ms"}


def header_limits(text):
    body = text[text.index("struct PageServerLimits"):]
    body = body[:body.index("\n};")]
    limits = {}
    for name, expression in FIELD.findall(body):
        duration = DURATION.match(expression)
        if duration:
            limits[name] = "%s %s" % (duration.group(2), UNITS[duration.group(1)])
            continue
        for known, value in limits.items():
            expression = re.sub(r"\b%s\b" % known, value, expression)
        if not re.fullmatch(r"[\d\s+*/().-]+", expression):
            raise SystemExit("cannot read the default of %s: %s" % (name, expression))
        value = eval(expression, {"__builtins__": {}})
        limits[name] = str(int(value)) if float(value).is_integer() else str(value)
    return limits


def main():
    header, readme = (open(path, encoding="utf-8").read() for path in sys.argv[1:3])
    code = header_limits(header)
    table = dict(ROW.findall(readme))
    problems = []
    for name in sorted(code.keys() | table.keys()):
        if name not in table:
            problems.append("%s = %s is not in the README's table" % (name, code[name]))
        elif name not in code:
            problems.append("%s is in the README's table but not in PageServerLimits" % name)
        elif code[name] != table[name]:
            problems.append("%s is %s in PageServerLimits but %s in the README" % (name, code[name], table[name]))
    for p in problems:
        print(p)
    if not code:
        print("no limits read from the header")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
