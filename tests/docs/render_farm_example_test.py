#!/usr/bin/env python3
"""The Kubernetes Job of docs/recording.md as Kubernetes and the shell read
it: the YAML parses, the container's command goes through Kubernetes' own
$(NAME) expansion ($$ its escape), and the shell then runs, with each pod's
index set, the render of that pod's part into a file of its own. The
command's `particles` is a stand-in on PATH that prints its process ID (the
shell's own, when the shell execs it) and its arguments."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import yaml

DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "recording.md")


def job_of(markdown):
    """The indented block that starts with `apiVersion: batch/v1`."""
    lines = markdown.splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip() == "apiVersion: batch/v1")
    block = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        block.append(line[4:])
    return yaml.safe_load("\n".join(block))


def holding(node, key):
    """The first mapping in the Job, depth first, that has `key`: the Job's
    own settings hold `completions`, its pod's hold `containers`."""
    if isinstance(node, dict):
        if key in node:
            return node
        children = node.values()
    elif isinstance(node, list):
        children = node
    else:
        return None
    for child in children:
        found = holding(child, key)
        if found is not None:
            return found
    return None


def kubernetes_expand(text, env):
    """Kubernetes' expansion of a container's command: $$ is one $, $(NAME)
    of a defined variable its value, anything else stays as written."""
    def one(match):
        if match.group(0) == "$$":
            return "$"
        name = match.group(1)
        return env[name] if name in env else match.group(0)
    return re.sub(r"\$\$|\$\(([A-Za-z_][A-Za-z0-9_]*)\)", one, text)


class RenderFarmExample(unittest.TestCase):
    def test_expansion_rules(self):
        env = {"X": "1"}
        for given, want in [("$(X)", "1"), ("$$(X)", "$(X)"), ("$(Y)", "$(Y)"), ("$$((X + 1))", "$((X + 1))"),
                            ("$$$(X)", "$1")]:
            self.assertEqual(kubernetes_expand(given, env), want, given)

    def test_each_pod_renders_its_own_part(self):
        with open(DOC, encoding="utf-8") as f:
            job = job_of(f.read())
        settings = holding(job, "completions")
        count = settings["completions"]
        self.assertEqual(settings["completionMode"], "Indexed")
        container = holding(settings["template"], "containers")["containers"][0]
        with tempfile.TemporaryDirectory() as bin_dir:
            stand_in = os.path.join(bin_dir, "particles")
            with open(stand_in, "w", encoding="utf-8") as f:
                f.write('#!/bin/sh\nprintf "%s\\n" "$$" "$@"\n')
            os.chmod(stand_in, 0o755)
            outs = set()
            for index in range(count):
                # The variables Kubernetes defines in an indexed Job's pod.
                env = {"JOB_COMPLETION_INDEX": str(index), "PATH": bin_dir + ":" + os.environ["PATH"]}
                command = [kubernetes_expand(word, env) for word in container["command"]]
                shell = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                stdout, stderr = shell.communicate(timeout=20)
                self.assertEqual((shell.returncode, stderr), (0, ""))
                lines = stdout.splitlines()
                # The render is the pod's first process: SIGTERM reaches it.
                self.assertEqual(lines[0], str(shell.pid), "the shell does not exec the render")
                args = lines[1:]
                self.assertEqual(args[args.index("--part") + 1], "%d/%d" % (index + 1, count))
                out = args[args.index("--out") + 1]
                self.assertEqual(out, "/show/part-%02d.mp4" % (index + 1))
                outs.add(out)
            self.assertEqual(len(outs), count)
            # The parts sort in order, as the concat list needs.
            self.assertEqual(sorted(outs), ["/show/part-%02d.mp4" % (k + 1) for k in range(count)])


if __name__ == "__main__":
    sys.exit(unittest.main())
