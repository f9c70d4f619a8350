#!/usr/bin/env python3
"""Installs the build into a temporary prefix and starts the installed game from
another working directory: it must find the content under the prefix, run 120
frames headless, and with a content folder that does not exist name the folders
it searched and fail. Arguments: the cmake program and the build folder."""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    root = tempfile.mkdtemp(prefix="ravenmarch-install-")
    try:
        prefix = os.path.join(root, "prefix")
        subprocess.run([cmake, "--install", build, "--prefix", prefix, "--strip"], check=True,
                       stdout=subprocess.DEVNULL)
        for part in ("bin/ravenmarch", "bin/ravenmarch-rooms", "share/ravenmarch/content/scenes/MenuNew.json",
                     "share/applications/ravenmarch.desktop", "share/icons/hicolor/128x128/apps/ravenmarch.png"):
            if not os.path.exists(os.path.join(prefix, part)):
                sys.exit("not installed: " + part)
        elsewhere = os.path.join(root, "elsewhere")
        os.makedirs(elsewhere)
        env = {k: v for k, v in os.environ.items() if k != "RAVENMARCH_CONTENT_DIR"}
        game = os.path.join(prefix, "bin", "ravenmarch")
        data = ["--data-dir", os.path.join(root, "data")]
        run = subprocess.run([game, "--headless", "--frames", "120"] + data, cwd=elsewhere, env=env,
                             capture_output=True, text=True, timeout=120)
        content = os.path.join(prefix, "share", "ravenmarch", "content")
        if run.returncode != 0:
            sys.exit("the installed game failed:\n" + run.stdout + run.stderr)
        if "content: " + content not in run.stdout:
            sys.exit("the installed game did not take the content under its prefix:\n" + run.stdout)
        if "ran 120 frames headless" not in run.stdout:
            sys.exit("the installed game did not run its frames:\n" + run.stdout)
        missing = os.path.join(root, "no-such-content")
        run = subprocess.run([game, "--headless", "--frames", "1", "--content", missing] + data, cwd=elsewhere,
                             env=env, capture_output=True, text=True, timeout=60)
        if run.returncode == 0 or missing not in run.stderr:
            sys.exit("a missing content folder must fail naming it:\n" + run.stdout + run.stderr)
        print("installed game runs from", prefix)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
