"""Headless Chromium (through chromium-driver and Selenium) and Firefox ESR (through its Marionette protocol, since
Debian packages no geckodriver), each in a fresh profile, behind one small interface: open a page, run a script in
it, send pointer actions and taps, read what it logged. Each opens a desktop's window, or a phone's or tablet's
screen: Chromium by its device emulation, with the page laid out to the device's width and touch events; Firefox
by a window of that size, its pixel ratio, its handling of the viewport's meta tag and touch events turned on."""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
from typing import NamedTuple

WIDTH, HEIGHT = 1400, 1100  # room for the canvas at scale 2 at a device pixel ratio of 1


def localhost_resolves():
    try:
        socket.getaddrinfo("localhost", None)
        return True
    except OSError:
        return False


def chromium_failure(error, driver_log, localhost_known):
    """Why Chromium and its driver did not start, from the driver's error, the driver's log (which holds Chromium's
    own lines) and whether the name the driver is reached by resolves: Chromium's own reason where it gave one."""
    said = [line.strip() for line in driver_log.splitlines()
            if ":FATAL:" in line or ":ERROR:" in line or "No usable sandbox" in line]
    first = str(error).strip().splitlines()[0] if str(error).strip() else type(error).__name__
    if said:
        return f"{first}; Chromium said: {said[-1]}"
    if not localhost_known:
        return f"{first}; localhost does not resolve, and the driver is reached through it (see /etc/hosts)"
    return first


class Screen(NamedTuple):
    """A screen the page is shown on: its size in CSS pixels, its device pixels per CSS pixel, and whether it is a
    phone's or tablet's (touch, the page laid out to the device's width) rather than a desktop's window."""
    width: int
    height: int
    ratio: float
    mobile: bool = True

    def __str__(self):
        return f"{self.width}x{self.height}@{self.ratio:g}" + ("" if self.mobile else " desktop")


