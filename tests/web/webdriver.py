"""A small WebDriver client: just what the browser tests of `orvex serve` use, over HTTP to chromedriver."""
import base64
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(RuntimeError):
    pass


ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class Browser:
    """A headless Chromium driven through chromedriver."""

    def __init__(self, chromium="/usr/bin/chromium", chromedriver="chromedriver", size=(1500, 950)):
        self.port = free_port()
        self.driver = subprocess.Popen([chromedriver, f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        self._wait_driver()
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": {
            "binary": chromium,
            "args": ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     f"--window-size={size[0]},{size[1]}"]}}}}
        self.session = self._call("POST", "/session", caps)["sessionId"]

    def _wait_driver(self):
        for _ in range(200):
            try:
                with urllib.request.urlopen(self.base + "/status", timeout=2) as r:
                    if json.load(r)["value"].get("ready"):
                        return
            except (OSError, ValueError, KeyError):
                pass
            time.sleep(0.1)
        raise WebDriverError("chromedriver did not start")

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=120) as r:
                answer = json.load(r)
        except urllib.error.HTTPError as e:
            raise WebDriverError(f"{method} {path}: {e.read().decode(errors='replace')[:500]}") from None
        value = answer.get("value")
        if isinstance(value, dict) and value.get("error"):
            raise WebDriverError(f"{method} {path}: {value['error']}: {value.get('message', '')[:300]}")
        return answer.get("value") if path != "/session" else value

    def _s(self, path):
        return f"/session/{self.session}{path}"

    def get(self, url):
        self._call("POST", self._s("/url"), {"url": url})

    def run(self, script, *args):
        """Runs JavaScript in the page; elements found by find() may be passed as arguments."""
        wrapped = [{ELEMENT: a.id} if isinstance(a, ElementRef) else a for a in args]
        value = self._call("POST", self._s("/execute/sync"), {"script": script, "args": wrapped})
        if isinstance(value, dict) and ELEMENT in value:
            return ElementRef(self, value[ELEMENT])
        return value

    def find(self, css):
        """The first element the CSS selector matches, or None."""
        try:
            v = self._call("POST", self._s("/element"), {"using": "css selector", "value": css})
        except WebDriverError as e:
            if "no such element" in str(e):
                return None
            raise
        return ElementRef(self, v[ELEMENT], css)

    def find_all(self, css):
        v = self._call("POST", self._s("/elements"), {"using": "css selector", "value": css})
        return [ElementRef(self, x[ELEMENT]) for x in v]

    def wait_for(self, what, condition, limit=60):
        """Polls until condition() gives something true; fails with `what` when it never does."""
        end = time.monotonic() + limit
        while True:
            try:
                got = condition()
            except WebDriverError as e:
                if "stale element" not in str(e):
                    raise
                got = None
            if got:
                return got
            if time.monotonic() > end:
                raise AssertionError(f"the page never showed {what}")
            time.sleep(0.05)

    def wait_css(self, css, what=None, limit=60):
        return self.wait_for(what or css, lambda: self.find(css), limit)

    def idle(self):
        """Waits until the page has no gesture in flight and has drawn the state that followed the last one."""
        self.wait_for("an idle page", lambda: self.run(
            "return !document.body.dataset.busy && document.body.dataset.version !== undefined;"))

    def pointer(self, element, button=0, double=False):
        actions = [{"type": "pointerMove", "origin": {ELEMENT: element.id}, "x": 0, "y": 0}]
        for _ in range(2 if double else 1):
            actions += [{"type": "pointerDown", "button": button}, {"type": "pointerUp", "button": button}]
        self._call("POST", self._s("/actions"), {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions}]})
        self._call("DELETE", self._s("/actions"))

    def drag_by(self, element, dx, dy, steps=4, at=None):
        """Presses the left button on the element's centre (or on the page's point `at`), moves by (dx, dy)
        pixels and lets go."""
        start = {"type": "pointerMove", "origin": {ELEMENT: element.id}, "x": 0, "y": 0} if at is None else \
            {"type": "pointerMove", "origin": "viewport", "x": at[0], "y": at[1]}
        actions = [start, {"type": "pointerDown", "button": 0}]
        for i in range(1, steps + 1):
            actions.append({"type": "pointerMove", "origin": "pointer", "duration": 20,
                            "x": round(dx * i / steps) - round(dx * (i - 1) / steps),
                            "y": round(dy * i / steps) - round(dy * (i - 1) / steps)})
        actions.append({"type": "pointerUp", "button": 0})
        self._call("POST", self._s("/actions"), {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions}]})
        self._call("DELETE", self._s("/actions"))

    def press(self, key):
        """Presses and releases one key (a WebDriver key code such as \\ue017 for Delete)."""
        self._call("POST", self._s("/actions"), {"actions": [
            {"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": key},
                                                         {"type": "keyUp", "value": key}]}]})
        self._call("DELETE", self._s("/actions"))

    def screenshot(self, path):
        png = base64.b64decode(self._call("GET", self._s("/screenshot")))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)

    def quit(self):
        try:
            self._call("DELETE", self._s(""))
        finally:
            self.driver.terminate()
            self.driver.wait(timeout=30)


class ElementRef:
    """An element; one found by a CSS selector is found again when the page drew it anew."""

    def __init__(self, browser, element_id, css=None):
        self.browser = browser
        self.id = element_id
        self.css = css

    def _act(self, action):
        for _ in range(20):
            try:
                return action()
            except WebDriverError as e:
                if "stale element" not in str(e) or not self.css:
                    raise
                again = self.browser.find(self.css)
                if again is not None:
                    self.id = again.id
        return action()

    def click(self):
        self._act(lambda: self.browser._call("POST", self.browser._s(f"/element/{self.id}/click"), {}))

    def drag_by(self, dx, dy):
        self._act(lambda: self.browser.drag_by(self, dx, dy))

    def context_click(self):
        self._act(lambda: self.browser.pointer(self, button=2))

    def double_click(self):
        self._act(lambda: self.browser.pointer(self, double=True))

    def send_keys(self, text):
        self._act(lambda: self.browser._call("POST", self.browser._s(f"/element/{self.id}/value"), {"text": text}))

    def clear(self):
        self._act(lambda: self.browser._call("POST", self.browser._s(f"/element/{self.id}/clear"), {}))

    @property
    def text(self):
        return self.browser._call("GET", self.browser._s(f"/element/{self.id}/text"))
