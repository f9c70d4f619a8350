#!/usr/bin/env python3
"""Runs the catalogue tool on a copy of the game's catalogue and map units, then the
catalogue content checks on the result.

    edited_catalogue_check.py TOOL CONTENT_TEST CONTENT_DIR [COMMAND...]

Without commands it runs SetLevelAll and SetPriceIndex.
"""

import os
import shutil
import subprocess
import sys
import tempfile


def main():
    tool, content_test, content = sys.argv[1:4]
    commands = sys.argv[4:] or ["SetLevelAll", "SetPriceIndex"]
    with tempfile.TemporaryDirectory(prefix="ravenmarch-edited-") as tmp:
        for part in ("catalogue", "maps"):
            shutil.copytree(os.path.join(content, part), os.path.join(tmp, part))
        run = subprocess.run([tool, "--content", tmp, "--seed", "3"] + commands,
                             capture_output=True, text=True)
        sys.stdout.write(run.stdout)
        if run.returncode != 0 or "wrote " not in run.stdout:
            sys.stderr.write(run.stderr)
            print("the tool failed or changed nothing")
            return 1
        env = dict(os.environ, RAVEN_TEST_CATALOGUE_DIR=os.path.join(tmp, "catalogue"))
        checks = subprocess.run([content_test, "--gtest_filter=CatalogueContent.*"], env=env)
        return checks.returncode


if __name__ == "__main__":
    sys.exit(main())