class Chromium:
    name = "chromium"

    def __init__(self, ratio=1, screen=None, binary="/usr/bin/chromium", size=(WIDTH, HEIGHT)):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="rokumasu-chromium-")
        options = Options()
        options.binary_location = binary
        for arg in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--user-data-dir=" + self.profile, f"--window-size={size[0]},{size[1]}",
                    f"--force-device-scale-factor={ratio}"]:
            options.add_argument(arg)
        if os.geteuid() == 0:  # Chromium's sandbox refuses root; players are not root
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # The driver's log holds Chromium's own lines, which say why it did not start.
        log = os.path.join(self.profile, "chromedriver.log")
        service = Service("/usr/bin/chromedriver", service_args=["--enable-chrome-logs"], log_path=log)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception as error:
            service.stop()  # which ends the driver and closes its log
            driver_log = ""
            if os.path.exists(log):
                with open(log, errors="replace") as f:
                    driver_log = f.read()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise RuntimeError("Chromium did not start: " +
                               chromium_failure(error, driver_log, localhost_resolves())) from error
        if screen:
            self.emulate(screen)

    def emulate(self, screen):
        """The page shown on `screen` from now on, as a phone turned or a window moved to another screen."""
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": screen.width, "height": screen.height, "deviceScaleFactor": screen.ratio,
                  "mobile": screen.mobile, "screenWidth": screen.width, "screenHeight": screen.height})
        if screen.mobile:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def open(self, url):
        self.driver.get(url)

    def back(self):
        self.driver.back()

    def fresh_tab(self):
        """A new tab in place of the one open, which is closed: its page is gone, not kept to go back to."""
        old = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        new = self.driver.current_window_handle
        self.driver.switch_to.window(old)
        self.driver.close()
        self.driver.switch_to.window(new)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def actions(self, steps):
        self.driver.execute("actions", {"actions": [pointer_actions(steps)]})

    def resize(self, width, height):
        self.driver.set_window_size(width, height)

    def touch(self, points, hold_ms=0):
        """A finger put down at the first of `points` (viewport CSS pixels), moved through the rest and lifted after
        `hold_ms`, as touch events of the DevTools protocol."""
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": points[0][0],
                                                                                     "y": points[0][1]}]})
        for x, y in points[1:]:
            self.cdp("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y}]})
        if hold_ms:
            time.sleep(hold_ms / 1000)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def logged_errors(self):
        """The browser's own console lines of level error, page and network alike."""
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


# Firefox does nothing of its own accord on the network: no updates, reports, safe-browsing lists, captive-portal
# checks or remote settings.
FIREFOX_PREFS = {
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "about:blank",
    "browser.newtabpage.enabled": False,
    "app.update.enabled": False,
    "app.update.auto": False,
    "app.normandy.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "services.settings.server": "http://127.0.0.1:1/",
    "browser.region.network.url": "",
    "browser.search.update": False,
    "media.gmp-manager.url": "http://127.0.0.1:1/",
    "browser.aboutwelcome.enabled": False,
    "dom.disable_open_during_load": False,
}


class Firefox:
    name = "firefox"

    def __init__(self, ratio=1, screen=None, size=(WIDTH, HEIGHT)):
        self.profile = tempfile.mkdtemp(prefix="rokumasu-firefox-")
        prefs = dict(FIREFOX_PREFS)
        prefs["layout.css.devPixelsPerPx"] = str(float(screen.ratio if screen else ratio))
        if screen and screen.mobile:
            prefs.update({"dom.meta-viewport.enabled": True, "dom.w3c_touch_events.enabled": 1})
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for key, value in prefs.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--headless", "--marionette", "--no-remote", "--profile", self.profile,
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = socket.create_connection(("127.0.0.1", self._port()), timeout=60)
        self.reader = self.socket.makefile("rb")
        self.id = 0
        self._receive()  # the greeting
        self._command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"timeouts": {"script": 30000}}}})
        # Headless Firefox takes no size from its command line.
        self.resize(*((screen.width, screen.height) if screen else size))

    def _port(self):
        """Marionette writes the port it chose into the profile once it listens."""
        file = os.path.join(self.profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"firefox-esr ended with status {self.process.returncode} before it listened")
            if os.path.exists(file):
                with open(file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.05)
        raise RuntimeError("firefox-esr did not start Marionette within a minute")

    def _receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.reader.read(1)
            if not byte:
                raise RuntimeError("firefox-esr closed its Marionette connection")
            length += byte
        return json.loads(self.reader.read(int(length[:-1])))

    def _command(self, name, params=None):
        self.id += 1
        body = json.dumps([0, self.id, name, params or {}]).encode()
        self.socket.sendall(str(len(body)).encode() + b":" + body)
        while True:
            kind, reply_id, error, result = self._receive()
            if kind == 1 and reply_id == self.id:
                break
        if error:
            raise RuntimeError(f"{name}: {error.get('error')}: {error.get('message')}")
        return result

    def open(self, url):
        self._command("WebDriver:Navigate", {"url": url})

    def back(self):
        self._command("WebDriver:Back")

    def fresh_tab(self):
        """A new tab in place of the one open, which is closed: its page is gone, not kept to go back to."""
        opened = self._command("WebDriver:NewWindow", {"type": "tab"})
        new = opened.get("handle") or opened["value"]["handle"]
        self._command("WebDriver:CloseWindow")
        self._command("WebDriver:SwitchToWindow", {"handle": new})

    def run(self, script, *args):
        return self._command("WebDriver:ExecuteScript", {"script": script, "args": list(args)}).get("value")

    def actions(self, steps):
        self._command("WebDriver:PerformActions", {"actions": [pointer_actions(steps)]})

    def resize(self, width, height):
        self._command("WebDriver:SetWindowRect", {"width": width, "height": height})

    def touch(self, points, hold_ms=0):
        """A finger put down, moved and lifted, as WebDriver's touch pointer actions."""
        steps = [("move",) + tuple(points[0]), ("down", 0)] + [("move",) + tuple(p) for p in points[1:]]
        steps += ([("pause", hold_ms)] if hold_ms else []) + [("up", 0)]
        self._command("WebDriver:PerformActions", {"actions": [pointer_actions(steps, "touch")]})

    def logged_errors(self):
        return []  # Marionette does not hand out the console; the page's own record (hooks.js) holds its errors

    def screenshot(self, path):
        import base64
        data = self._command("WebDriver:TakeScreenshot", {"full": False})["value"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def quit(self):
        try:
            self._command("WebDriver:DeleteSession")
        except (RuntimeError, OSError):
            pass
        self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def pointer_actions(steps, kind="mouse"):
    """W3C pointer actions of a mouse (or a finger) from (kind, ...) steps: ("move", x, y) in the viewport's CSS
    pixels, ("down", button), ("up", button), ("pause", ms); buttons 0 left, 1 middle, 2 right."""
    actions = []
    for step in steps:
        if step[0] == "move":
            actions.append({"type": "pointerMove", "x": int(step[1]), "y": int(step[2]), "origin": "viewport",
                            "duration": 0})
        elif step[0] in ("down", "up"):
            actions.append({"type": "pointerDown" if step[0] == "down" else "pointerUp", "button": step[1]})
        else:
            actions.append({"type": "pause", "duration": step[1]})
    return {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": actions}


BROWSERS = {"chromium": Chromium, "firefox": Firefox}
