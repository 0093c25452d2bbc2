/*
 * Keeps the page's inline style sheet and script as raw string constants and hands them out as
 * views. The style sheet sets every colour as a custom property with a dark override, and its
 * print rules hide the interactive svg.map and show the svg.level-view drawings instead. The
 * script leaves each div.drawing's noscript text unparsed until the drawing comes within 800px of
 * the screen, its room list opens, a link targets it or printing starts. It then inserts the
 * markup and adds zoom buttons, Ctrl-wheel zoom and drag panning. A room search appears only when
 * the page has the finder, find and found elements.
 */
#include "drawing/page_assets.h"

namespace zelvor::drawing {
namespace {

// Lines keep the report's colours (errors 0xFF0000, warnings 0x0000FF) in
// the light theme; text takes a red dark enough to read (at least 4.5:1
// against its background, as does every text colour of both themes).
// The box font comes first in each list: the drawing measures its text with
// its widths (text_fit.h), and the others are narrower.
constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--fg:#1a1a1a;--bg:#fff;--muted:#4d4d4d;--error:#c00000;
--warning:#0000e0;--purple:#400040;--link:#0645ad;--box:#fff;--box-line:#333;--panel:#f0f0f0;
--panel-line:#d4d4d4;--line:#555;--error-line:#f00;--warning-line:#00f;--launch:#fff3b0;
--found:#bdf4f4;--rule:#ccc}
@media screen and (prefers-color-scheme:dark){:root{--fg:#e8e8e8;--bg:#121212;--muted:#b4b4b4;
--error:#ff7b7b;--warning:#9db8ff;--purple:#e6b3e6;--link:#8ab4f8;--box:#232323;
--box-line:#c8c8c8;--panel:#1b1b1b;--panel-line:#3a3a3a;--line:#a8a8a8;--error-line:#ff5050;
--warning-line:#7a9cff;--launch:#4a4000;--found:#0b4f4f;--rule:#444}}
body{font:14px/1.4 "DejaVu Sans",Verdana,Arial,sans-serif;margin:1em 2em;color:var(--fg);
background:var(--bg)}
a{color:var(--link)}
section.folder{display:flex;flex-direction:column}
section.folder>h2{order:-2}section.folder>.summary{order:-1}
h1{font-size:1.5em}h2{font-size:1.25em;margin-top:2em}h3{font-size:1.1em;margin:1.5em 0 .3em}
.verdict{color:var(--purple);font-weight:bold}.file{color:var(--muted);font-weight:normal}
.error,.nowhere{color:var(--error)}.warning{color:var(--warning)}.rule{font-family:monospace}
svg.markers{position:absolute;width:0;height:0}
#arrow path{fill:var(--warning-line)}#dead-end circle{fill:var(--error-line)}
.drawing{overflow:auto;max-height:85vh;border:1px solid var(--rule);background:var(--bg);
touch-action:pinch-zoom}
.drawing.panning{cursor:grabbing;user-select:none}
svg.level-view{display:none}
.drawn text{font:11px "DejaVu Sans",Verdana,Arial,sans-serif;text-anchor:middle;fill:var(--fg)}
.drawn .panel{fill:var(--panel);stroke:var(--panel-line)}
.drawn text.panel-label{text-anchor:start;font-weight:bold;fill:var(--muted);font-size:12px}
.drawn text.stub-label{text-anchor:start;font-size:10px;fill:var(--link)}
.drawn text.stub-label.to-left{text-anchor:end}
.drawn tspan.iso{unicode-bidi:isolate}
g[data-location] rect{fill:var(--box);stroke:var(--box-line);stroke-width:1.5;rx:5px}
g.launch rect{fill:var(--launch)}
g.has-warning rect{stroke:var(--warning-line);stroke-width:3}
g.has-error rect{stroke:var(--error-line);stroke-width:3}
g:target rect,g.found rect{fill:var(--found)}
.drawn path{fill:none;stroke:var(--line);stroke-width:2}
path.routed{stroke-width:1.5}
path.level{stroke-dasharray:5 3}
path.incoming{marker-end:url(#arrow)}
path.one-way{stroke:var(--warning-line);marker-end:url(#arrow)}
path.dangling{stroke:var(--error-line);stroke-width:3;stroke-dasharray:none;
marker-end:url(#dead-end)}
.legend span{margin-right:1.5em}
table.world,table.overview{border-collapse:collapse}
table.world td,table.world th,table.overview td,table.overview th{border:1px solid var(--rule);
padding:.2em .6em;text-align:left}
table.overview td.count{text-align:right}
caption{text-align:left;font-weight:bold;padding:.3em 0}
.toolbar{margin:.3em 0}.toolbar button{margin-right:.3em;min-width:2.5em}
#finder input{width:22em;max-width:90%}
#found li{margin:.1em 0}
details.rooms ul{columns:24em;margin:.3em 0}
details.rooms li{break-inside:avoid}
@media print{
@page{margin:1cm}
body{margin:0;font-size:10pt;color:#000;background:#fff}
#finder,.toolbar,details.rooms,.legend{display:none}
.drawing{overflow:visible;max-height:none;height:auto!important;border:0}
svg.map{display:none}
svg.level-view{display:block;width:100%;height:auto;max-height:25cm;break-before:page;
break-inside:avoid}
}
)css";

// Drawings wait in <noscript>: with script on, the parser keeps its content
// as one text node (cheap, however big the map), and the script draws it
// when it comes near the screen; with script off, the browser shows it.
constexpr std::string_view kScript = R"js(
(() => {
  'use strict';
  const pending = new Set();
  const room = (d) => Math.round(innerHeight * 0.85);
  for (const d of document.querySelectorAll('div.drawing')) {
    const wait = d.querySelector('noscript');
    if (!wait || !wait.firstChild) continue;
    const head = wait.firstChild.substringData(0, 600);
    const size = /width="(\d+)" height="(\d+)"/.exec(head);
    d.style.height = Math.min(size ? +size[2] + 2 : 300, room(d)) + 'px';
    pending.add(d);
  }
  const zoom = (d) => {
    const svg = d.querySelector('svg.map');
    if (!svg) return;
    const w = +svg.getAttribute('width'), h = +svg.getAttribute('height');
    let scale = 1;
    const apply = (s, cx, cy) => {
      const old = scale;
      scale = Math.min(4, Math.max(0.02, s));
      const fx = (d.scrollLeft + cx) / old, fy = (d.scrollTop + cy) / old;
      svg.setAttribute('width', Math.max(1, Math.round(w * scale)));
      svg.setAttribute('height', Math.max(1, Math.round(h * scale)));
      d.scrollLeft = fx * scale - cx;
      d.scrollTop = fy * scale - cy;
    };
    const middle = () => [d.clientWidth / 2, d.clientHeight / 2];
    const bar = document.createElement('div');
    bar.className = 'toolbar';
    const button = (text, label, act) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.title = label;
      b.setAttribute('aria-label', label);
      b.addEventListener('click', act);
      bar.append(b);
    };
    button('Fit', 'Fit to screen',
           () => apply(Math.min(1, (d.clientWidth - 4) / w, (room(d) - 4) / h), 0, 0));
    button('\u2212', 'Zoom out', () => apply(scale / 1.25, ...middle()));
    button('+', 'Zoom in', () => apply(scale * 1.25, ...middle()));
    button('1:1', 'Actual size', () => apply(1, ...middle()));
    d.before(bar);
    d.addEventListener('wheel', (e) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      const r = d.getBoundingClientRect();
      apply(scale * (e.deltaY < 0 ? 1.15 : 1 / 1.15), e.clientX - r.left, e.clientY - r.top);
    }, {passive: false});
    let drag = null;
    d.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || e.target.closest('a')) return;
      drag = [e.clientX, e.clientY, d.scrollLeft, d.scrollTop];
      d.setPointerCapture(e.pointerId);
      d.classList.add('panning');
    });
    d.addEventListener('pointermove', (e) => {
      if (!drag) return;
      d.scrollLeft = drag[2] - (e.clientX - drag[0]);
      d.scrollTop = drag[3] - (e.clientY - drag[1]);
    });
    const stop = () => { drag = null; d.classList.remove('panning'); };
    d.addEventListener('pointerup', stop);
    d.addEventListener('pointercancel', stop);
  };
  const unwrap = (wait) => {
    const markup = wait.textContent;
    const parent = wait.parentElement;
    wait.remove();
    parent.insertAdjacentHTML('beforeend', markup);
  };
  // A map's drawing and its list of rooms, drawn together.
  const draw = (d) => {
    if (!pending.delete(d)) return;
    unwrap(d.querySelector('noscript'));
    d.style.height = '';
    zoom(d);
    const list = d.parentElement.querySelector('details.rooms > noscript');
    if (list) unwrap(list);
  };
  for (const details of document.querySelectorAll('details.rooms')) {
    details.addEventListener('toggle', () => {
      const d = details.parentElement.querySelector('div.drawing');
      if (d) draw(d);
    });
  }
  const near = new IntersectionObserver((entries) => {
    for (const e of entries) {
      if (!e.isIntersecting) continue;
      near.unobserve(e.target);
      draw(e.target);
    }
  }, {rootMargin: '800px 0px'});
  for (const d of pending) near.observe(d);
  const drawAll = () => { for (const d of [...pending]) draw(d); };
  addEventListener('beforeprint', drawAll);
  matchMedia('print').addEventListener('change', (e) => { if (e.matches) drawAll(); });

  // A link to a room of a map not drawn yet: draw it first.
  const ready = (id) => {
    if (!id || document.getElementById(id)) return document.getElementById(id);
    const section = document.getElementById(id.replace(/-r\d+$/, ''));
    const d = section && section.querySelector('div.drawing');
    if (d) draw(d);
    return document.getElementById(id);
  };
  let marked = null;
  const show = (id) => {
    const target = ready(id);
    if (!target) return;
    if (marked) marked.classList.remove('found');
    marked = target;
    target.classList.add('found');
    target.scrollIntoView({block: 'center', inline: 'center'});
  };
  // The page's ids are ASCII; a fragment that does not decode names none.
  const idOf = (fragment) => { try { return decodeURIComponent(fragment); } catch { return ''; } };
  document.addEventListener('click', (e) => {
    const a = e.target.closest && e.target.closest('a[href^="#"]');
    if (a) ready(idOf(a.getAttribute('href').slice(1)));
  }, true);
  addEventListener('hashchange', () => show(idOf(location.hash.slice(1))));
  if (location.hash) show(idOf(location.hash.slice(1)));

  // Search by number or name over every map's list of rooms.
  const finder = document.getElementById('finder');
  const input = document.getElementById('find');
  const found = document.getElementById('found');
  if (!finder || !input || !found) return;
  finder.hidden = false;
  let index = null;
  const entities = {'&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&#39;': "'"};
  const plain = (markup) => markup.replace(/<\/?bdi>/g, '')
      .replace(/&(amp|lt|gt|quot|#39);/g, (e) => entities[e]);
  const build = () => {
    index = [];
    for (const s of document.querySelectorAll('section.map-file')) {
      const title = s.querySelector('h3 .title');
      const map = title ? title.textContent : s.dataset.file;
      index.push({number: '', name: map.toLowerCase(), text: map, href: '#' + s.id, map: ''});
      const add = (href, number, name) => index.push({
        number: number.toLowerCase(), name: name.toLowerCase(), text: number + ' ' + name,
        href, map});
      const wait = s.querySelector('details.rooms > noscript');
      if (wait) {
        // Not drawn yet: read from the list's text.
        const item = /<li><a href="([^"]*)">(.*?)<\/a> <b>(.*?)<\/b>/g;
        for (const m of wait.textContent.matchAll(item)) add(m[1], plain(m[2]), plain(m[3]));
        continue;
      }
      for (const li of s.querySelectorAll('details.rooms li')) {
        const a = li.querySelector('a'), b = li.querySelector('b');
        if (a) add(a.getAttribute('href'), a.textContent, b ? b.textContent : '');
      }
    }
  };
  let timer = 0;
  const search = () => {
    const q = input.value.trim().toLowerCase();
    found.replaceChildren();
    if (!q) return;
    if (!index) build();
    const hits = [];
    for (const e of index) {
      const rank = e.number === q ? 0 : e.number.startsWith(q) ? 1 : e.name.includes(q) ? 2 : 3;
      if (rank < 3) hits.push([rank, e]);
    }
    hits.sort((a, b) => a[0] - b[0]);
    for (const [, e] of hits.slice(0, 50)) {
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.href = e.href;
      a.textContent = e.text;
      li.append(a);
      if (e.map) {
        const where = document.createElement('span');
        where.className = 'file';
        where.textContent = ' \u2014 ' + e.map;
        li.append(where);
      }
      found.append(li);
    }
    if (hits.length > 50) {
      const li = document.createElement('li');
      li.textContent = (hits.length - 50) + ' more';
      found.append(li);
    }
    if (!hits.length) {
      const li = document.createElement('li');
      li.textContent = 'Nothing found.';
      found.append(li);
    }
  };
  input.addEventListener('input', () => { clearTimeout(timer); timer = setTimeout(search, 150); });
})();
)js";

}  // namespace

// Returns a view of a constant with static storage, so it stays valid for the whole run. Flex
// order lifts a folder's h2 and .summary above its maps, so they can be written after the maps. In
// print, .drawing drops its height cap, overriding with !important the pixel height the script
// sets on a waiting drawing.
std::string_view PageStyle() { return kStyle; }
// Returns a view of a constant with static storage. Zoom keeps the point under the cursor still:
// with scrollLeft 100, the cursor 200px in and scale going from 1 to 1.25, fx is 300 and the new
// scrollLeft is 375 − 200 = 175, so content point 300 stays under the cursor. Scale is clamped to
// 0.02–4, and Fit never goes above 1:1. Search ranks an entry 0 when its number equals the query,
// 1 when the number starts with it and 2 when the name contains it. The stable sort keeps page
// order within a rank, and only 50 hits are listed.
std::string_view PageScript() { return kScript; }

}  // namespace zelvor::drawing
