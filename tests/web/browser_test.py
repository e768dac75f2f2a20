#!/usr/bin/env python3
"""Tests of `orvex serve` in a real headless Chromium: the token, compiling the example through the tree
menu and the compile dialog, running it (a space, objects, a link made by drag and drop, an inconsistent
activity abandoned), and the recorded script replayed by `orvex run` to the same transcript. Screenshots of
the main views go to the output folder.

    browser_test.py ORVEX SOURCE_DIR OUTPUT_DIR
"""
import os
import signal
import subprocess
import sys
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Browser  # noqa: E402

ORVEX, SOURCE, OUT = sys.argv[1:4]
EXAMPLE = os.path.join(SOURCE, "examples", "tienda", "tienda.orvex")


def fresh_repository(name):
    path = os.path.join(OUT, name)
    if os.path.exists(path):
        os.remove(path)
    subprocess.run([ORVEX, "repo", "import", EXAMPLE, path], check=True, stdout=subprocess.DEVNULL)
    return path


class Server:
    def __init__(self, repo):
        self.proc = subprocess.Popen([ORVEX, "serve", repo, "--today", "2026-12-16"], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline()
        if " at http://" not in first:
            raise AssertionError(f"orvex serve did not print its address: {first!r} {self.proc.stderr.read()}")
        self.url = first.split(" at ", 1)[1].strip()
        self.root = self.url.split("/?token=")[0]
        self.token = self.url.split("token=")[1]

    def fetch(self, path, token=True, method="GET", body=None, headers=None):
        url = self.root + path
        if token:
            url += ("&" if "?" in url else "?") + "token=" + (token if isinstance(token, str) else self.token)
        req = urllib.request.Request(url, data=body, method=method, headers=headers or {})
        try:
            with urllib.request.urlopen(req, timeout=60) as r:
                return r.status, r.read().decode(), dict(r.headers)
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode(), dict(e.headers)

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        out, err = self.proc.communicate(timeout=60)
        return self.proc.returncode, out, err


def check(condition, text):
    if not condition:
        raise AssertionError(text)


def test_token(server):
    for path, method in [("/", "GET"), ("/app.js", "GET"), ("/api/state", "GET"), ("/api/script", "GET"),
                         ("/api/gesture", "POST")]:
        for token in (False, "0" * 32, server.token[:-1]):
            status, _, _ = server.fetch(path, token=token, method=method,
                                        body=b"select package Tienda" if method == "POST" else None)
            check(status == 403, f"{method} {path} with token {token!r} answered {status}, not 403")
    status, body, headers = server.fetch("/api/state")
    check(status == 200 and '"tree"' in body, f"the state with the token answered {status}")
    check(not any(h.lower().startswith("access-control") for h in headers), f"CORS headers sent: {headers}")
    status, _, _ = server.fetch("/api/state", headers={"Origin": "http://evil.example"})
    check(status == 403, f"a request from another origin answered {status}")
    # The shipped help pages, and nothing outside their folder.
    for path, want in [("/help/Orvex.chm/index.htm", 200), ("/help/Orvex.chm/..%2F..%2Forvex", 404),
                       ("/help/..%2F" + os.path.basename(ORVEX), 404)]:
        status, _, _ = server.fetch(path)
        check(status == want, f"{path} answered {status}, not {want}")
    status, _, _ = server.fetch("/help/Orvex.chm/index.htm", token=False)
    check(status == 403, f"a help page without the token answered {status}")
    # Nothing of the refused requests reached the session.
    _, script, _ = server.fetch("/api/script")
    check(script == "", f"refused requests were recorded: {script!r}")
    print("ok: requests without the right token or from another origin are refused")


class Page:
    def __init__(self, browser):
        self.b = browser

    def menu(self, node_css, *captions):
        """Right-clicks an item and walks the host menu it shows down to the last caption, then clicks it."""
        self.b.idle()
        self.b.wait_css(node_css).context_click()
        for level, caption in enumerate(captions):
            item = self.b.wait_css(f'#menus .menu[data-level="{level}"] .menu-item[data-caption="{caption}"]')
            item.click()
        self.b.idle()

    def dialog(self, caption):
        return self.b.wait_css(f'#dialogs .dialog:is([data-caption="{caption}"],[data-form="{caption}"]):not(.inert)', f'the dialog "{caption}"')

    def control(self, caption, name):
        self.dialog(caption)
        return self.b.wait_css(f'#dialogs .dialog:is([data-caption="{caption}"],[data-form="{caption}"]) [data-control="{name}"]')

    def type(self, caption, name, text):
        c = self.control(caption, name)
        if self.b.run("return document.querySelector(arguments[0]).value !== '';", c.css):
            c.clear()
        c.send_keys(text + "\ue004")  # Tab: the edit loses the focus and its change is sent
        self.b.wait_for(f"{name} holding {text!r}", lambda: self.b.run(
            "return document.querySelector(arguments[0]).value === arguments[1] && !document.body.dataset.busy;",
            f'#dialogs .dialog:is([data-caption="{caption}"],[data-form="{caption}"]) [data-control="{name}"]', text))

    def button(self, caption, text):
        self.dialog(caption)
        return self.b.wait_css(
            f'#dialogs .dialog:is([data-caption="{caption}"],[data-form="{caption}"]) button[data-caption="{text}"]')

    def click(self, caption, text):
        self.button(caption, text).click()
        self.b.idle()

    def enabled(self, caption, text):
        self.button(caption, text)
        return self.b.run(
            "const b = document.querySelector(arguments[0]); return b !== null && !b.disabled;",
            f'#dialogs .dialog:is([data-caption="{caption}"],[data-form="{caption}"]) button[data-caption="{text}"]')

    def gone(self, caption):
        self.b.wait_for(f'the dialog "{caption}" closed', lambda: self.b.find(
            f'#dialogs .dialog:is([data-caption="{caption}"],[data-form="{caption}"])') is None)

    def messages(self):
        return self.b.run("return [...document.querySelectorAll('#messages tr')].map(r => r.textContent);")

    def connectors(self):
        return self.b.run("return document.querySelectorAll('#diagram svg g.connector').length;")


def test_compile(page, shots):
    b = page.b
    b.wait_css('#tree .node[data-path="Tienda"]')
    b.screenshot(os.path.join(shots, "serve-start.png"))
    # The host's note editor on the selected package.
    b.wait_css('#tree .node[data-path="Tienda/Ventas"]').click()
    b.idle()
    b.find("#notes").click()
    b._call("POST", b._s("/alert/text"), {"text": "Lo que se vende"})
    b._call("POST", b._s("/alert/accept"), {})
    b.idle()
    b.wait_for("the notes gesture", lambda: "notes package Tienda/Ventas" in b.run(
        "return document.querySelector('#log').textContent;"))
    page.menu('#tree .node[data-path="Tienda"]', "Orvexia", "Compilación", "Nueva Compilacion...")
    check(not page.enabled("TCompilar", "Compilar"), "Compilar is enabled before the model has a name")
    page.type("TCompilar", "nombreModelo", "Tienda")
    b.wait_for("Compilar enabled", lambda: page.enabled("TCompilar", "Compilar"))
    b.screenshot(os.path.join(shots, "serve-compile-dialog.png"))
    page.click("TCompilar", "Compilar")
    page.gone("TCompilar")
    model = b.wait_css('#panel .node[data-panel="model"][data-name="Tienda"]').text
    messages = b.wait_for("the compiler's messages", page.messages)
    check(any("Tienda" in m for m in messages) or messages, f"no messages: {messages}")
    b.screenshot(os.path.join(shots, "serve-compiled.png"))
    print(f"ok: compiled through the tree menu and the dialog: {model}; {len(messages)} messages")
    return messages


def test_execution(page, shots):
    b = page.b
    page.menu('#tree .node[data-path="Tienda"]', "Orvexia", "Ejecución", "Iniciar...")
    start = "Iniciar Ejecución de Modelo de Clases"
    check(not page.enabled(start, "Ejecutar"), "Ejecutar is enabled before there is a space")
    page.click(start, "Nuevo...")
    page.type("Crear Nuevo Espacio", "NombreEspacio", "Espacio1")
    page.click("Crear Nuevo Espacio", "...")
    page.dialog("Seleccionar Paquete")
    b.wait_css('#dialogs .dialog[data-caption="Seleccionar Paquete"] .tnode[data-node$="Ejecucion"]').click()
    b.idle()
    page.click("Seleccionar Paquete", "OK")
    page.gone("Seleccionar Paquete")
    page.control("Crear Nuevo Espacio", "diagramas")
    b.wait_css('#dialogs [data-control="diagramas"] option[value="Objetos"]').click()
    b.idle()
    page.click("Crear Nuevo Espacio", "Aceptar")
    page.gone("Crear Nuevo Espacio")
    b.wait_for("Ejecutar enabled", lambda: page.enabled(start, "Ejecutar"))
    page.click(start, "Ejecutar")
    page.gone(start)
    b.wait_css('#panel .node[data-panel="space"][data-name="Espacio1"]')
    for _ in range(2):
        page.menu('#tree .node[data-path="Tienda/Ventas/Cliente"]', "Orvexia", "Ejecución", "Crear Objeto")
    b.wait_css('#panel .node[data-panel="object"][data-name="Cliente2"]')
    # The space's object diagram.
    b.wait_css('#tree .node[data-path="Tienda/Ejecucion/Objetos"]').double_click()
    b.wait_for("the object diagram", lambda: b.run(
        "return document.querySelector('#diagram-title').textContent === 'Tienda/Ejecucion/Objetos' && "
        "document.querySelectorAll('#diagram svg g.element').length >= 2;"))
    before = page.connectors()
    # Drag Cliente2 onto the role "recomienda" of Cliente1.
    source = '#panel .node[data-panel="object"][data-name="Cliente2"]'
    target = '#panel .node[data-panel="role"][data-role="recomienda"][data-owner="Cliente1"]'
    b.wait_css(source)
    b.wait_css(target)
    b.run("""
        const from = document.querySelector(arguments[0]), to = document.querySelector(arguments[1]);
        const data = new DataTransfer();
        from.dispatchEvent(new DragEvent('dragstart', {bubbles: true, dataTransfer: data}));
        to.dispatchEvent(new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: data}));
        to.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: data}));
        from.dispatchEvent(new DragEvent('dragend', {bubbles: true, dataTransfer: data}));""", source, target)
    b.idle()
    b.wait_for("the link on the object diagram", lambda: page.connectors() > before)
    b.wait_css('#panel .node[data-panel="link"][data-name="Cliente2"]')
    b.screenshot(os.path.join(shots, "serve-objects.png"))
    print(f"ok: a space, two objects and a link by drag and drop; connectors {before} -> {page.connectors()}")

    # A lone order is inconsistent: the activity log shows it, and it is abandoned.
    b.wait_css('#panel .node[data-panel="class"][data-name="Pedido"]').double_click()
    log = "Dialogo de  Acciones"
    page.dialog(log)
    check(not page.enabled(log, "Actualizar"), "Actualizar is enabled for an inconsistent activity")
    b.screenshot(os.path.join(shots, "serve-activity.png"))
    page.click(log, "Cancelar")
    page.gone(log)
    check(b.find('#panel .node[data-panel="object"][data-name="Pedido1"]') is None, "the abandoned order stayed")
    print("ok: an inconsistent activity shown in the activity log and abandoned")


def test_replay(server, shots):
    _, script, _ = server.fetch("/api/script")
    _, transcript, _ = server.fetch("/api/transcript")
    code, out, err = server.stop()
    check(code == 0, f"orvex serve ended with {code}: {err}")
    path = os.path.join(shots, "recorded.orvexs")
    with open(path, "w") as f:
        f.write(script)
    check("panel link Cliente2 recomienda Cliente1 in Espacio1 of Tienda" in script, f"no link in {script}")
    check("# refused" not in script, f"a gesture was refused:\n{script}")
    check('notes package Tienda/Ventas "Lo que se vende"' in script, f"no notes in {script}")
    repo = fresh_repository("replay.qeax")
    run = subprocess.run([ORVEX, "run", "--today", "2026-12-16", repo, path], capture_output=True, text=True)
    check(run.returncode == 0, f"orvex run ended with {run.returncode}: {run.stderr}\n{run.stdout[-2000:]}")
    check(run.stdout.startswith(transcript),
          "the replay's transcript differs from the browser's:\n--- browser\n" + transcript[-1500:] +
          "\n--- replay\n" + run.stdout[:len(transcript)][-1500:])
    print(f"ok: the recorded script ({script.count(chr(10))} lines) replays to the same transcript")


def main():
    os.makedirs(OUT, exist_ok=True)
    server = Server(fresh_repository("tienda.qeax"))
    browser = None
    try:
        test_token(server)
        browser = Browser()
        browser.get(server.url)
        page = Page(browser)
        test_compile(page, OUT)
        test_execution(page, OUT)
        browser.quit()
        browser = None
        test_replay(server, OUT)
    except Exception:
        if browser is not None:
            try:
                browser.screenshot(os.path.join(OUT, "serve-failure.png"))
            except Exception:  # noqa: BLE001 - the first failure is the one to report
                pass
        raise
    finally:
        if browser is not None:
            browser.quit()
        if server.proc.poll() is None:
            server.proc.kill()
    print("all browser tests passed")


if __name__ == "__main__":
    main()
