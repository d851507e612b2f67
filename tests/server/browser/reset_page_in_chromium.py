#!/usr/bin/env python3
"""The password-reset page as a player meets it: headless Chromium opens the mailed link, the
player types the new password twice and presses the button, and the new password signs in.

usage: reset_page_in_chromium.py SERVER_BINARY

Chromium is driven over the DevTools protocol on a pipe (--remote-debugging-pipe: messages are
JSON texts ended by a NUL byte on descriptors 3 and 4), so nothing beyond the standard library and
Debian's chromium package is needed.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Server:
    def __init__(self, binary, folder):
        self.folder = folder
        self.log = open(os.path.join(folder, "server.log"), "w")
        port_file = os.path.join(folder, "port")
        self.process = subprocess.Popen(
            [binary, "--bind", "127.0.0.1", "--port", "0", "--port-file", port_file,
             "--db", "sqlite:" + os.path.join(folder, "server.db"),
             "--outbox", os.path.join(folder, "outbox")],
            stdout=self.log, stderr=subprocess.STDOUT)
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().strip():
                self.port = int(open(port_file).read())
                return
            if self.process.poll() is not None:
                fail("elemora-server did not start")
            time.sleep(0.05)
        fail("elemora-server did not report its port")

    def post(self, path, fields):
        data = urllib.parse.urlencode(fields).encode()
        request = urllib.request.Request(
            "http://127.0.0.1:%d/api/v2/%s" % (self.port, path), data=data,
            headers={"Content-Type": "application/x-www-form-urlencoded"})
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return answer.status, json.loads(answer.read())
        except urllib.error.HTTPError as refusal:
            return refusal.code, json.loads(refusal.read() or b"{}")

    def stop(self):
        self.process.terminate()
        self.process.wait(30)


class Chromium:
    """One headless browser with a new empty profile, spoken to over the DevTools pipe."""

    def __init__(self, profile):
        binary = shutil.which("chromium") or shutil.which("chromium-browser")
        if not binary:
            fail("chromium is not on PATH (Debian package 'chromium'); run scripts/setup")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-pipe"]
        # the sandbox needs an unprivileged user; as root (CI, containers) Chromium refuses to start with it
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def descriptors():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen([binary] + flags + ["about:blank"], preexec_fn=descriptors, close_fds=False,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.pending = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.receive()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def receive(self):
        while b"\0" not in self.pending:
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                fail("chromium closed the DevTools pipe")
            self.pending += chunk
        text, self.pending = self.pending.split(b"\0", 1)
        return json.loads(text)

    def wait_for(self, method, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for index, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(index)
            self.events.append(self.receive())
        fail("no %s from chromium" % method)

    def open_tab(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Network.enable")

    def navigate(self, url):
        self.events.clear()
        self.send("Page.navigate", {"url": url})
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def type_into(self, selector, text):
        self.evaluate("document.querySelector(%s).focus()" % json.dumps(selector))
        self.send("Input.insertText", {"text": text})

    def press_enter(self):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": "Enter", "code": "Enter",
                                                 "windowsVirtualKeyCode": 13, "text": "\r"})

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except SystemExit:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def mailed_link(outbox):
    for _ in range(100):
        mails = sorted(os.listdir(outbox)) if os.path.isdir(outbox) else []
        if mails:
            text = open(os.path.join(outbox, mails[-1]), newline="").read()
            start = text.find("http://")
            return text[start:text.find("\r\n", start)]
        time.sleep(0.05)
    fail("no reset mail in the outbox")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = tempfile.mkdtemp(prefix="elemora-browser.")
    server = Server(sys.argv[1], folder)
    browser = None
    try:
        name = "forgetful%d" % os.getpid()
        status, _ = server.post("users", {
            "user[name]": name, "user[email]": name + "@example.org", "user[password]": "the old one 1",
            "user[password_confirmation]": "the old one 1", "method": "CREATE_ACCOUNT"})
        if status != 200:
            fail("the account was not created (%d)" % status)
        status, _ = server.post("password_resets", {"password_reset[email]": name + "@example.org"})
        if status != 200:
            fail("the reset mail was not asked for (%d)" % status)
        link = mailed_link(os.path.join(folder, "outbox"))

        browser = Chromium(os.path.join(folder, "profile"))
        browser.open_tab()
        browser.navigate(link)
        if browser.evaluate("document.title") != "Choose a new password":
            fail("the page did not render: %r" % browser.evaluate("document.body.innerText"))
        # a new password with letters beyond ASCII, typed as a player types it
        new_password = "ääää grün 7"
        browser.type_into("#password", new_password)
        browser.type_into("#confirmation", new_password)
        browser.events.clear()
        browser.evaluate("document.querySelector('button[type=submit]').focus()")
        browser.press_enter()
        browser.wait_for("Page.loadEventFired")
        title = browser.evaluate("document.title")
        if title != "Your password has been changed":
            fail("the page answered %r: %r" % (title, browser.evaluate("document.body.innerText")))

        status, _ = server.post("sessions", {"user[name]": name, "user[password]": new_password})
        if status != 200:
            fail("the new password does not sign in (%d)" % status)
        status, _ = server.post("sessions", {"user[name]": name, "user[password]": "the old one 1"})
        if status != 401:
            fail("the old password still signs in (%d)" % status)
        print("reset page: rendered, filled and sent in headless Chromium; the new password signs in")
        return 0
    finally:
        if browser:
            browser.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
