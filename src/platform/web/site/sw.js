// The site's files kept for the next start, with the network or without. Each build is kept whole in a cache of its
// own, named by a digest of its files, and only once every file of it has come as the build made it; each page is
// served every file from the build that served it the page, whichever worker answers, and a build is dropped once
// no open page is of it and no newer one is still to take over. A new build is fetched in the background while the
// old one serves, and serves the pages started once no page of the old one is open. The build fills in the digests
// and the files (tools/web_site.py).
'use strict';
const BUILD = '@BUILD@';      // a digest of every file below, the page first
const PROGRAM = '@PROGRAM@';  // a digest of every file below but the page, which a host may write into
const FILES = ['@FILES@'];
// Named for the site's folder too: another copy of the game elsewhere on the same host keeps its own.
const SCOPE = self.registration.scope;
const SITE = 'rokumasu ' + SCOPE + ' ';
const CACHE = SITE + BUILD;
// Which build served each open page, where every worker of the site finds it.
const PAGES = SITE + 'pages';

// Hexadecimal digits of the SHA-256 of `parts` one after the other, as the build writes them.
async function digest(parts) {
  const all = new Uint8Array(parts.reduce((sum, part) => sum + part.byteLength, 0));
  let at = 0;
  for (const part of parts) {
    all.set(new Uint8Array(part), at);
    at += part.byteLength;
  }
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
  return Array.from(sum.slice(0, PROGRAM.length / 2), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Every file fetched afresh (past the browser's own cache), checked against the build, then kept all together.
async function keep() {
  const responses = await Promise.all(FILES.map(async (file) => {
    const response = await fetch(file, {cache: 'no-cache'});
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return response;
  }));
  const program = await Promise.all(responses.slice(1).map((response) => response.clone().arrayBuffer()));
  if (await digest(program) !== PROGRAM) throw new Error('the site serves files of more than one build');
  const cache = await caches.open(CACHE);
  // A file the host sent on to another address (the page to its folder's) is kept as if it had come at once: a
  // browser answers no page with an answer it was redirected to.
  const kept = responses.map((response) => (response.redirected ? new Response(response.body, response) : response));
  await Promise.all(kept.map((response, i) => cache.put(FILES[i], response)));
}

self.addEventListener('install', (event) => event.waitUntil(keep()));

function pageKey(id) { return SCOPE + '?page=' + encodeURIComponent(id); }

// The build that served page `id` its page, this worker's for a page it does not know.
async function buildOf(id) {
  const kept = id && await caches.match(pageKey(id), {cacheName: PAGES});
  return kept ? kept.text() : CACHE;
}

// Forgets the pages no longer open, and drops the builds none of them is of, while no newer build is still to take
// over (its cache is its own until then). `starting` is the page being served, not yet open.
async function dropUnused(starting) {
  if (self.registration.installing || self.registration.waiting) return;
  const open = new Set((await self.clients.matchAll({includeUncontrolled: true, type: 'all'})).map((c) => c.id));
  open.add(starting);
  const pages = await caches.open(PAGES);
  const used = new Set([CACHE, PAGES]);
  for (const request of await pages.keys()) {
    if (open.has(new URL(request.url).searchParams.get('page'))) {
      used.add(await (await pages.match(request)).text());
    } else {
      await pages.delete(request);
    }
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(SITE) && !used.has(name)) await caches.delete(name);
  }
}

// A page from this build, noted as this build's; any other file from the build that served its page.
async function answer(event, file) {
  const starting = event.request.mode === 'navigate';
  const build = starting ? CACHE : await buildOf(event.clientId);
  const kept = await caches.match(SCOPE + file, {cacheName: build});
  if (kept && starting && event.resultingClientId) {
    await (await caches.open(PAGES)).put(pageKey(event.resultingClientId), new Response(CACHE));
    event.waitUntil(dropUnused(event.resultingClientId));
  }
  return kept || fetch(event.request);
}

// The site's files from the cache, the page for its folder's address and for any query; anything else from the
// network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const path = url.origin + url.pathname;
  if (event.request.method !== 'GET' || !path.startsWith(SCOPE)) return;
  const file = path.slice(SCOPE.length) || FILES[0];
  if (FILES.includes(file)) event.respondWith(answer(event, file));
});
