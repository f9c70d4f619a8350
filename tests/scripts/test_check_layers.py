#!/usr/bin/env python3
"""The include check on a tiny tree: it names each include that climbs or reaches a
window header outside the desktop backend, and passes once they are gone."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "layers")


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def drop_line(path, text):
    with open(path) as f:
        lines = [l for l in f if text not in l]
    with open(path, "w") as f:
        f.writelines(lines)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.root = os.path.join(self.tmp, "tree")
        shutil.copytree(FIXTURE, self.root)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_names_every_offending_include_and_fails(self):
        code, lines = run(self.root)
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            "src/data/record.h:5: includes campaign/unit.h (layer campaign above data)",
            "src/widgets/list.cpp:3: includes SDL.h (window/GL header outside engine/desktop)",
            "server/main.cpp:4: includes data/record.h (layer data above server)",
        ])

    def test_passes_once_the_tree_keeps_its_layers(self):
        drop_line(os.path.join(self.root, "src", "data", "record.h"), "campaign/unit.h")
        drop_line(os.path.join(self.root, "src", "widgets", "list.cpp"), "SDL.h")
        drop_line(os.path.join(self.root, "server", "main.cpp"), "data/record.h")
        self.assertEqual(run(self.root), (0, []))

    def test_a_subsystem_reaching_another_passes_and_engine_reaching_up_fails(self):
        with open(os.path.join(self.root, "src", "engine", "core.h"), "a") as f:
            f.write('#include "widgets/list.h"\n#include "engine/desktop/window.h"\n')
        code, lines = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("src/engine/core.h:5: includes widgets/list.h (layer widgets above engine)", lines)
        self.assertIn("src/engine/core.h:6: includes engine/desktop/window.h (layer engine/desktop above engine)",
                      lines)
        self.assertNotIn("campaign/unit.h:5", "\n".join(lines))  # campaign includes widgets: allowed


if __name__ == "__main__":
    unittest.main()
