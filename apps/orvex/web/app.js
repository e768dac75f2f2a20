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
}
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
    case 'combobox': case 'colorbox': {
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
          const b = el('button', { disabled: dis }, '…');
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
    case 'picture':
      return {};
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
  if (p.kind === 'date' || p.kind === 'file') {
    const input = el('input', p.kind === 'date' ? { type: 'date', value: p.initial || '' } : { value: p.fileName || '', size: 50 });
    const ok = el('button', { class: 'default' }, 'OK');
    const cancel = el('button', {}, 'Cancel');
    ok.addEventListener('click', () => gesture(p.kind === 'date' ? `pickdate ${input.value}` : `pickfile ${q(input.value)}`));
    cancel.addEventListener('click', () => gesture('cancelpick'));
    return el('div', { class: 'dialog', 'data-form': p.kind + 'picker' },
      el('div', { class: 'title', text: p.title || (p.kind === 'date' ? 'Date' : 'File') }),
      el('div', { class: 'body' }, p.kind === 'file' && p.initialDir ? el('div', { text: p.initialDir }) : null,
        input, el('div', { class: 'buttons' }, ok, cancel)));
  }
  return null;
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
  const boxes = (state.dialogs || []).map(dialogView);
  const p = state.pending && pendingView(state.pending);
  if (p) { boxes.forEach((b) => b.classList.add('inert')); boxes.push(p); }
  // Keep the focus in the control that had it when the dialog is drawn again.
  const focused = document.activeElement && document.activeElement.closest('#dialogs') ? document.activeElement.getAttribute('data-control') : null;
  $('#dialogs').replaceChildren(...boxes);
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
