#!/usr/bin/env python3
"""Runs a journey: a list of steps that drive the game in its window as a person would.

The runner starts the game (in the X display of $DISPLAY) with --status-file, read here to wait
for what a person would wait for, and --screenshot-on-signal (SIGUSR1 asks for the next frame
drawn). Input goes through xdotool to the game's window, so it takes the real path: the X server,
SDL's event queue, the game's input. Every start uses the same data folder, so a journey can
quit and start again to see what was kept.

Steps, one a line ('#' starts a comment; words are split like a shell's):
  start                       start the game (again)
  step NAME                   names what follows (the next screenshots carry the name)
  wait CONDITION [TIMEOUT]    until the status satisfies CONDITION (default 30 s); fails on timeout
  click X Y                   left click at X, Y in the window (1280 x 720 pixels)
  click button NAME [TIMEOUT] left click at the centre of a button the status lists, once it is
                              listed (NAME is "Window/Button", or "Window/Button@2" for the second
                              of that name; the game lists only buttons a click would reach now)
  tap button NAME             click the button if the status lists it now; else do nothing
  until CONDITION TIMEOUT     runs the lines up to the next 'end' again and again until CONDITION
  ...                         holds (checked before each round); fails on timeout. A person's
  end                         habit in a battle: send troops, order them on, until it is won.
  drag A B                    press at A, move in steps, release at B; each of A and B is "X Y"
                              or "button NAME" (as for click)
  key NAME                    press and release a key (xdotool's names: Escape, space, Return, ...)
  shot [LABEL]                a screenshot of the next frame drawn
  xshot [LABEL]               a screenshot of what the X server shows (xwd), to check the window
  pause SECONDS               let real time pass (an animation a person would watch)
  quit [TIMEOUT]              close the game as the window manager would, and wait for it to end
  remember PATH               keep a status field's value now ...
  same PATH                   ... and fail unless it is the same now (after a restart, say)

A CONDITION is PATH OP VALUE: PATH names a field of the status ("scene", "battle.state",
"windows"), OP is one of == != >= <= > < has lacks in, VALUE a word, a number, or for "in" a
comma-separated list. "windows has MainMenuWindow" holds while that window is open; "buttons has
MainMenuWindow/PlayButton" while that button can be clicked.

  note TEXT PATH...           writes TEXT and the status fields named (timings.firstScreen, say)
                              to the log and the index page's figures
"""
import argparse
import html
import json
import os
import shlex
import shutil
import subprocess
import sys
import time


class StepFailed(Exception):
    pass


def lookup(status, path):
    value = status
    for part in path.split("."):
        if not isinstance(value, dict) or part not in value:
            return None
        value = value[part]
    return value


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def holds(status, path, op, want):
    have = lookup(status, path)
    if op == "has":
        return isinstance(have, (list, dict)) and want in have
    if op == "lacks":
        return not (isinstance(have, (list, dict)) and want in have)
    if op == "in":
        return str(have) in want.split(",")
    if op in ("==", "!="):
        same = str(have).lower() == want.lower() if not isinstance(have, (int, float)) or isinstance(have, bool) \
            else number(want) is not None and have == number(want)
        return same if op == "==" else not same
    a, b = number(have), number(want)
    if a is None or b is None:
        return False
    return {">=": a >= b, "<=": a <= b, ">": a > b, "<": a < b}.get(op, False)


