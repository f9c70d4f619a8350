#!/usr/bin/env python3
"""Runs one play-through script with a fresh data folder, headless or in a window
under a virtual X server (screenshots kept in the shots folder).
Arguments: the game, the script, "headless" or "xvfb", the shots folder.
With "--online GUEST_SCRIPT ROOMS_SERVER" after them, it plays online: a local room
server on 127.0.0.1 and two games, the script's (the host) and the guest's."""
import os
import shutil
import subprocess
import sys
import tempfile


def game_command(game, script, mode, shots, data, seed=3):
    """The game playing a script headless or in a window of its own virtual X server."""
    command = [game, "--play", script, "--seed", str(seed), "--data-dir", data, "--size", "1280x720"]
    if mode == "headless":
        return command + ["--headless"]
    return ["xvfb-run", "-a", "-n", str(200 + os.getpid() % 20000), "-s", "-screen 0 1280x720x24"] + \
        command + ["--shots", shots]


def start_rooms(server):
    """ravenmarch-rooms on 127.0.0.1 with a free port: the process and "127.0.0.1:PORT"."""
    rooms = subprocess.Popen([server, "--bind", "127.0.0.1", "--port", "0"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    line = rooms.stdout.readline()
    port = line.strip().rsplit(":", 1)[-1]
    if not port.isdigit():
        rooms.kill()
        raise RuntimeError("the room server did not say where it listens: " + line)
    return rooms, "127.0.0.1:" + port


def play_online(game, host_script, mode, shots, guest_script, server):
    """Two games in one room of a local room server, each with its own script and data
    folder. The guest starts once the host's battle is up, so that the room is listed;
    from there the scripts wait on each other's lines. Both must pass."""
    if mode != "headless":
        if not shutil.which("xvfb-run"):
            print("xvfb-run is not installed; skipped")
            return 0
        shutil.rmtree(shots, ignore_errors=True)  # the headless run shares the folder and writes nothing
    rooms, address = start_rooms(server)
    folders = [tempfile.mkdtemp(prefix="ravenmarch-online-") for _ in range(2)]
    env = dict(os.environ, RAVENMARCH_ROOMS=address)
    env.pop("RAVENMARCH_OFFLINE", None)
    games = []
    try:
        logs = [tempfile.TemporaryFile(mode="w+") for _ in range(2)]
        host = subprocess.Popen(game_command(game, host_script, mode, os.path.join(shots, "host"), folders[0]),
                                stdout=subprocess.PIPE, stderr=logs[0], text=True, env=env)
        games.append(host)
        host_out = []
        for line in host.stdout:
            host_out.append(line)
            if line.startswith("scene: Fight_forest"):
                break
        # The guest's own numbers for its virtual display, apart from the host's.
        # A seed of its own: a profile of its own.
        guest_command = game_command(game, guest_script, mode, os.path.join(shots, "guest"), folders[1], seed=4)
        if mode != "headless":
            guest_command[3] = str(int(guest_command[3]) + 1)
        guest = subprocess.Popen(guest_command, stdout=logs[1], stderr=subprocess.STDOUT, text=True, env=env)
        games.append(guest)
        host_out.extend(host.stdout)
        codes = [host.wait(timeout=1100), guest.wait(timeout=1100)]
        for name, out, log in (("host", "".join(host_out), logs[0]), ("guest", "", logs[1])):
            log.seek(0)
            sys.stdout.write("---- " + name + "\n" + out + log.read())
        return 0 if codes == [0, 0] else 1
    finally:
        for g in games:
            if g.poll() is None:
                g.kill()
        rooms.terminate()
        rooms.wait(timeout=10)
        for f in folders:
            shutil.rmtree(f, ignore_errors=True)


def main():
    if len(sys.argv) == 8 and sys.argv[5] == "--online":
        return play_online(*sys.argv[1:5], sys.argv[6], sys.argv[7])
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
            # xvfb-run may fail to clean up its folder after the game ended, and then exits
            # with its own code in place of the game's: the restart line still says it all.
            restarted = run.returncode == 3 or (run.returncode != 0 and "xvfb-run: error" in run.stderr and
                                                "play: restart after line " in run.stdout)
            if restarted:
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
