#!/usr/bin/env python3
"""Tests of `orvex serve` in a real headless Chromium: the token, compiling the example through the tree
menu and the compile dialog, a message box, the colour box, running it (a space in a package made by editing
the chooser's tree in place, objects, a link made by drag and drop, a refused drop, an inconsistent activity
abandoned), the diagram's boxes moved, deleted and put back, right-click on a diagram item, the attribute grid
with its cells, its "..." buttons, the date picker and the file chooser, the about box's picture, and the
recorded script replayed by `orvex run` to the same transcript. Screenshots of the main views go to the
output folder.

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
                       ("/help/..%2F" + os.path.basename(ORVEX), 404),
                       # The dialogs' pictures beside the program, and nothing else there.
                       ("/picture/Orvex_Banner.svg", 200), ("/picture/" + os.path.basename(ORVEX), 404),
                       ("/picture/..%2FOrvex_Banner.svg", 404), ("/picture/Orvex.chm%2Findex.htm", 404)]:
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
    # A new package, its name typed in place in the tree; Enter ends the typing and the chooser stays.
    page.click("Seleccionar Paquete", "Nuevo")
    b.wait_css('#dialogs .dialog[data-caption="Seleccionar Paquete"] .tnode input.inplace').send_keys("Borradores\ue007")
    b.idle()
    b.wait_css('#dialogs .dialog[data-caption="Seleccionar Paquete"] .tnode[data-node$="Ejecucion/Borradores"]')
    b.wait_css('#tree .node[data-path="Tienda/Ejecucion/Borradores"]', "the new package in the project tree")
    b.screenshot(os.path.join(shots, "serve-tree-edit.png"))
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
    drag_and_drop(b, source, target)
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


def test_message_box(page, shots):
    """A second model under a name already in use: the message box shows, is answered, the dialog stays."""
    b = page.b
    page.menu('#tree .node[data-path="Tienda/Catalogo"]', "Orvexia", "Compilación", "Nueva Compilacion...")
    page.type("TCompilar", "nombreModelo", "tienda")
    page.click("TCompilar", "Compilar")
    box = b.wait_css('#dialogs .dialog[data-form="msgbox"]', "the message box")
    text = box.text
    check("Ya existe un modelo con el mismo nombre: tienda" in text, f"the message box says {text!r}")
    check(b.find('#dialogs .dialog[data-form="TCompilar"].inert') is not None, "the dialog under the box is usable")
    b.screenshot(os.path.join(shots, "serve-msgbox.png"))
    b.wait_css('#dialogs .dialog[data-form="msgbox"] button[data-answer="Aceptar"]').click()
    b.idle()
    b.wait_for("the message box closed", lambda: b.find('#dialogs .dialog[data-form="msgbox"]') is None)
    check(not page.enabled("TCompilar", "Compilar"), "Compilar is enabled after the refused name")
    page.click("TCompilar", "Cancelar")
    page.gone("TCompilar")
    print("ok: a message box shown over the dialog and answered")


def test_colour_box(page, shots):
    """The execution options' colour box: Default and the sixteen colours, each with its swatch."""
    b = page.b
    page.menu('#tree .node[data-path="Tienda"]', "Orvexia", "Ejecución", "Opciones...")
    options = "Opciones Ejecución"
    page.control(options, "ColorClaseAsociativa").click()
    entries = b.wait_for("the colour list", lambda: b.run(
        "return [...document.querySelectorAll('#menus .colorlist .colorentry')].map(e => "
        "[e.dataset.color, getComputedStyle(e.querySelector('.swatch')).backgroundColor]);"))
    names = [e[0] for e in entries]
    check(names[:17] == ["Default", "Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                         "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"], f"colours {names}")
    swatches = dict(entries)
    for name, css in [("Red", "rgb(255, 0, 0)"), ("Navy", "rgb(0, 0, 128)"), ("Silver", "rgb(192, 192, 192)")]:
        check(swatches[name] == css, f"the swatch of {name} is {swatches[name]}")
    b.screenshot(os.path.join(shots, "serve-colour-box.png"))
    b.wait_css('#menus .colorlist .colorentry[data-color="Teal"]').click()
    b.idle()
    b.wait_for("Teal chosen", lambda: b.run(
        "const c = document.querySelector('#dialogs [data-control=\"ColorClaseAsociativa\"]');"
        "return c && c.textContent.includes('Teal') && "
        "getComputedStyle(c.querySelector('.swatch')).backgroundColor === 'rgb(0, 128, 128)';"))
    page.click(options, "Cancelar")
    page.gone(options)
    print("ok: the colour box lists Default and the sixteen colours with their swatches, and chooses one")


def test_refused_drop(page):
    """A client dropped on the orders of another client: refused, shown, and nothing linked."""
    b = page.b
    source = '#panel .node[data-panel="object"][data-name="Cliente2"]'
    target = '#panel .node[data-panel="role"][data-role="pedidos"][data-owner="Cliente1"]'
    links = len(b.find_all('#panel .node[data-panel="link"]'))
    drag_and_drop(b, source, target)
    b.idle()
    status = b.run("return document.querySelector('#status').textContent;")
    check("refused" in status, f"the status after a refused drop: {status!r}")
    log = b.run("return document.querySelector('#log').textContent;")
    check('drop {"allowed":false}' in log, f"no refused drop in the transcript: {log[-600:]}")
    check(len(b.find_all('#panel .node[data-panel="link"]')) == links, "a refused drop made a link")
    print("ok: a refused drop is shown as refused and links nothing")


def drag_and_drop(b, source, target, at=None):
    """An HTML drag from one element to another (the browser's own drag cannot be driven headless)."""
    b.wait_css(source)
    b.wait_css(target)
    b.run("""
        const from = document.querySelector(arguments[0]), to = document.querySelector(arguments[1]);
        const r = to.getBoundingClientRect();
        const at = arguments[2] || [r.left + r.width / 2, r.top + r.height / 2];
        const where = {bubbles: true, cancelable: true, clientX: at[0], clientY: at[1]};
        const data = new DataTransfer();
        from.dispatchEvent(new DragEvent('dragstart', {bubbles: true, dataTransfer: data}));
        to.dispatchEvent(new DragEvent('dragover', Object.assign({dataTransfer: data}, where)));
        to.dispatchEvent(new DragEvent('drop', Object.assign({dataTransfer: data}, where)));
        from.dispatchEvent(new DragEvent('dragend', {bubbles: true, dataTransfer: data}));""", source, target, at)


def boxes(b):
    return {x["path"]: x for x in b.run("return state.diagram ? state.diagram.boxes : [];")}


def test_diagram(page, shots):
    """On the object diagram: a right-click on a box shows the host's diagram menu; a box dragged moves, dragged
    by its corner grows, deleted goes, and the element dragged from the project tree comes back."""
    b = page.b
    box_css = '#diagram svg g.element[data-id="{}"]'
    start = boxes(b)
    path, first = next((p, x) for p, x in start.items() if p.endswith("Cliente1"))
    b.wait_css(box_css.format(first["id"])).context_click()
    b.wait_css('#menus .menu[data-level="0"][data-location="Diagram"] .menu-item[data-caption="Orvexia"]')
    log = b.run("return document.querySelector('#log').textContent;")
    check(f"context element #{first['id']}" in log, "the right-click did not make the box the context item")
    b.screenshot(os.path.join(shots, "serve-diagram-menu.png"))
    b.find("#diagram-title").click()
    b.wait_for("the menu closed", lambda: b.find("#menus .menu") is None)

    scale = b.run("const s = document.querySelector('#diagram svg'); return s.getScreenCTM().a;")
    b.wait_css(box_css.format(first["id"])).drag_by(round(90 * scale), round(40 * scale))
    b.idle()
    moved = b.wait_for("the box moved", lambda: (lambda x: x if x and x["left"] != first["left"] else None)(
        boxes(b).get(path)))
    check(moved["right"] - moved["left"] == first["right"] - first["left"], f"the box changed size: {moved}")
    check(abs(moved["left"] - first["left"] - 90) <= 2, f"moved from {first} to {moved}")
    down = 1 if first["top"] < first["bottom"] else -1
    check(abs((moved["top"] - first["top"]) * down - 40) <= 2, f"moved from {first} to {moved}")
    # Its bottom right corner dragged: the box grows by as much.
    corner = b.run("""
        const r = canvasRect(state.diagram.boxes.find((x) => x.path === arguments[0]));
        const p = new DOMPoint(r.x2 - 2, r.y2 - 2).matrixTransform(document.querySelector('#diagram svg').getScreenCTM());
        return [Math.round(p.x), Math.round(p.y)];""", path)
    b.drag_by(None, round(30 * scale), round(20 * scale), at=corner)
    b.idle()
    grown = b.wait_for("the box resized", lambda: (lambda x: x if x and x["right"] != moved["right"] else None)(
        boxes(b).get(path)))
    check(grown["left"] == moved["left"] and grown["top"] == moved["top"], f"resizing moved the box: {grown}")
    check(abs(grown["right"] - moved["right"] - 30) <= 2 and abs(abs(grown["bottom"] - moved["bottom"]) - 20) <= 2,
          f"resized from {moved} to {grown}")
    b.screenshot(os.path.join(shots, "serve-diagram-moved.png"))

    b.wait_css(box_css.format(first["id"])).click()
    b.press("\ue017")  # Delete
    b.idle()
    b.wait_for("the box taken off", lambda: path not in boxes(b) and b.find(box_css.format(first["id"])) is None)
    node = f'#tree .node[data-path="{path}"]'
    drag_and_drop(b, node, "#diagram svg")
    b.idle()
    b.wait_for("the box put back", lambda: path in boxes(b) and b.find(box_css.format(first["id"])))
    _, script, _ = page.server.fetch("/api/script")
    for line in ["place Tienda/Ejecucion/Objetos " + path, "unplace Tienda/Ejecucion/Objetos " + path]:
        check(line in script, f"no {line!r} in the script")
    print(f"ok: the diagram menu on a box; {path} moved, resized, taken off and put back")


def grid_row(b, caption):
    rows = b.run("return [...document.querySelectorAll('#dialogs [data-control=\"Propiedades\"] tr[data-row]')]"
                 ".map(r => r.firstChild.textContent);")
    return rows.index(caption) + 1


def test_attributes(page, shots):
    """The attribute grid of a client: a cell typed, the date picked with the "..." button's calendar."""
    b = page.b
    b.wait_css('#panel .node[data-panel="object"][data-name="Cliente1"]').context_click()
    b.wait_css('#menus .popup .menu-item[data-caption="Atributos"]').click()
    b.idle()
    grid = "Modificar Atributo(s)"
    page.dialog(grid)
    row = grid_row(b, "nombre (string )")
    cell = f'#dialogs [data-control="Propiedades"] tr[data-row="{row}"] input'
    if b.run("return document.querySelector(arguments[0]).value !== '';", cell):
        b.wait_css(cell).clear()
    b.wait_css(cell).send_keys("Ana\ue004")
    b.wait_for("the cell typed", lambda: b.run(
        "const i = document.querySelector(arguments[0]); return i && i.value === 'Ana' && !document.body.dataset.busy;",
        cell))
    date_row = grid_row(b, "fechaRegistro (date )")
    b.wait_css(f'#dialogs [data-control="Propiedades"] tr[data-row="{date_row}"] button.ellipsis').click()
    b.idle()
    page.dialog("TTomadorCalendario")
    b.screenshot(os.path.join(shots, "serve-date-picker.png"))
    # The calendar opens on the month of the date in the cell, today's (2026-12-16) for a new object.
    b.wait_css('#dialogs .dialog[data-form="TTomadorCalendario"] .calendar[data-month="2026-12"]')
    b.wait_css('#dialogs .dialog[data-form="TTomadorCalendario"] .cal-prev').click()
    b.wait_css('#dialogs .dialog[data-form="TTomadorCalendario"] .calendar[data-month="2026-11"]')
    b.wait_css('#dialogs .dialog[data-form="TTomadorCalendario"] .cal-day[data-date="2026-11-03"]').click()
    b.idle()
    page.gone("TTomadorCalendario")
    value = b.wait_for("the date in the grid", lambda: b.run(
        "const i = document.querySelector(arguments[0]); return i && i.value;",
        f'#dialogs [data-control="Propiedades"] tr[data-row="{date_row}"] input'))
    check("2026" in value and "11" in value and "3" in value, f"the date cell holds {value!r}")
    page.click(grid, "Guardar")
    page.gone(grid)
    print(f"ok: a grid cell typed and a date picked in the calendar: {value}")


def test_file_chooser(page, server, shots):
    """A product's picture chosen in the file chooser: up to the repository's folder, into a folder, a file."""
    b = page.b
    folder = os.path.join(OUT, "fotos")
    os.makedirs(os.path.join(folder, "viejas"), exist_ok=True)
    for name in ("libro.png", "notas.txt"):
        with open(os.path.join(folder, name), "w") as f:
            f.write("x")
    # The way to a product with its category, as a script would go.
    for line in ["panel instantiate Categoria in Tienda", "panel instantiate Producto in Tienda",
                 "row ObjetosAfectados 1", "click Diagnosticar...",
                 'choose Seleccionar: "Crear Enlace(s) Faltante(s)"', "click Solucionar...", "checkrow Enlaces 1",
                 "click Resolver", "click Cerrar", "click Actualizar"]:
        status, body, _ = server.fetch("/api/gesture", method="POST", body=line.encode())
        check(status == 200 and '"refused"' not in body, f"{line}: {status} {body[:300]}")
    b.idle()
    product = b.wait_css('#panel .node[data-panel="object"][data-name^="Producto"]')
    product.context_click()
    b.wait_css('#menus .popup .menu-item[data-caption="Atributos"]').click()
    b.idle()
    grid = "Modificar Atributo(s)"
    page.dialog(grid)
    row = grid_row(b, "imagen (file )")
    b.wait_css(f'#dialogs [data-control="Propiedades"] tr[data-row="{row}"] button.ellipsis').click()
    b.idle()
    chooser = '#dialogs .dialog[data-form="filepicker"]'
    b.wait_css(chooser)
    b.wait_css(f'{chooser} .chooser-places button[data-place="Repository folder"]').click()
    b.wait_css(f'{chooser} .chooser-entry.folder[data-entry="fotos"]').double_click()
    b.wait_css(f'{chooser} .chooser-entry.folder[data-entry="viejas"]')
    # The filter of the chooser lists every file.
    b.wait_css(f'{chooser} .chooser-entry[data-entry="notas.txt"]')
    b.wait_css(f'{chooser} .chooser-entry[data-entry="libro.png"]').click()
    b.screenshot(os.path.join(shots, "serve-file-chooser.png"))
    b.wait_css(f'{chooser} button[data-caption="Open"]').click()
    b.idle()
    b.wait_for("the chooser closed", lambda: b.find(chooser) is None)
    picked = os.path.realpath(os.path.join(folder, "libro.png"))
    b.wait_for("the picked file in the grid", lambda: b.run(
        "const i = document.querySelector(arguments[0]); return i && i.value === arguments[1];",
        f'#dialogs [data-control="Propiedades"] tr[data-row="{row}"] input', picked))
    # Nothing outside a waiting chooser reads folders.
    status, _, _ = server.fetch("/api/files?dir=/")
    check(status == 409, f"the folders were read with no chooser open: {status}")
    page.click(grid, "Guardar")
    page.gone(grid)
    print(f"ok: the file chooser went through the folders and picked {picked}")


def test_about_picture(page, shots):
    b = page.b
    b.idle()
    b.find("#mainmenu").click()
    for level, caption in enumerate(["Orvexia", "Ayuda", "Acerca de Orvex..."]):
        b.wait_css(f'#menus .menu[data-level="{level}"] .menu-item[data-caption="{caption}"]').click()
    b.idle()
    about = "TAcercade"
    page.dialog(about)
    b.wait_for("the banner drawn", lambda: b.run(
        "const i = document.querySelector('#dialogs .dialog[data-form=\"TAcercade\"] .picture img');"
        "return i && i.complete && i.naturalWidth > 0;"))
    b.screenshot(os.path.join(shots, "serve-about.png"))
    page.click(about, "Cerrar")
    page.gone(about)
    print("ok: the about box shows its picture")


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
        page.server = server
        test_compile(page, OUT)
        test_message_box(page, OUT)
        test_colour_box(page, OUT)
        test_execution(page, OUT)
        test_refused_drop(page)
        test_diagram(page, OUT)
        test_attributes(page, OUT)
        test_file_chooser(page, server, OUT)
        test_about_picture(page, OUT)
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