class Journey:
    def __init__(self, args):
        self.args = args
        self.game = None
        self.pid = None
        self.runs = 0
        self.status_path = os.path.join(args.work, "status.json")
        self.shots_dir = os.path.join(args.work, "shots")
        self.out = args.out
        self.remembered = {}
        self.step_name = "start"
        self.taken = 0  # shots the game has written
        self.pictures = []  # (step, label, file)
        self.window = None
        self.log = []
        self.figures = []  # (text, value)

    def say(self, text):
        line = "[%7.2f s] %s" % (time.monotonic() - self.started, text)
        self.log.append(line)
        print(line, flush=True)

    def alive(self):
        return self.game is not None and self.game.poll() is None

    def start(self):
        if self.alive():
            raise StepFailed("the game is already running")
        self.runs += 1
        for old in (self.status_path,):
            if os.path.exists(old):
                os.remove(old)
        shutil.rmtree(self.shots_dir, ignore_errors=True)
        self.taken = 0
        self.window = None
        log = open(os.path.join(self.out, "game-%d.log" % self.runs), "w")
        self.game = subprocess.Popen(
            [self.args.game, "--window", "1280x720", "--seed", str(self.args.seed), "--data-dir", self.args.data,
             "--status-file", self.status_path, "--screenshot-on-signal", self.shots_dir],
            stdout=log, stderr=subprocess.STDOUT)
        self.pid = self.game.pid
        self.say("  game started (run %d, pid %d)" % (self.runs, self.pid))
        self.find_window()

    def status(self):
        try:
            with open(self.status_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def find_window(self, timeout=20.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if not self.alive():
                raise StepFailed("the game ended before its window opened")
            # The mapped window: SDL may own other, hidden ones.
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                                 capture_output=True, text=True)
            ids = out.stdout.split()
            if ids:
                self.window = ids[-1]
                return
            time.sleep(0.1)
        raise StepFailed("no window of the game appeared within %.0f s" % timeout)

    def xdo(self, *words):
        if self.window is None:
            self.find_window()
        subprocess.run(["xdotool", *words], check=True)

    def wait(self, path, op, want, timeout):
        end = time.monotonic() + timeout
        last = None
        while time.monotonic() < end:
            if not self.alive():
                raise StepFailed("the game ended while waiting for %s %s %s" % (path, op, want))
            s = self.status()
            if s is not None:
                last = s
                if holds(s, path, op, want):
                    self.say("  %s %s %s: yes (%s)" % (path, op, want, json.dumps(lookup(s, path))))
                    return
            time.sleep(0.1)
        raise StepFailed("timed out after %.0f s waiting for %s %s %s; last status: %s"
                         % (timeout, path, op, want, json.dumps(last)))

    def button_centre(self, name, timeout=30.0):
        """Waits until the status lists the button, then gives its centre in window pixels."""
        self.wait("buttons", "has", name, timeout)
        # A window that slides in moves its buttons: click once two writes of the status agree.
        end = time.monotonic() + timeout
        s = self.status()
        while time.monotonic() < end:
            time.sleep(0.1)
            now = self.status()
            if now is None or s is None or now.get("frame") == s.get("frame"):
                s = now or s
                continue
            a, b = (now.get("buttons") or {}).get(name), (s.get("buttons") or {}).get(name)
            if a is not None and b is not None and abs(centre(a)[0] - centre(b)[0]) <= 2 \
                    and abs(centre(a)[1] - centre(b)[1]) <= 2:
                return centre(a)
            s = now
        raise StepFailed("%s did not come to rest within %.0f s" % (name, timeout))

    def point(self, words):
        """'X Y' or 'button NAME' from the front of words; gives (x, y) and the words left."""
        if words[0] == "button":
            return self.button_centre(words[1]), words[2:]
        return (int(words[0]), int(words[1])), words[2:]

    def shot(self, label):
        if not self.alive():
            raise StepFailed("the game is not running for a screenshot")
        expected = os.path.join(self.shots_dir, "shot-%d.png" % (self.taken + 1))
        os.kill(self.pid, 10)  # SIGUSR1
        end = time.monotonic() + 10.0
        while not os.path.exists(expected):
            if time.monotonic() > end:
                raise StepFailed("the game wrote no screenshot within 10 s")
            time.sleep(0.05)
        self.taken += 1
        name = "%02d-%s.png" % (len(self.pictures) + 1, "".join(c if c.isalnum() else "-" for c in label))
        shutil.copyfile(expected, os.path.join(self.out, name))
        self.pictures.append((self.step_name, label, name))
        self.say("  shot %s" % name)

    def xshot(self, label):
        name = "%02d-%s-x.png" % (len(self.pictures) + 1, "".join(c if c.isalnum() else "-" for c in label))
        with open(os.path.join(self.out, name), "wb") as png:
            xwd = subprocess.Popen(["xwd", "-root", "-silent"], stdout=subprocess.PIPE)
            pnm = subprocess.Popen(["xwdtopnm", "-quiet"], stdin=xwd.stdout, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
            xwd.stdout.close()
            subprocess.run(["pnmtopng", "-quiet"], stdin=pnm.stdout, stdout=png, check=True)
            pnm.wait()
            if xwd.wait() != 0:
                raise StepFailed("xwd could not capture the screen")
        self.pictures.append((self.step_name, label + " (X server)", name))
        self.say("  xshot %s" % name)

    def quit(self, timeout):
        if not self.alive():
            raise StepFailed("the game is not running (exit code %s)" % (self.game.returncode if self.game else None))
        self.close_window()
        try:
            code = self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            self.game.kill()
            raise StepFailed("the game did not end within %.0f s of being closed" % timeout)
        if code != 0:
            raise StepFailed("the game ended with code %d" % code)
        self.say("  the game ended")

    def close_window(self):
        """Sends what a window manager sends when its close button is pressed: a WM_DELETE_WINDOW
        message to the window (Xvfb runs no window manager to press it)."""
        from Xlib import X, display, protocol  # python3-xlib
        d = display.Display()
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        # Every window of the game that takes the message: which of them is the one SDL draws in
        # is not always the last that xdotool lists.
        out = subprocess.run(["xdotool", "search", "--pid", str(self.pid)], capture_output=True, text=True)
        sent = 0
        for wid in out.stdout.split():
            win = d.create_resource_object("window", int(wid))
            try:
                if delete not in (win.get_wm_protocols() or []):
                    continue
            except Exception:  # a window gone meanwhile
                continue
            event = protocol.event.ClientMessage(window=win, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            win.send_event(event, event_mask=X.NoEventMask)
            sent += 1
        # A round trip before closing: the X server drops the requests it has not read yet from a
        # connection that has hung up, so a flush and close can lose the message now and then.
        d.sync()
        d.close()
        if sent == 0:
            raise StepFailed("no window of the game takes the close button (no WM_DELETE_WINDOW)")
        self.say("  close button pressed")

    def stop(self):
        """Ends a game left running when the journey stops early."""
        if self.alive():
            self.game.kill()
            self.game.wait()

    def run_line(self, words):
        verb, rest = words[0], words[1:]
        if verb == "start":
            self.start()
        elif verb in ("remember", "same"):
            s = self.status()
            value = json.dumps(lookup(s, rest[0]) if s else None)
            if verb == "remember":
                self.remembered[rest[0]] = value
                self.say("  %s is %s" % (rest[0], value))
            elif self.remembered.get(rest[0]) != value:
                raise StepFailed("%s was %s, now %s" % (rest[0], self.remembered.get(rest[0]), value))
            else:
                self.say("  %s is still %s" % (rest[0], value))
        elif verb == "step":
            self.step_name = " ".join(rest)
            self.say("step: " + self.step_name)
        elif verb == "wait":
            if len(rest) not in (3, 4):
                raise StepFailed("wait takes PATH OP VALUE [TIMEOUT]")
            self.wait(rest[0], rest[1], rest[2], float(rest[3]) if len(rest) == 4 else 30.0)
        elif verb == "click":
            if rest[0] == "button":
                (x, y) = self.button_centre(rest[1], float(rest[2]) if len(rest) > 2 else 30.0)
            else:
                x, y = (int(v) for v in rest)
            self.xdo("mousemove", "--window", self.window or self._win(), str(x), str(y))
            self.xdo("click", "1")
            self.say("  click %s %s%s" % (x, y, " (%s)" % rest[1] if rest[0] == "button" else ""))
        elif verb == "tap":
            rect = ((self.status() or {}).get("buttons") or {}).get(rest[1])
            if rect is not None:
                x, y = centre(rect)
                self.xdo("mousemove", "--window", self.window or self._win(), str(x), str(y))
                self.xdo("click", "1")
                self.say("  tap %s %s (%s)" % (x, y, rest[1]))
        elif verb == "drag":
            (x1, y1), rest = self.point(rest)
            (x2, y2), rest = self.point(rest)
            if rest:
                raise StepFailed("drag takes two points")
            win = self.window or self._win()
            self.xdo("mousemove", "--window", win, str(x1), str(y1))
            self.xdo("mousedown", "1")
            # A hand holds a moment before it moves and before it lets go, so slow frames see both.
            time.sleep(0.1)
            for i in range(1, 16):
                self.xdo("mousemove", "--window", win, str(x1 + (x2 - x1) * i // 15), str(y1 + (y2 - y1) * i // 15))
                time.sleep(0.03)
            time.sleep(0.2)
            self.xdo("mouseup", "1")
            self.say("  drag %d %d -> %d %d" % (x1, y1, x2, y2))
        elif verb == "key":
            self.xdo("key", "--window", self.window or self._win(), rest[0])
            self.say("  key " + rest[0])
        elif verb == "shot":
            self.shot(" ".join(rest) if rest else self.step_name)
        elif verb == "xshot":
            self.xshot(" ".join(rest) if rest else self.step_name)
        elif verb == "note":
            s = self.status() or {}
            for path in rest[1:]:
                value = json.dumps(lookup(s, path))
                self.figures.append(("%s (%s)" % (rest[0], path), value))
                self.say("  %s %s: %s" % (rest[0], path, value))
        elif verb == "pause":
            time.sleep(float(rest[0]))
        elif verb == "quit":
            self.quit(float(rest[0]) if rest else 20.0)
        else:
            raise StepFailed("unknown step '%s'" % verb)

    def _win(self):
        self.find_window()
        return self.window

    def until(self, words, body):
        path, op, want, timeout = words[0], words[1], words[2], float(words[3])
        end = time.monotonic() + timeout
        while True:
            s = self.status()
            if s is not None and holds(s, path, op, want):
                self.say("  %s %s %s: yes (%s)" % (path, op, want, json.dumps(lookup(s, path))))
                return
            if not self.alive():
                raise StepFailed("the game ended before %s %s %s" % (path, op, want))
            if time.monotonic() > end:
                raise StepFailed("timed out after %.0f s until %s %s %s; last status: %s"
                                 % (timeout, path, op, want, json.dumps(s)))
            for words_ in body:
                self.run_line(words_)

    def run(self, lines):
        self.started = time.monotonic()
        failure = None
        parsed = []
        for n, line in enumerate(lines, 1):
            try:
                words = shlex.split(line, comments=True)
            except ValueError as e:  # an unclosed quote: say where, before anything starts
                failure = "line %d (%s): %s" % (n, line.strip(), e)
                self.say("FAILED at " + failure)
                self.write_index(failure)
                return failure
            if words:
                parsed.append((n, line, words))
        i = 0
        while i < len(parsed):
            number_, line, words = parsed[i]
            i += 1
            try:
                if words[0] == "until":
                    if len(words) != 5:
                        raise StepFailed("until takes PATH OP VALUE TIMEOUT")
                    body = []
                    while i < len(parsed) and parsed[i][2] != ["end"]:
                        body.append(parsed[i][2])
                        i += 1
                    if i == len(parsed):
                        raise StepFailed("until without end")
                    i += 1
                    self.until(words[1:], body)
                else:
                    self.run_line(words)
            except (StepFailed, subprocess.CalledProcessError, ValueError, KeyError, IndexError) as e:
                failure = "line %d (%s): %s" % (number_, line.strip(), e)
                self.say("FAILED at " + failure)
                break
        if failure is None and self.alive():
            failure = "the journey ended with the game still running (add a quit step)"
        self.stop()
        self.write_index(failure)
        return failure

    def write_index(self, failure):
        rows = []
        for step, label, name in self.pictures:
            rows.append('<figure><img src="%s" width="640"><figcaption>%s: %s</figcaption></figure>'
                        % (html.escape(name), html.escape(step), html.escape(label)))
        verdict = ("<p class=bad>Failed at %s</p>" % html.escape(failure)) if failure else "<p>Passed.</p>"
        if self.figures:
            verdict += "<h2>Figures</h2><table>%s</table>" % "".join(
                "<tr><td>%s<td><code>%s</code>" % (html.escape(t), html.escape(v)) for t, v in self.figures)
        with open(os.path.join(self.out, "index.html"), "w") as f:
            f.write("<!doctype html><meta charset=utf-8><title>Journey</title>"
                    "<style>body{font-family:sans-serif}figure{display:inline-block;margin:8px}"
                    ".bad{color:#b00}</style><h1>Journey</h1>%s%s<pre>%s</pre>\n"
                    % (verdict, "\n".join(rows), html.escape("\n".join(self.log))))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True, help="the game's executable")
    p.add_argument("--data", required=True, help="the data folder every start uses")
    p.add_argument("--work", required=True, help="a folder for the status file and the raw screenshots")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--out", required=True, help="where the named screenshots and index.html go")
    p.add_argument("steps", help="the file of steps")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with open(args.steps) as f:
        lines = f.read().splitlines()
    failure = Journey(args).run(lines)
    sys.exit(1 if failure else 0)


if __name__ == "__main__":
    main()
