// The page of `orvex serve`: draws the state the server publishes and turns every click into a line of the
// gesture language, which the server performs (and records) exactly as `orvex run` would.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const api = (path) => path + (path.includes('?') ? '&' : '?') + 'token=' + encodeURIComponent(token);
const $ = (sel) => document.querySelector(sel);

let state = null;
let version = 0;
let selectedPath = null;
let selectedKind = null;
let mouse = { x: 120, y: 120 };
let busy = 0;
const queue = [];

function el(tag, attrs, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (v === undefined || v === null || v === false) continue;
    if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else if (k === 'class') e.className = v;
    else if (k === 'text') e.textContent = v;
    else e.setAttribute(k, v === true ? '' : v);
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

// A word of the gesture language: quoted when it holds blanks, quotes, '#' or '\', or is empty.
function q(word) {
  word = String(word);
  if (word !== '' && !/[\s"#\\]/.test(word)) return word;
  return '"' + word.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
}
// A menu caption as a script writes it: without the submenu mark and the access keys.
function plain(caption) {
  let s = caption.startsWith('-') ? caption.slice(1) : caption;
  return s.replace(/&(&?)/g, (m, amp) => amp);
}

function setStatus(text, bad) {
  const s = $('#status');
  s.textContent = text || '';
  s.classList.toggle('bad', !!bad);
}

// Performs gestures one after another; resolves with the server's answer (events caused, new version).
function gesture(line) {
  return new Promise((resolve) => { queue.push({ line, resolve }); pump(); });
}
async function pump() {
  if (busy || !queue.length) return;
  const { line, resolve } = queue.shift();
  busy++;
  document.body.dataset.busy = '1';
  let answer = { ok: false, error: 'no answer', events: [] };
  try {
    const r = await fetch(api('api/gesture'), { method: 'POST', body: line });
    answer = await r.json();
  } catch (e) {
    answer = { ok: false, error: String(e), events: [] };
  }
  const refusal = (answer.events || []).find((e) => e.event === 'refused' || e.event === 'error');
  if (!answer.ok) setStatus(answer.error, true);
  else if (refusal) setStatus(refusal.text, true);
  else setStatus(line);
  // The add-in opened a help page: the shipped page opens beside the page.
  for (const e of answer.events || [])
    if (e.event === 'help' && e.page) window.open(api('help/' + e.page.split('/').map(encodeURIComponent).join('/')), '_blank');
  if (answer.state) apply(answer.state);
  if (answer.version) await refresh(answer.version);
  busy--;
  if (!busy) delete document.body.dataset.busy;
  resolve(answer);
  pump();
}
async function refresh(atLeast) {
  if (version >= atLeast) return;
  const r = await fetch(api('api/state'));
  apply(await r.json());
}
function apply(s) {
  if (!s || s.version <= version) return;
  version = s.version;
  state = s;
  draw();
}

// ---- the project tree and the host's menus -----------------------------------------------------------

function treeItem(item) {
  const kindText = item.kind === 'package' ? 'pkg' : item.kind === 'diagram' ? 'diag' : (item.type || 'elem');
  const node = el('div', { class: 'node', 'data-path': item.path, 'data-kind': item.kind, 'data-id': item.id },
    el('span', { class: 'kind', text: kindText }), item.name || '(unnamed)');
  if (item.path === selectedPath) node.classList.add('selected');
  if (state.shown && state.shown.id === item.id && state.shown.kind === item.kind) node.classList.add('shown');
  node.addEventListener('click', () => selectItem(item));
  if (item.kind === 'element') {
    node.draggable = true;
    node.addEventListener('dragstart', (ev) => {
      ev.dataTransfer.setData(kElementType, JSON.stringify({ id: item.id, path: item.path }));
      ev.dataTransfer.effectAllowed = 'copy';
    });
  }
  node.addEventListener('dblclick', () => { if (item.kind === 'diagram') viewDiagram(item.id); });
  node.addEventListener('contextmenu', async (ev) => {
    ev.preventDefault();
    mouse = { x: ev.clientX, y: ev.clientY };
    selectedPath = item.path;
    selectedKind = item.kind;
    await gesture(`context ${item.kind} ${q(item.path)}`);
    openMenu('TreeView', [], ev.clientX, ev.clientY, 0);
  });
  const li = el('li', {}, node);
  if (item.children && item.children.length) li.append(el('ul', {}, ...item.children.map(treeItem)));
  return li;
}
async function selectItem(item) {
  selectedPath = item.path;
  selectedKind = item.kind;
  document.querySelectorAll('#tree .node.selected').forEach((n) => n.classList.remove('selected'));
  document.querySelectorAll(`#tree .node[data-path="${CSS.escape(item.path)}"]`).forEach((n) => n.classList.add('selected'));
  if (item.kind === 'package') await gesture(`select package ${q(item.path)}`);
  else await gesture(`context ${item.kind} ${q(item.path)}`);
  if (item.kind === 'diagram') viewDiagram(item.id);
}
async function viewDiagram(id) {
  const r = await fetch(api('api/view?diagram=' + id), { method: 'POST' });
  const answer = await r.json();
  if (answer.state) apply(answer.state);
  if (answer.version) await refresh(answer.version);
}

function closeMenus(fromLevel) {
  const menus = [...document.querySelectorAll('#menus .menu')];
  for (const m of menus) if (Number(m.dataset.level) >= (fromLevel || 0)) m.remove();
}
// Asks the add-in for one level of a host menu (menustate) and shows it; a submenu opens the next level,
// an item is clicked with the menu gesture.
async function openMenu(location, path, x, y, level) {
  closeMenus(level);
  const answer = await gesture(`menustate ${location}${path.map((p) => ' ' + q(p)).join('')}`);
  const menuEvent = (answer.events || []).find((e) => e.event === 'menu');
  if (!menuEvent) return;
  const box = el('div', { class: 'menu', 'data-level': level, 'data-location': location });
  for (const item of menuEvent.items) {
    if (item.caption === '-') { box.append(el('div', { class: 'menu-sep' })); continue; }
    const sub = item.caption.startsWith('-');
    const row = el('div', {
      class: 'menu-item' + (sub ? ' sub' : '') + (item.enabled ? '' : ' disabled'),
      'data-caption': plain(item.caption), text: plain(item.caption),
    });
    row.addEventListener('click', (ev) => {
      ev.stopPropagation();
      if (!item.enabled) return;
      if (sub) {
        const r = row.getBoundingClientRect();
        openMenu(location, [...path, plain(item.caption)], r.right, r.top, level + 1);
      } else {
        closeMenus(0);
        gesture(`menu ${location} ${[...path, plain(item.caption)].map(q).join(' ')}`);
      }
    });
    box.append(row);
  }
  box.style.left = Math.min(x, innerWidth - 180) + 'px';
  box.style.top = Math.min(y, innerHeight - 40) + 'px';
  $('#menus').append(box);
}
document.addEventListener('click', (ev) => { if (!ev.target.closest('#menus')) closeMenus(0); });
// The host's own note editor: the notes of the selected package, element or diagram.
$('#notes').addEventListener('click', () => {
  if (!selectedPath) { setStatus('select a package, element or diagram in the project tree first', true); return; }
  const text = prompt(`Notes of ${selectedPath}`, '');
  if (text !== null) gesture(`notes ${selectedKind} ${q(selectedPath)} ${q(text.replace(/\r?\n/g, ' '))}`);
});
$('#mainmenu').addEventListener('click', (ev) => {
  ev.stopPropagation();
  const r = ev.target.getBoundingClientRect();
  openMenu('MainMenu', [], r.left, r.bottom, 0);
});

// ---- the diagram -------------------------------------------------------------------------------------

function drawDiagram() {
  const d = state.diagram;
  const box = $('#diagram');
  const key = d ? d.id + ':' + (d.svg || d.error) : '';
  if (box.dataset.key === key) return;
  box.dataset.key = key;
  $('#diagram-title').textContent = d ? d.path : 'No diagram open';
  box.innerHTML = d ? (d.svg || '') : '';
  if (d && d.error) box.textContent = d.error;
  box.dataset.diagram = d ? d.id : '';
  box.dataset.locked = d && d.locked ? '1' : '';
  if (selectedBox !== null) selectBox(d && boxOf(selectedBox) ? selectedBox : null);
}

// The host's own editing of a diagram: a box dragged moves, dragged by its bottom right corner changes size,
// and an element dragged from the project tree is put on the diagram (place); a box dragged back onto the
// project tree or deleted with the Delete key is taken off the diagram (unplace). A locked diagram is not
// edited, as in the host.
const kNewBox = { width: 110, height: 60 };
let boxDrag = null;
let selectedBox = null;

function diagramSvg() { return $('#diagram svg'); }
// A point of the page in the diagram's own units (what the SVG's viewBox shows).
function canvasPoint(clientX, clientY) {
  const svg = diagramSvg();
  const m = svg && svg.getScreenCTM();
  if (!m) return null;
  const p = new DOMPoint(clientX, clientY).matrixTransform(m.inverse());
  return { x: p.x, y: p.y };
}
function boxOf(id) {
  const d = state && state.diagram;
  return d && d.boxes ? d.boxes.find((b) => String(b.id) === String(id)) : null;
}
// Whether the diagram's boxes count y downwards as positive numbers; the host's own convention is negative
// (top above bottom as the larger number), and a box keeps the convention it was stored with.
const downwards = (b) => b.top < b.bottom;
function diagramDownwards() {
  const boxes = (state.diagram && state.diagram.boxes) || [];
  const first = boxes.find((b) => b.top !== b.bottom);
  return first ? downwards(first) : false;
}
function editable() {
  const d = state && state.diagram;
  if (!d || !d.svg) return false;
  if (d.locked) { setStatus(`the diagram ${d.path} is locked`, true); return false; }
  return true;
}
function diagramPath() { return q(state.diagram.path); }
function placeLine(path, b) { return `place ${diagramPath()} ${q(path)} ${b.left} ${b.top} ${b.right} ${b.bottom}`; }
// The box moved by (dx, dy) units of the drawing.
function movedBox(b, dx, dy) {
  dx = Math.round(dx); dy = Math.round(dy);
  const sy = downwards(b) ? dy : -dy;
  return { left: b.left + dx, right: b.right + dx, top: b.top + sy, bottom: b.bottom + sy };
}
function selectBox(id) {
  selectedBox = id;
  document.querySelectorAll('#diagram g.element.box-selected').forEach((g) => g.classList.remove('box-selected'));
  if (id !== null) {
    const g = $(`#diagram g.element[data-id="${CSS.escape(String(id))}"]`);
    if (g) g.classList.add('box-selected');
  }
}
function unplace(id) {
  const b = boxOf(id);
  if (!b || !editable()) return;
  selectBox(null);
  gesture(`unplace ${diagramPath()} ${q(b.path)}`);
}

// The box as the drawing shows it: { x1, y1, x2, y2 } in the drawing's units.
function canvasRect(b) {
  const top = downwards(b) ? Math.min(b.top, b.bottom) : -Math.max(b.top, b.bottom);
  return { x1: Math.min(b.left, b.right), x2: Math.max(b.left, b.right), y1: top, y2: top + Math.abs(b.bottom - b.top) };
}
// Whether a point of the drawing is on the box's bottom right corner, where dragging resizes it.
function onCorner(b, p) {
  const r = canvasRect(b);
  return Math.abs(p.x - r.x2) <= 6 && Math.abs(p.y - r.y2) <= 6;
}
// The box with its bottom right corner moved by (dx, dy), never smaller than 10 by 10.
function resizedBox(b, dx, dy) {
  const r = canvasRect(b);
  const w = Math.max(10, Math.round(r.x2 - r.x1 + dx)), h = Math.max(10, Math.round(r.y2 - r.y1 + dy));
  const left = Math.min(b.left, b.right);
  const top = downwards(b) ? Math.min(b.top, b.bottom) : Math.max(b.top, b.bottom);
  return { left, right: left + w, top, bottom: downwards(b) ? top + h : top - h };
}
$('#diagram').addEventListener('pointerdown', (ev) => {
  if (ev.button !== 0) return;
  const g = ev.target.closest('g.element[data-id]');
  selectBox(g ? g.dataset.id : null);
  const b = g && boxOf(g.dataset.id);
  if (!b) return;
  const start = canvasPoint(ev.clientX, ev.clientY);
  if (!start) return;
  ev.preventDefault();
  boxDrag = { id: g.dataset.id, g, start, x: ev.clientX, y: ev.clientY, moved: false, resize: onCorner(b, start) };
  $('#diagram').setPointerCapture(ev.pointerId);
});
$('#diagram').addEventListener('pointermove', (ev) => {
  if (!boxDrag) {
    const g = ev.target.closest && ev.target.closest('g.element[data-id]');
    const b = g && boxOf(g.dataset.id);
    const p = b && canvasPoint(ev.clientX, ev.clientY);
    $('#diagram').classList.toggle('resizing', !!(p && onCorner(b, p)));
    return;
  }
  if (Math.abs(ev.clientX - boxDrag.x) + Math.abs(ev.clientY - boxDrag.y) < 4 && !boxDrag.moved) return;
  const p = canvasPoint(ev.clientX, ev.clientY);
  if (!p) return;
  boxDrag.moved = true;
  const dx = p.x - boxDrag.start.x, dy = p.y - boxDrag.start.y;
  if (boxDrag.resize) {
    // An outline of the new size follows the pointer.
    const r = canvasRect(resizedBox(boxOf(boxDrag.id) || { left: 0, right: 0, top: 0, bottom: 0 }, dx, dy));
    let ghost = $('#diagram svg rect.resize-ghost');
    if (!ghost) {
      ghost = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
      ghost.setAttribute('class', 'resize-ghost');
      diagramSvg().append(ghost);
    }
    ghost.setAttribute('x', r.x1); ghost.setAttribute('y', r.y1);
    ghost.setAttribute('width', r.x2 - r.x1); ghost.setAttribute('height', r.y2 - r.y1);
    return;
  }
  boxDrag.g.setAttribute('transform', `translate(${dx} ${dy})`);
  boxDrag.g.classList.add('dragging');
  document.body.classList.toggle('unplacing', !!overProject(ev.clientX, ev.clientY));
});
function overProject(x, y) {
  const r = $('#project').getBoundingClientRect();
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
function endBoxDrag(ev, cancelled) {
  const drag = boxDrag;
  boxDrag = null;
  document.body.classList.remove('unplacing');
  if (!drag) return;
  drag.g.removeAttribute('transform');
  drag.g.classList.remove('dragging');
  const ghost = $('#diagram svg rect.resize-ghost');
  if (ghost) ghost.remove();
  if (cancelled || !drag.moved) return;
  const b = boxOf(drag.id);
  if (!b || !editable()) return;
  const p = canvasPoint(ev.clientX, ev.clientY);
  if (drag.resize) {
    if (p) gesture(placeLine(b.path, resizedBox(b, p.x - drag.start.x, p.y - drag.start.y)));
    return;
  }
  if (overProject(ev.clientX, ev.clientY)) { unplace(drag.id); return; }
  if (!p) return;
  const moved = movedBox(b, p.x - drag.start.x, p.y - drag.start.y);
  // The box stays where it was dropped until the page draws the diagram again (or the host refused).
  drag.g.setAttribute('transform', `translate(${p.x - drag.start.x} ${p.y - drag.start.y})`);
  gesture(placeLine(b.path, moved)).then(() => drag.g.removeAttribute('transform'));
}
$('#diagram').addEventListener('pointerup', (ev) => endBoxDrag(ev, false));
$('#diagram').addEventListener('pointercancel', (ev) => endBoxDrag(ev, true));
document.addEventListener('keydown', (ev) => {
  if (ev.key === 'Escape' && boxDrag) { endBoxDrag(ev, true); return; }
  if (ev.key !== 'Delete' || selectedBox === null || ev.target.closest('input, textarea, select, #dialogs')) return;
  if (state && state.dialogs && state.dialogs.some((d) => d.modal)) return;
  ev.preventDefault();
  unplace(selectedBox);
});
// An element of the project tree dropped on the diagram: its box goes there (a new box of the usual size, or
// the one it has, moved).
const kElementType = 'application/x-orvex-element';
$('#diagram').addEventListener('dragover', (ev) => {
  if (!state || !state.diagram || !ev.dataTransfer.types.includes(kElementType)) return;
  ev.preventDefault();
  ev.dataTransfer.dropEffect = 'copy';
});
$('#diagram').addEventListener('drop', (ev) => {
  if (!state || !state.diagram || !ev.dataTransfer.types.includes(kElementType)) return;
  ev.preventDefault();
  let item;
  try { item = JSON.parse(ev.dataTransfer.getData(kElementType)); } catch (e) { return; }
  const p = canvasPoint(ev.clientX, ev.clientY);
  if (!p || !editable()) return;
  const old = boxOf(item.id);
  let b;
  if (old) {
    const r = canvasRect(old);
    b = movedBox(old, p.x - r.x1, p.y - r.y1);
  } else {
    const left = Math.round(p.x), y = Math.round(p.y);
    b = diagramDownwards()
      ? { left, top: y, right: left + kNewBox.width, bottom: y + kNewBox.height }
      : { left, top: -y, right: left + kNewBox.width, bottom: -y - kNewBox.height };
  }
  gesture(placeLine(old ? old.path : item.path, b));
});

$('#diagram').addEventListener('contextmenu', async (ev) => {
  if (!state || !state.diagram) return;
  ev.preventDefault();
  const g = ev.target.closest('g[data-id]');
  let line = `context diagram #${state.diagram.id}`;
  if (g && g.classList.contains('element')) line = `context element #${g.dataset.id}`;
  else if (g && g.classList.contains('connector')) line = `context connector #${g.dataset.id}`;
  await gesture(line);
  openMenu('Diagram', [], ev.clientX, ev.clientY, 0);
});

// ---- the control panel -------------------------------------------------------------------------------

const className = (label) => label.replace(/^<enum> /, '').replace(/ \(.*\)$/, '');
const objectName = (text) => text.split(':')[0].trim();

function panelNode(text, kind, attrs, handlers) {
  const node = el('div', Object.assign({ class: 'node', 'data-panel': kind }, attrs),
    el('span', { class: 'kind', text: kind }), text);
  for (const [k, f] of Object.entries(handlers || {}))
    node.addEventListener(k, (ev) => {
      if (k === 'contextmenu') ev.preventDefault();
      mouse = { x: ev.clientX, y: ev.clientY };
      f(ev);
    });
  return node;
}
function drawPanel() {
  const root = el('ul');
  for (const m of state.panel || []) {
    const M = q(m.name);
    const modelLi = el('li', {}, panelNode(`${m.name} [${m.state}]`, 'model', { 'data-name': m.name }, {
      dblclick: () => gesture(`panel open ${M}`),
      contextmenu: () => gesture(`panel rightclick model ${M}`),
    }));
    const inner = el('ul');
    const pkg = (p) => {
      const li = el('li', {}, panelNode(p.name, 'package', { 'data-name': p.name }));
      const ul = el('ul');
      for (const c of p.classes || [])
        ul.append(el('li', {}, panelNode(c.label, 'class', { 'data-name': className(c.label) }, {
          dblclick: () => gesture(`panel instantiate ${q(className(c.label))} in ${M}`),
          contextmenu: () => gesture(`panel rightclick class ${q(className(c.label))} in ${M}`),
        })));
      for (const sp of p.packages || []) ul.append(pkg(sp));
      li.append(ul);
      return li;
    };
    for (const p of m.packages || []) inner.append(pkg(p));
    for (const s of m.spaces || []) {
      const S = q(s.name);
      const spaceLi = el('li', {}, panelNode(`${s.name}${s.running ? ' (running)' : ''}`, 'space',
        { 'data-name': s.name }, {
          dblclick: () => gesture(`panel start ${S} in ${M}`),
          contextmenu: () => gesture(`panel rightclick space ${S} in ${M}`),
        }));
      const objs = el('ul');
      for (const o of s.objects || []) {
        const O = objectName(o.text);
        const objNode = panelNode(o.text, 'object', { 'data-name': O, draggable: 'true' }, {
          contextmenu: () => gesture(`panel rightclick object ${q(O)} in ${S} of ${M}`),
        });
        objNode.addEventListener('dragstart', (ev) => {
          ev.dataTransfer.setData('text/plain', JSON.stringify({ object: O, space: s.name, model: m.name }));
          ev.dataTransfer.effectAllowed = 'link';
        });
        const roles = el('ul');
        for (const r of o.roles || []) {
          const roleNode = panelNode(r.text, 'role', { 'data-role': r.role, 'data-owner': O });
          roleNode.addEventListener('dragover', (ev) => { ev.preventDefault(); roleNode.classList.add('drop-ok'); });
          roleNode.addEventListener('dragleave', () => roleNode.classList.remove('drop-ok'));
          roleNode.addEventListener('drop', (ev) => {
            ev.preventDefault();
            roleNode.classList.remove('drop-ok');
            let what;
            try { what = JSON.parse(ev.dataTransfer.getData('text/plain')); } catch (e) { return; }
            if (what.space !== s.name || what.model !== m.name) return;
            gesture(`panel link ${q(what.object)} ${q(r.role)} ${q(O)} in ${S} of ${M}`).then((a) => {
              const drop = (a.events || []).find((e) => e.event === 'drop');
              if (drop && !drop.allowed) setStatus(`the panel refused to link ${what.object} as ${r.role} of ${O}`, true);
            });
          });
          const links = el('ul');
          for (const l of r.links || [])
            links.append(el('li', {}, panelNode(l.text, 'link', { 'data-name': objectName(l.text) }, {
              contextmenu: () => gesture(`panel rightclick link ${q(objectName(l.text))} ${q(r.role)} ${q(O)} in ${S} of ${M}`),
            })));
          roles.append(el('li', {}, roleNode, links));
        }
        objs.append(el('li', {}, objNode, roles));
      }
      spaceLi.append(objs);
      inner.append(spaceLi);
    }
    modelLi.append(inner);
    root.append(modelLi);
  }
  $('#panel').replaceChildren(root);
}

const kindNames = { 0: 'error', 1: 'info', 2: 'warning', 5: 'step' };
function drawMessages() {
  const body = $('#messages tbody');
  body.replaceChildren(...(state.messages || []).map((m) => {
    const tr = el('tr', { class: 'k' + m.kind, 'data-id': m.id },
      el('td', { text: kindNames[m.kind] || m.kind }), el('td', { text: m.code }),
      el('td', { text: m.text }), el('td', { text: m.location }));
    tr.addEventListener('dblclick', () => gesture(`panel locate ${m.id}`));
    return tr;
  }));
}

// ---- dialogs -----------------------------------------------------------------------------------------

// The path of a tree node, as the node gesture writes it: texts from the top, TEXT#N among equal siblings.
function treePaths(rows) {
  const paths = [];
  const stack = [];
  const seen = [];
  rows.forEach((r) => {
    const text = r.cells[0] || '';
    stack.length = r.level;
    seen.length = r.level + 1;
    seen[r.level] = seen[r.level] || {};
    const n = (seen[r.level][text] || 0) + 1;
    seen[r.level][text] = n;
    for (let i = r.level + 1; i < seen.length; i++) seen[i] = {};
    stack.push(n > 1 ? `${text}#${n}` : text);
    paths.push([...stack]);
  });
  return paths;
}

function inPlaceEditor(initial) {
  const input = el('input', { value: initial, class: 'inplace' });
  input.addEventListener('keydown', async (ev) => {
    if (ev.key === 'Enter') { ev.preventDefault(); ev.stopPropagation(); await gesture(`edit ${q(input.value)}`); gesture('key Enter'); }
    if (ev.key === 'Escape') { ev.preventDefault(); ev.stopPropagation(); gesture('key Escape'); }
  });
  setTimeout(() => input.focus(), 0);
  return input;
}

// A month calendar as the toolkit's date picker shows it: the month on show can be changed freely; a click
// on a day picks it (pickdate). Weeks start on Monday.
const calendarMonths = {}; // the month on show per picker, kept while the page draws the dialog again
const monthNames = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September',
  'October', 'November', 'December'];
const pad2 = (n) => String(n).padStart(2, '0');
const isoDay = (y, m, d) => `${String(y).padStart(4, '0')}-${pad2(m + 1)}-${pad2(d)}`;
let calendarsDrawn = new Set();
function calendarView(key, value, disabled, onPick) {
  calendarsDrawn.add(key);
  const today = new Date();
  const chosen = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value || '');
  if (!calendarMonths[key]) {
    calendarMonths[key] = chosen ? { y: Number(chosen[1]), m: Number(chosen[2]) - 1 } : { y: today.getFullYear(), m: today.getMonth() };
  }
  const at = calendarMonths[key];
  const box = el('div', { class: 'calendar', 'data-month': `${at.y}-${pad2(at.m + 1)}` });
  const redraw = () => box.replaceWith(calendarView(key, value, disabled, onPick));
  const step = (n) => { const t = at.y * 12 + at.m + n; at.y = Math.floor(t / 12); at.m = t % 12; redraw(); };
  const prev = el('button', { class: 'cal-prev', title: 'Previous month', disabled }, '\u25C0');
  const next = el('button', { class: 'cal-next', title: 'Next month', disabled }, '\u25B6');
  prev.addEventListener('click', () => step(-1));
  next.addEventListener('click', () => step(1));
  box.append(el('div', { class: 'cal-head' }, prev, el('span', { class: 'cal-title', text: `${monthNames[at.m]} ${at.y}` }), next));
  const grid = el('table', { class: 'cal-days' });
  grid.append(el('tr', {}, ...['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'].map((d) => el('th', { text: d }))));
  const first = (new Date(at.y, at.m, 1).getDay() + 6) % 7;
  const days = new Date(at.y, at.m + 1, 0).getDate();
  let row = el('tr');
  for (let i = 0; i < first; i++) row.append(el('td'));
  for (let d = 1; d <= days; d++) {
    const iso = isoDay(at.y, at.m, d);
    const b = el('button', { class: 'cal-day' + (chosen && iso === chosen[0] ? ' chosen' : ''), 'data-date': iso, disabled }, String(d));
    b.addEventListener('click', () => onPick(iso));
    row.append(el('td', {}, b));
    if ((first + d) % 7 === 0) { grid.append(row); row = el('tr'); }
  }
  if (row.children.length) grid.append(row);
  box.append(grid);
  return box;
}

// A host colour value (blue * 65536 + green * 256 + red) as CSS; null for the host's default colour.
function cssColor(value) {
  if (value === null || value === undefined || value < 0) return null;
  return `rgb(${value & 255}, ${(value >> 8) & 255}, ${(value >> 16) & 255})`;
}
function swatch(value) {
  const css = cssColor(value);
  return el('span', { class: 'swatch' + (css ? '' : ' default'), style: css ? `background: ${css}` : null });
}
// The toolkit's colour box: the chosen colour with its swatch, and the list of "Default" and the standard
// colours, each with its swatch, opened by a click.
function colorBoxView(c, N, attrs) {
  const colors = c.colors || c.items.map((name) => ({ name, value: null }));
  const current = colors.find((k) => k.name === c.value) || { name: c.value, value: null };
  const button = el('button', Object.assign({ class: 'colorbox', type: 'button', 'aria-haspopup': 'listbox' }, attrs),
    swatch(current.value), el('span', { class: 'colorname', text: current.name }), el('span', { class: 'arrow', text: '\u25BE' }));
  const wrap = el('span', { class: 'colorbox-wrap' }, button);
  button.addEventListener('click', (ev) => {
    ev.stopPropagation();
    const open = document.querySelector(`#menus .colorlist[data-for="${CSS.escape(c.name)}"]`);
    closeColorLists();
    if (open) return;
    const list = el('div', { class: 'colorlist', role: 'listbox', 'data-for': c.name });
    for (const k of colors) {
      const item = el('div', { class: 'colorentry' + (k.name === c.value ? ' selected' : ''), role: 'option', 'data-color': k.name },
        swatch(k.value), k.name);
      item.addEventListener('click', (e) => {
        e.stopPropagation();
        closeColorLists();
        if (k.name !== c.value) gesture(`choose ${N} ${q(k.name)}`);
      });
      list.append(item);
    }
    // Drawn over the page (a dialog's own scrolling would cut it), below the box.
    const r = button.getBoundingClientRect();
    list.style.left = r.left + 'px';
    list.style.top = Math.min(r.bottom, innerHeight - 270) + 'px';
    $('#menus').append(list);
  });
  return wrap;
}
function closeColorLists() { document.querySelectorAll('#menus .colorlist').forEach((l) => l.remove()); }
document.addEventListener('click', closeColorLists);

function controlView(c, dialogCaption) {
  const N = q(c.name || c.caption);
  const dis = !c.enabled;
  const attrs = { 'data-control': c.name, disabled: dis };
  switch (c.kind) {
    case 'button': {
      const b = el('button', Object.assign({ class: c.isDefault ? 'default' : '', 'data-caption': plain(c.caption) }, attrs), plain(c.caption));
      b.addEventListener('click', () => gesture(`click ${N}`));
      return { button: b };
    }
    case 'checkbox': {
      const box = el('input', Object.assign({ type: 'checkbox', checked: !!c.checked }, attrs));
      box.addEventListener('change', () => gesture(`${box.checked ? 'tick' : 'untick'} ${N}`));
      return { row: el('label', { class: 'row' }, box, plain(c.caption)) };
    }
    case 'edit': case 'memo': {
      const input = c.kind === 'memo' ? el('textarea', attrs, c.value)
        : el('input', Object.assign({ value: c.value, readonly: c.readOnly }, attrs));
      if (c.kind === 'memo') input.value = c.value;
      input.addEventListener('change', () => gesture(`type ${N} ${q(input.value)}`));
      if (c.kind === 'edit')
        input.addEventListener('keydown', (ev) => {
          if (ev.key !== 'Enter' && ev.key !== 'Escape') return;
          ev.preventDefault(); ev.stopPropagation();
          if (input.value !== c.value) gesture(`type ${N} ${q(input.value)}`);
          gesture(`key ${ev.key}`);
        });
      return { caption: c.caption, control: input };
    }
    case 'colorbox':
      return { caption: c.caption, control: colorBoxView(c, N, attrs) };
    case 'datepicker':
      return { caption: c.caption, control: calendarView(`${dialogCaption}/${c.name}`, c.value, dis, (iso) => gesture(`pickdate ${iso}`)) };
    case 'picture':
      return { row: el('div', { class: 'picture', 'data-control': c.name },
        el('img', { src: api('picture/' + encodeURIComponent(c.value)), alt: c.caption, title: c.caption })) };
    case 'combobox': {
      const sel = el('select', attrs, ...c.items.map((it) => el('option', { value: it, selected: it === c.value }, it)));
      if (!c.items.includes(c.value)) sel.prepend(el('option', { value: '', selected: true }, c.value));
      sel.addEventListener('change', () => {
        const i = c.items.indexOf(sel.value) + 1;
        gesture(`choose ${N} ${/^\d+$/.test(sel.value) ? i : q(sel.value)}`);
      });
      return { caption: c.caption, control: sel };
    }
    case 'listview': {
      const table = el('table', attrs);
      const hasChecks = c.rows.some((r) => r.checked !== null && r.checked !== undefined);
      // Rows carry their text columns only: untitled leading columns (icons, check marks) have no cell.
      const width = Math.max(0, ...c.rows.map((r) => r.cells.length));
      let columns = c.columns;
      while (c.rows.length && columns.length > width && columns[0] === '') columns = columns.slice(1);
      if (columns.length) table.append(el('tr', {}, ...(hasChecks ? [el('th')] : []), ...columns.map((h) => el('th', { text: h }))));
      c.rows.forEach((r, i) => {
        const tr = el('tr', { class: r.selected ? 'selected' : '', 'data-row': i + 1 });
        if (hasChecks) {
          const box = el('input', { type: 'checkbox', checked: !!r.checked, disabled: dis });
          box.addEventListener('change', () => gesture(`${box.checked ? 'checkrow' : 'uncheckrow'} ${N} ${i + 1}`));
          tr.append(el('td', {}, box));
        }
        r.cells.forEach((t, k) => tr.append(el('td', {}, (r.editing !== undefined && k === 0) ? inPlaceEditor(r.editing) : t)));
        tr.addEventListener('click', (ev) => { if (ev.target.tagName !== 'INPUT' && !dis) gesture(`row ${N} ${i + 1}`); });
        tr.addEventListener('dblclick', () => { if (!dis) gesture(`dblclick ${N} ${i + 1}`); });
        table.append(tr);
      });
      return { caption: c.caption, control: table };
    }
    case 'treeview': {
      const box = el('div', Object.assign({ class: 'treeview' }, attrs));
      const paths = treePaths(c.rows);
      c.rows.forEach((r, i) => {
        const node = el('div', { class: 'tnode' + (r.selected ? ' selected' : ''), 'data-node': paths[i].join('/') },
          r.editing !== undefined ? inPlaceEditor(r.editing) : r.cells[0]);
        node.style.paddingLeft = (4 + 16 * r.level) + 'px';
        node.addEventListener('click', () => { if (!dis && r.editing === undefined) gesture(`node ${N} ${paths[i].map(q).join(' ')}`); });
        box.append(node);
      });
      return { caption: c.caption, control: box };
    }
    case 'grid': {
      const table = el('table', attrs);
      if (c.columns.length) table.append(el('tr', {}, ...c.columns.map((h) => el('th', { text: h }))));
      c.rows.forEach((r, i) => {
        let editor;
        if (r.pickList) {
          editor = el('select', { disabled: dis || r.readOnly }, ...r.pickList.map((p) => el('option', { value: p, selected: p === r.cells[1] }, p)));
          if (!r.pickList.includes(r.cells[1])) editor.prepend(el('option', { selected: true }, r.cells[1] || ''));
        } else {
          editor = el('input', { value: r.cells[1] || '', disabled: dis, readonly: r.readOnly });
        }
        editor.addEventListener('change', () => gesture(`cell ${N} ${i + 1} ${q(editor.value)}`));
        const cell = el('td', {}, editor);
        if (r.ellipsis) {
          const b = el('button', { class: 'ellipsis', disabled: dis }, '…');
          b.addEventListener('click', () => gesture(`ellipsis ${N} ${i + 1}`));
          cell.append(b);
        }
        table.append(el('tr', { 'data-row': i + 1 }, el('td', { text: r.cells[0] }), cell));
      });
      return { caption: c.caption, control: table };
    }
    case 'link': {
      const a = el('a', Object.assign({ href: '#' }, attrs), c.caption);
      a.addEventListener('click', (ev) => { ev.preventDefault(); gesture(`click ${N}`); });
      return { row: el('div', {}, a) };
    }
    case 'groupbox':
      return { row: el('div', { class: 'group', text: plain(c.caption) }) };
    default:
      return { caption: c.caption, control: el('span', attrs, c.value) };
  }
}

function dialogView(d) {
  const body = el('div', { class: 'body' });
  const buttons = el('div', { class: 'buttons' });
  const named = new Set(d.controls.filter((c) => c.kind !== 'label').map((c) => c.caption));
  for (const c of d.controls) {
    if (c.kind === 'label') {
      if (!named.has(c.caption)) body.append(el('div', { class: 'row', 'data-control': c.name }, c.caption));
      continue;
    }
    const v = controlView(c, d.caption);
    if (v.button) buttons.append(v.button);
    else if (v.row) body.append(v.row);
    else if (v.control) body.append(el('div', { class: 'row' }, el('span', { class: 'cap' }, plain(c.caption || c.name)), v.control));
  }
  // A form that is nothing but a date picker (no buttons of its own) is closed without a date, as its
  // window's close box does.
  if (d.controls.some((c) => c.kind === 'datepicker') && !d.controls.some((c) => c.kind === 'button')) {
    const cancel = el('button', { 'data-caption': 'Cancel' }, 'Cancel');
    cancel.addEventListener('click', () => gesture('cancelpick'));
    buttons.append(cancel);
  }
  body.append(buttons);
  const box = el('div', { class: 'dialog' + (d.top ? '' : ' inert'), 'data-form': d.form, 'data-caption': d.caption, role: 'dialog' },
    el('div', { class: 'title', text: d.caption }), body);
  box.addEventListener('keydown', (ev) => {
    if (ev.target.tagName === 'TEXTAREA' || ev.target.classList.contains('inplace')) return;
    if (ev.key === 'Escape' || (ev.key === 'Enter' && ev.target.tagName !== 'BUTTON' && ev.target.tagName !== 'INPUT')) {
      ev.preventDefault();
      gesture(`key ${ev.key}`);
    }
  });
  return box;
}

function pendingView(p) {
  if (p.kind === 'msgbox') {
    const buttons = p.buttons.map((b) => {
      const btn = el('button', { class: b.isDefault ? 'default' : '', 'data-answer': b.caption }, b.caption);
      btn.addEventListener('click', () => gesture(`answer ${q(b.caption)}`));
      return btn;
    });
    return el('div', { class: 'dialog', 'data-form': 'msgbox', role: 'alertdialog' },
      el('div', { class: 'title', text: p.title }),
      el('div', { class: 'body' }, el('div', { class: 'msgtext', text: p.text }), el('div', { class: 'buttons' }, ...buttons)));
  }
  if (p.kind === 'file') return fileChooserView(p);
  if (p.kind === 'date') {
    const cancel = el('button', { 'data-caption': 'Cancel' }, 'Cancel');
    cancel.addEventListener('click', () => gesture('cancelpick'));
    return el('div', { class: 'dialog', 'data-form': 'datepicker', 'data-caption': p.title || 'Date', role: 'dialog' },
      el('div', { class: 'title', text: p.title || 'Date' }),
      el('div', { class: 'body' }, calendarView('pending/' + (p.title || ''), p.initial, false, (iso) => gesture(`pickdate ${iso}`)),
        el('div', { class: 'buttons' }, cancel)));
  }
  return null;
}

// ---- the file chooser ----------------------------------------------------------------------------------
// A file dialog: the folder on show with its folders and files (read by the server while the add-in's
// chooser waits), a way up and to the usual places, the name box and the filter. Opening a file answers the
// chooser with its full path (pickfile); Cancel answers cancelpick.

let chooser = null; // { key, dir, view, filter, name, selected }

// The filter as the toolkit writes it ("Texto|*.txt;*.csv|Todos|*.*"): [{ text, test(name) }].
function chooserFilters(filter) {
  const parts = (filter || '').split('|');
  const out = [];
  for (let i = 0; i + 1 < parts.length; i += 2) {
    const globs = parts[i + 1].split(';').map((g) => g.trim()).filter((g) => g);
    const res = globs.map((g) => g === '*.*' || g === '*' ? /^/ : new RegExp('^' + g.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.') + '$', 'i'));
    out.push({ text: parts[i], test: (name) => res.length === 0 || res.some((r) => r.test(name)) });
  }
  if (!out.length) out.push({ text: 'All files', test: () => true });
  return out;
}
async function chooserFetch(dir, name) {
  const r = await fetch(api('api/files?dir=' + encodeURIComponent(dir || '') + '&name=' + encodeURIComponent(name || '')));
  return r.json();
}
async function chooserOpen(dir, name) {
  const c = chooser;
  let view;
  try { view = await chooserFetch(dir, name); } catch (e) { view = { error: String(e) }; }
  if (chooser !== c) return;
  if (view.file !== undefined) {
    gesture(`pickfile ${q(view.file)}`);
    return;
  }
  if (view.dir === undefined) { setStatus(view.error || 'the folder cannot be shown', true); return; }
  c.view = view;
  c.dir = view.dir;
  c.selected = null;
  if (name) c.name = '';
  redrawChooser();
}
function redrawChooser() {
  const old = $('#dialogs [data-form="filepicker"]');
  if (old && state.pending && state.pending.kind === 'file') old.replaceWith(fileChooserView(state.pending));
}
function fileChooserView(p) {
  const key = JSON.stringify(p);
  if (!chooser || chooser.key !== key) {
    chooser = { key, dir: p.initialDir || '', view: null, filter: 0, name: p.fileName || '', selected: null };
    chooserOpen(chooser.dir, '');
  }
  const c = chooser;
  const filters = chooserFilters(p.filter);
  const shown = c.view ? c.view.entries.filter((e) => e.folder || filters[c.filter].test(e.name)) : [];
  const nameBox = el('input', { class: 'chooser-name', value: c.name, size: 40 });
  nameBox.addEventListener('input', () => { c.name = nameBox.value; });
  const open = () => {
    if (c.name.trim() !== '') chooserOpen(c.dir, c.name.trim());
    else if (c.selected && c.selected.folder) chooserOpen(c.dir, c.selected.name);
  };
  nameBox.addEventListener('keydown', (ev) => {
    if (ev.key === 'Enter') { ev.preventDefault(); open(); }
    if (ev.key === 'Escape') { ev.preventDefault(); gesture('cancelpick'); }
  });
  const up = el('button', { class: 'chooser-up', title: 'Up one level', disabled: !(c.view && c.view.parent) }, '\u2191');
  up.addEventListener('click', () => chooserOpen(c.view.parent, ''));
  const where = el('input', { class: 'chooser-dir', value: c.dir, size: 50 });
  where.addEventListener('keydown', (ev) => {
    if (ev.key === 'Enter') { ev.preventDefault(); chooserOpen(where.value, ''); }
  });
  const places = el('div', { class: 'chooser-places' });
  const place = (text, dir) => {
    if (!dir) return;
    const b = el('button', { 'data-place': text }, text);
    b.addEventListener('click', () => chooserOpen(dir, ''));
    places.append(b);
  };
  place('Start folder', p.initialDir);
  place('Repository folder', state.folder);
  const list = el('div', { class: 'chooser-list', role: 'listbox' });
  for (const e of shown) {
    const row = el('div', { class: 'chooser-entry' + (e.folder ? ' folder' : '') + (c.selected && c.selected.name === e.name ? ' selected' : ''),
      'data-entry': e.name, role: 'option' }, el('span', { class: 'icon' }), e.name);
    row.addEventListener('click', () => {
      c.selected = e;
      if (!e.folder) c.name = e.name;
      list.querySelectorAll('.selected').forEach((x) => x.classList.remove('selected'));
      row.classList.add('selected');
      if (!e.folder) nameBox.value = e.name;
    });
    // A folder opens; a file is the answer.
    row.addEventListener('dblclick', () => chooserOpen(c.dir, e.name));
    list.append(row);
  }
  if (c.view && c.view.error) list.append(el('div', { class: 'chooser-error', text: c.view.error }));
  if (c.view && c.view.truncated) list.append(el('div', { class: 'chooser-error', text: 'more entries than shown: type the name' }));
  const filter = el('select', { class: 'chooser-filter' }, ...filters.map((f, i) => el('option', { value: i, selected: i === c.filter }, f.text)));
  filter.addEventListener('change', () => { c.filter = Number(filter.value); redrawChooser(); });
  const ok = el('button', { class: 'default', 'data-caption': 'Open' }, 'Open');
  ok.addEventListener('click', open);
  const cancel = el('button', { 'data-caption': 'Cancel' }, 'Cancel');
  cancel.addEventListener('click', () => gesture('cancelpick'));
  return el('div', { class: 'dialog chooser', 'data-form': 'filepicker', 'data-caption': p.title || 'Open', role: 'dialog' },
    el('div', { class: 'title', text: p.title || 'Open' }),
    el('div', { class: 'body' },
      el('div', { class: 'row' }, el('span', { class: 'cap' }, 'Look in:'), where, up),
      places, list,
      el('div', { class: 'row' }, el('span', { class: 'cap' }, 'File name:'), nameBox),
      el('div', { class: 'row' }, el('span', { class: 'cap' }, 'Files of type:'), filter),
      el('div', { class: 'buttons' }, ok, cancel)));
}

function drawPopup(p) {
  document.querySelectorAll('#menus .popup').forEach((m) => m.remove());
  if (!p || p.kind !== 'popup') return;
  const box = el('div', { class: 'menu popup', 'data-level': 0 });
  for (const item of p.items) {
    if (item.caption === '-') { box.append(el('div', { class: 'menu-sep' })); continue; }
    const row = el('div', {
      class: 'menu-item' + (item.enabled ? '' : ' disabled') + (item.isDefault ? ' default' : ''),
      'data-caption': plain(item.caption), text: plain(item.caption),
    });
    row.addEventListener('click', (ev) => { ev.stopPropagation(); if (item.enabled) gesture(`popup ${q(plain(item.caption))}`); });
    box.append(row);
  }
  box.style.left = Math.min(mouse.x, innerWidth - 180) + 'px';
  box.style.top = Math.min(mouse.y, innerHeight - 40) + 'px';
  $('#menus').append(box);
}
// A click elsewhere while a popup waits dismisses it, as in the host.
document.addEventListener('mousedown', (ev) => {
  if (state && state.pending && state.pending.kind === 'popup' && !ev.target.closest('#menus')) gesture('popup none');
}, true);

function drawDialogs() {
  if (!state.pending || state.pending.kind !== 'file') chooser = null;
  closeColorLists();
  calendarsDrawn = new Set();
  const boxes = (state.dialogs || []).map(dialogView);
  const p = state.pending && pendingView(state.pending);
  if (p) { boxes.forEach((b) => b.classList.add('inert')); boxes.push(p); }
  // Keep the focus in the control that had it when the dialog is drawn again.
  const focused = document.activeElement && document.activeElement.closest('#dialogs') ? document.activeElement.getAttribute('data-control') : null;
  $('#dialogs').replaceChildren(...boxes);
  // A calendar shown again later opens on its own date's month, not on the one last looked at.
  for (const k of Object.keys(calendarMonths)) if (!calendarsDrawn.has(k)) delete calendarMonths[k];
  $('#overlay').classList.toggle('on', boxes.some((b) => !b.classList.contains('inert')) && (state.dialogs || []).some((d) => d.modal) || !!p);
  if (focused) { const f = $(`#dialogs [data-control="${CSS.escape(focused)}"]`); if (f) f.focus(); }
}

function drawLog() {
  const lines = (state.log || []).map((e) => {
    if (e.event === 'gesture') return '> ' + e.text;
    const rest = Object.assign({}, e); delete rest.event;
    return '  ' + e.event + ' ' + JSON.stringify(rest);
  });
  $('#log').textContent = lines.join('\n');
}

// Each part is drawn again only when what it shows changed, so that the page keeps its scroll positions, the
// focus and the elements a person is pointing at.
const drawnKeys = {};
function changed(part, ...data) {
  const key = JSON.stringify(data);
  if (drawnKeys[part] === key) return false;
  drawnKeys[part] = key;
  return true;
}
function draw() {
  $('#file').textContent = state.file + (state.ended ? ' (session ended)' : '');
  if (state.error) setStatus(state.error, true);
  if (changed('tree', state.tree, selectedPath, state.shown))
    $('#tree').replaceChildren(el('ul', {}, ...(state.tree || []).map(treeItem)));
  drawDiagram();
  if (changed('panel', state.panel)) drawPanel();
  if (changed('messages', state.messages)) drawMessages();
  if (changed('dialogs', state.dialogs, state.pending)) {
    drawDialogs();
    drawPopup(state.pending);
  }
  if (changed('log', state.log)) drawLog();
  document.body.dataset.version = state.version;
  $('#script').textContent = `Download script (${state.scriptLines} lines)`;
}

const events = new EventSource(api('api/events'));
events.onmessage = (ev) => apply(JSON.parse(ev.data));
refresh(1);
