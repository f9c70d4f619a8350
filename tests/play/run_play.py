#!/usr/bin/env python3
"""Runs one play-through script with a fresh data folder, headless or in a window
under a virtual X server (screenshots kept in the shots folder).
Arguments: the game, the script, "headless" or "xvfb", the shots folder."""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    game, script, mode, shots = sys.argv[1:5]
    data = tempfile.mkdtemp(prefix="ravenmarch-play-")
    try:
        command = [game, "--play", script, "--seed", "3", "--data-dir", data, "--size", "1280x720"]
        if mode == "headless":
            command.append("--headless")
        else:
            if not shutil.which("xvfb-run"):
                print("xvfb-run is not installed; skipped")
                return 0
            shutil.rmtree(shots, ignore_errors=True)
            # Server numbers start from one of this run's own, so that plays and window
            # tests running side by side do not race for one display.
            command = ["xvfb-run", "-a", "-n", str(200 + os.getpid() % 20000), "-s", "-screen 0 1280x720x24"] + \
                command + ["--shots", shots]
        # On a desktop the game takes the network as reachable and a timed ad prompt pauses
        # the map: a script must play the same headless and in a window, and offline.
        env = dict(os.environ)
        env.setdefault("RAVENMARCH_OFFLINE", "1")
        # A restart step ends the game (exit code 3); it starts again after that line
        # with the same data folder, as a player would.
        start = 1
        retries = 2
        while True:
            run = subprocess.run(command + ["--play-from", str(start)], timeout=1100, capture_output=True, text=True,
                                 env=env)
            sys.stdout.write(run.stdout)
            sys.stderr.write(run.stderr)
            if run.returncode == 3:
                start = int(run.stdout.rsplit("play: restart after line ", 1)[1].split()[0]) + 1
                continue
            if run.returncode != 0 and " steps passed" in run.stdout and "xvfb-run: error" in run.stderr:
                return 0  # the script passed; only the virtual server's clean-up failed
            if run.returncode != 0 and retries > 0 and "SDL video did not start" in run.stdout + run.stderr:
                retries -= 1  # the virtual server did not come up: the harness's fault, not the script's
                continue
            return run.returncode
    finally:
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
