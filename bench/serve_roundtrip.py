#!/usr/bin/env python3
"""Round trip of a gesture in `orvex serve`, measured in a headless Chromium on the example: from the click
in the page to the page drawn again with the state that followed the gesture.

    bench/serve_roundtrip.py ORVEX [ROUNDS]

With the class diagram of the example on show (every state carries it as SVG), two gestures, each ROUNDS
times (default 200): a click on a package of the project tree (select package), and a right-click on it until
its menu is shown (context package, then menustate: two round trips). Prints the median, 90th percentile and
maximum of each, in milliseconds.
"""
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from webdriver import Browser  # noqa: E402

ORVEX = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 200
EXAMPLE = os.path.join(HERE, "..", "examples", "tienda", "tienda.orvex")

# Clicks `node` (left or right button) and resolves when the page has drawn a newer state and, for a
# right-click, shows the menu; gives the time in milliseconds.
MEASURE = """
const [selector, right, rounds, done] = arguments;
const times = [];
const node = () => document.querySelector(selector);
// Watches the page's changes (no polling): done when it shows a newer state, no gesture is in flight, and, for
// a right-click, the menu is there.
const drawn = (version, wantMenu) => new Promise((resolve) => {
  const ready = () => Number(document.body.dataset.version) > version && !document.body.dataset.busy &&
                      (!wantMenu || document.querySelector('#menus .menu'));
  const watcher = new MutationObserver(() => { if (ready()) { watcher.disconnect(); resolve(); } });
  watcher.observe(document.body, {attributes: true, childList: true, subtree: true});
});
(async () => {
  for (let i = 0; i < rounds; i++) {
    document.querySelectorAll('#menus .menu').forEach((m) => m.remove());
    const version = Number(document.body.dataset.version);
    const t0 = performance.now();
    const target = node();
    const r = target.getBoundingClientRect();
    const init = {bubbles: true, cancelable: true, clientX: r.left + 4, clientY: r.top + 4, button: right ? 2 : 0};
    target.dispatchEvent(new MouseEvent(right ? 'contextmenu' : 'click', init));
    await drawn(version, right);
    times.push(performance.now() - t0);
  }
  done(times);
})();
"""


def main():
    work = tempfile.mkdtemp(prefix="orvex-bench-")
    repo = os.path.join(work, "tienda.qeax")
    subprocess.run([ORVEX, "repo", "import", EXAMPLE, repo], check=True, stdout=subprocess.DEVNULL)
    # The example compiled first, so that the menus and the panel hold a model.
    script = os.path.join(work, "compile.orvexs")
    with open(script, "w") as f:
        f.write('select package Tienda\nmenu TreeView Orvexia Compilación "Nueva Compilacion..."\n'
                "type nombreModelo Tienda\nclick Compilar\n")
    subprocess.run([ORVEX, "run", repo, script], check=True, stdout=subprocess.DEVNULL)
    server = subprocess.Popen([ORVEX, "serve", repo], stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().split(" at ", 1)[1].strip()
    browser = Browser()
    try:
        browser.get(url)
        # A diagram on show: every state the page receives carries it, drawn again as SVG.
        browser.wait_css('#tree .node[data-path="Tienda/Catalogo/Catalogo"]').double_click()
        browser.wait_css('#diagram svg g.element')
        browser._call("POST", browser._s("/timeouts"), {"script": 600000})
        for name, selector, right in [
            ("click a package in the project tree (select package)", '#tree .node[data-path="Tienda"]', False),
            ("right-click a package until its menu shows (context, menustate)",
             '#tree .node[data-path="Tienda"]', True),
        ]:
            times = browser._call("POST", browser._s("/execute/async"),
                                  {"script": MEASURE, "args": [selector, right, ROUNDS]})
            times.sort()
            print(f"{name}: median {statistics.median(times):.1f} ms, "
                  f"p90 {times[int(len(times) * 0.9) - 1]:.1f} ms, max {times[-1]:.1f} ms ({len(times)} rounds)")
    finally:
        browser.quit()
        server.terminate()
        server.wait(timeout=60)


if __name__ == "__main__":
    main()
